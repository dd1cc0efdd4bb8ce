// Punching a crater into a heightfield.
#include "heightfield/drawing/crater.h"

#include <optional>

#include "foundation/numbers/easing.h"
#include "heightfield/drawing/widened.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

// Decides the new elevation of one post from its distance to the centre and its old elevation
// alone, so the grid can be changed in place, in any order.
struct crater_profile {
    // As fractions of the radius.
    static constexpr double depth = 0.5;
    static constexpr double rim_height = 0.2;

    double radius;
    float ground;  // at the centre, before the impact

    // Nothing for a post that stays as it is.
    std::optional<float> elevation_at(double distance, float old) const {
        // The last step before the radius is the rim. With a radius of 10, posts up to 9 away
        // belong to the bowl, and those beyond, up to 10, rise by 2.
        const double bowl_radius = radius - 1;
        if (distance > radius) return std::nullopt;
        if (distance > bowl_radius) return static_cast<float>(old + rim_height * radius);
        // With a radius of 1 the centre would otherwise divide 0 by 0.
        if (bowl_radius == 0) return std::nullopt;

        const auto floor = static_cast<float>(ground - ease_cosine(distance / bowl_radius) * depth * radius);
        // The bowl only digs: a post already at or below the floor stays.
        return old > floor ? std::optional(floor) : std::nullopt;
    }
};

}  // namespace

void crater(heightfield& grid, int column, int row, int radius) {
    const std::optional<int_rect> area = grid.work_rect(widened({column, row, column, row}, radius));
    if (!area) return;

    // The centre may lie outside the grid, so the ground is read at the nearest post. Distances
    // still count from the true centre.
    const int_point nearest = grid.extents().clamp_point({column, row});
    // Read before the loop, which may lower this very post.
    const crater_profile profile{static_cast<double>(radius), grid.elevation(nearest.x, nearest.y)};
    const DPoint centre{static_cast<double>(column), static_cast<double>(row)};
    const mask_map16* selection = grid.active_selection();

    for (int z = area->top; z <= area->bottom; ++z) {
        for (int x = area->left; x <= area->right; ++x) {
            const float old = grid.elevation(x, z);
            const std::optional<float> target = profile.elevation_at(DPoint{x - centre.x, z - centre.y}.length(), old);
            if (target)
                grid.set_elevation_clipped(x, z, selection ? old + (*target - old) * selection->get(x, z) : *target);
        }
    }
}

}  // namespace quorin
