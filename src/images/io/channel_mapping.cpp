/*
 * Answers questions about colour spaces from one table and checks channel mappings against it.
 * Lookups throw for an unknown space, whereas is_valid tests for that first and returns false.
 */
#include "images/io/channel_mapping.h"

#include <algorithm>
#include <array>

#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

struct space_traits {
    std::string_view name;
    int components;
};

// Indexed by the value of color_space, so the order must match the enum.
constexpr std::array<space_traits, color_space_count> spaces{
    {{"Grayscale", 1}, {"RGB", 3}, {"CMY", 3}, {"CMYK", 4}, {"HSL", 3}, {"HSV", 3}, {"YCbCr", 3}}};

bool is_known(color_space space) {
    // A negative value becomes a huge size_t and is refused too.
    return static_cast<std::size_t>(space) < spaces.size();
}

const space_traits& traits_of(color_space space) {
    if (!is_known(space)) throw enum_error(static_cast<int>(space));
    return spaces[static_cast<std::size_t>(space)];
}

}  // namespace

std::string_view color_space_name(color_space space) {
    return traits_of(space).name;
}

int component_count(color_space space) {
    return traits_of(space).components;
}

int channel_count_with_alpha(color_space space) {
    return component_count(space) + 1;
}

bool channel_mapping::has_alpha() const {
    return std::ranges::any_of(entries, [this](const entry& mapped) { return is_alpha(mapped); });
}

// Components that no channel feeds are allowed. For rgb, components 0 to 2 are colours and 3 is
// alpha, so 4 fails.
bool channel_mapping::is_valid(int channel_count) const {
    if (!is_known(colour_space) || entries.empty()) return false;
    return std::ranges::all_of(entries, [&](const entry& mapped) {
        return mapped.channel >= 1 && mapped.channel <= std::min(highest_channel, channel_count) &&
               mapped.component >= 0 && mapped.component < channel_count_with_alpha(colour_space) &&
               std::ranges::count(entries, mapped.channel, &entry::channel) == 1 &&
               std::ranges::count(entries, mapped.component, &entry::component) == 1;
    });
}

}  // namespace quorin
