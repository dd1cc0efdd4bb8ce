#include "foundation/color/color.h"

#include "foundation/color/color_models.h"

namespace quorin {

void _RGBcolor::lerp_hsv(const _RGBcolor& other, float t) {
    hsv_color from;
    hsv_color to;
    from.set_from_rgb(*this);
    to.set_from_rgb(other);

    // A grey borrows the other colour's hue, or the blend would sweep in from red.
    if (is_grey() && !other.is_grey()) from.h = to.h;
    if (other.is_grey() && !is_grey()) to.h = from.h;

    const auto blend = [t](float start, float end) { return start + (end - start) * t; };
    *this = hsv_to_rgb({blend(from.h, to.h), blend(from.s, to.s), blend(from.v, to.v)}, *this);
}

}  // namespace quorin
