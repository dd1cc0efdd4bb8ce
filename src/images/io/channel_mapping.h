// How the channels of an image file feed the components of a colour, for a file that does not say so itself.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace quorin {

enum class color_space { grayscale = 0, rgb = 1, cmy = 2, cmyk = 3, hsl = 4, hsv = 5, ycbcr = 6 };

inline constexpr int color_space_count = 7;

// These throw enum_error for a space that is none of the above.
std::string_view color_space_name(color_space space);
int component_count(color_space space);
int channel_count_with_alpha(color_space space);

struct channel_mapping {
    static constexpr int highest_channel = 99;

    struct entry {
        int channel = 1;    // of the file, counted from 1
        int component = 0;  // of the colour space, counted from 0; the one after its last is alpha

        friend bool operator==(const entry&, const entry&) = default;
    };

    bool is_alpha(const entry& mapped) const { return mapped.component == component_count(colour_space); }
    bool has_alpha() const;

    // Every entry names a channel that the file has, and no channel or component comes twice.
    bool is_valid(int channel_count) const;

    friend bool operator==(const channel_mapping&, const channel_mapping&) = default;

    color_space colour_space = color_space::grayscale;
    std::vector<entry> entries{entry{}};
};

// Fills in the mapping for a file of so many channels, or throws user_cancelled_process.
using channel_mapping_hook = std::function<void(channel_mapping& mapping, int channel_count)>;

}  // namespace quorin
