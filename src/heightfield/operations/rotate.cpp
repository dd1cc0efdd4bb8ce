#include "heightfield/heightfield.h"
#include "heightfield/operations/rotation.h"

namespace quorin {

std::unique_ptr<heightfield> heightfield::rotated_copy(const optional_rect& area, double degrees, int oversampling,
                                                       progress_reporter* progress) const {
    auto copy = std::make_unique<heightfield>();
    copy->copy_limits(*this);
    if (const std::optional<int_rect> inside = clip_rect(area)) {
        const rotation turn(*inside, degrees, oversampling);
        copy->allocate(turn.result_size().width, turn.result_size().height);
        turn.apply<float>({copy->elevations().data(), copy->size()}, {elevations().data(), size()},
                          uniform_border_level().value_or(current_min()), progress);
    }
    return copy;
}

void heightfield::rotate(double degrees, int oversampling, progress_reporter* progress) {
    if (has_elevations()) adopt(*rotated_copy(whole_grid, degrees, oversampling, progress));
}

}  // namespace quorin
