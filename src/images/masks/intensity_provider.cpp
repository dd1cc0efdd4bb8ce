/*
 * Answers the image writers' requests for pixels straight from an intensity map, as floats, or as
 * bytes when the map holds 16-bit words. Nothing is cached, so a provider shows the map as it is
 * at the time of each call.
 */
#include "images/masks/intensity_provider.h"

#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "heightfield/masks/intensity_map.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {

intensity_provider::intensity_provider(const intensity_map& map) : bitmap_provider(8, map.georef()), map_(map) {}

int_size intensity_provider::get_size() {
    return map_.size();
}

_RGBcolor intensity_provider::get_rgb(int x, int y) {
    return grey_color(map_.get(x, y));
}

double intensity_provider::get_gray(int x, int y) {
    return map_.get(x, y);
}

void intensity_provider::get_gray_row(int x, int y, std::span<double> greys) {
    std::vector<float> values(greys.size());
    // The map takes the row before the column, the other way round from this method.
    map_.get_row(y, x, values);
    std::ranges::copy(values, greys.begin());
}

mask16_provider::mask16_provider(const intensity_map16& map) : intensity_provider(map), words_(map) {}

std::uint8_t mask16_provider::get_index(int x, int y) {
    // 0x80FF gives 0x80, and 65535 gives 255; the low byte is dropped, not rounded.
    return words_.get_value(x, y) >> 8;
}

std::unique_ptr<bitmap_provider> make_provider(const intensity_map& map) {
    const auto* words = dynamic_cast<const intensity_map16*>(&map);
    if (!words) throw code_error{0};
    return std::make_unique<mask16_provider>(*words);
}

}  // namespace quorin
