// A line of text drawn by the system's font engine into an 8-bit grey picture, black on white. What is drawn here
// becomes data, so it is never smoothed: a smoother picture comes from drawing larger and shrinking.
#pragma once

#include <string>
#include <string_view>

#include "foundation/drawing/dib.h"
#include "foundation/geometry/int_rect.h"

namespace quorin {

struct text_font {
    static constexpr int default_height = 12;
    static constexpr int normal_weight = 400;

    std::string face;              // an unknown or empty face falls back to the system's default
    int height = -default_height;  // in pixels, whichever its sign; 0 takes the default
    int weight = 0;                // 100 to 900, or 0 for the normal one
    bool italic = false;
    std::string style;  // a style of the face, such as "Condensed Bold", which chooses its width too

    int pixel_size() const;  // at least 1

    bool operator==(const text_font&) const = default;
};

// The advance of the whole text and the height of a line, in pixels.
int_size measure_text(const text_font& font, std::string_view text);

// The text on a white picture of `size`, at `scale` times the font's height, with its baseline at the ascent.
dib draw_text(const text_font& font, std::string_view text, int_size size, int scale = 1);

}  // namespace quorin
