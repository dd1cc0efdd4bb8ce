/*
 * Builds a turned copy of a heightfield with the help of `rotation`, and turns a grid in place by
 * adopting such a copy.
 */
#include "heightfield/operations/rotate.h"

#include "heightfield/heightfield.h"
#include "heightfield/operations/rotation.h"

namespace quorin {

std::unique_ptr<heightfield> rotated_copy(const heightfield& grid, const optional_rect& area, double degrees,
                                          int oversampling, progress_reporter* progress) {
    auto copy = std::make_unique<heightfield>();
    copy->copy_limits(grid);
    // If the area clips to nothing, the copy comes back with the limits but without allocated
    // elevations.
    if (const std::optional<int_rect> inside = grid.clip_rect(area)) {
        const rotation turn(*inside, degrees, oversampling);
        copy->allocate(turn.result_size().width, turn.result_size().height);
        turn.apply<float>({copy->elevations().data(), copy->size()}, {grid.elevations().data(), grid.size()},
                          grid.uniform_border_level().value_or(grid.current_min()), progress);
    }
    return copy;
}

void rotate(heightfield& grid, double degrees, int oversampling, progress_reporter* progress) {
    // The copy is complete before the grid adopts it, because turning reads the old elevations
    // throughout.
    if (grid.has_elevations()) grid.adopt(*rotated_copy(grid, whole_grid, degrees, oversampling, progress));
}

}  // namespace quorin
