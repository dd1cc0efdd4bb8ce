/*
 * Remembers where the object was when the drag began, and works out each new position from that
 * and the pointer's whole distance, so rounding does not build up. begin must come first; end
 * makes a last drag and lets go of the target.
 */
#include "scene/navigation/pointer_controller_3D.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/geometry/matrix.h"
#include "foundation/geometry/vector.h"

namespace quorin {
namespace {

constexpr FVector centre{};

float degrees_dragged(int start, int distance, int pane_extent) {
    // The room lies between the start and the edge dragged towards. From 100 in a pane of 400,
    // going 150 right is 150 / 300 of half a turn, or 90 degrees, and 50 left is -90. The 1 keeps
    // a start on the edge from dividing by zero.
    const int room = std::max(distance > 0 ? pane_extent - start : start, 1);
    return static_cast<float>(distance) / static_cast<float>(room) * 180;
}

FVector turned_about_vertical(const FVector& point, float degrees) {
    const DPoint turned = rotate_point_2d({point.x, point.z}, degrees);
    return DVector{turned.x, point.y, turned.y}.as<float>();
}

}  // namespace

void pointer_controller_3D::begin(object_3D& target, int_point pointer) {
    target_ = &target;
    saved_.assign(target);
    start_ = pointer;
    axis_lock_ = axis_lock::undecided;
}

void pointer_controller_3D::drag(int_point pointer) {
    if (!target_) return;

    const int dx = pointer.x - start_.x;
    const int dy = pointer.y - start_.y;
    if (axis_lock_ == axis_lock::undecided) {
        // A tie counts as horizontal.
        axis_lock_ = std::abs(dx) < std::abs(dy) ? axis_lock::vertical : axis_lock::horizontal;
    }

    target_->assign(saved_);
    if (axis_lock_ == axis_lock::horizontal) {
        target_->position = turned_about_vertical(saved_.position, -degrees_dragged(start_.x, dx, pane_size_.width));
    } else {
        target_->position = rotate_point_about_axis(saved_.position, centre, saved_.orientation.right,
                                                    degrees_dragged(start_.y, dy, pane_size_.height));
    }
    // Must follow the move, as the direction to the centre depends on the new position.
    target_->look_at(centre);
}

void pointer_controller_3D::end(int_point pointer) {
    drag(pointer);
    target_ = nullptr;
}

}  // namespace quorin
