/*
 * Takes the six clipping planes out of the combined modelview and projection matrices and tests
 * boxes against them. Since the planes include the modelview, boxes must be in the frame that this
 * matrix takes.
 */
#include "views/scene/geometry/view_volume.h"

#include <algorithm>

namespace mesaform {

// A point is inside when each of its clip coordinates lies between -w and w.
view_volume::view_volume(const std::array<double, 16>& modelview, const std::array<double, 16>& projection) {
    const auto clip = [&](int row, int column) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += projection[k * 4 + row] * modelview[column * 4 + k];
        return sum;
    };
    for (int plane = 0; plane < 6; ++plane) {
        const double side = plane % 2 == 0 ? 1 : -1;
        for (int column = 0; column < 4; ++column) {
            // The fourth row plus or minus one of the first three: plane 0 is w + x, plane 1 is w
            // - x, then y and z likewise.
            planes_[plane][column] = clip(3, column) + side * clip(plane / 2, column);
        }
    }
}

bool view_volume::may_show(const quorin::fbox& box) const {
    return std::ranges::none_of(planes_, [&](const std::array<double, 4>& plane) {
        const auto [a, b, c, d] = plane;
        // Takes the corner farthest along the plane's normal. If even that one is outside, so is
        // the whole box.
        const double innermost = a * (a > 0 ? box.max.x : box.min.x) + b * (b > 0 ? box.max.y : box.min.y) +
                                 c * (c > 0 ? box.max.z : box.min.z) + d;
        return innermost < 0;
    });
}

}  // namespace mesaform
