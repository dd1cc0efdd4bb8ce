/*
 * Builds and compares grids, and works out which posts an operation may touch. The rectangle
 * functions build on each other: work_rect narrows what clip_rect gives by the active selection,
 * and both rely on clip_to_extents to tell whether any post is left.
 */
#include "heightfield/heightfield.h"

#include <algorithm>
#include <cstring>

#include "heightfield/masks/mask_map16.h"

namespace quorin {

heightfield::heightfield() = default;

heightfield::heightfield(int width, int breadth) : heightfield() {
    allocate(width, breadth);
}

heightfield::~heightfield() {
    // Sent from the destructor's body, while the posts and all other members still exist.
    notify(heightfield_event::destroyed, this);
}

bool heightfield::equals(const heightfield& other) const {
    // The post counts are compared before the bytes, as a grid can have a size but no posts, and
    // memcmp would then read past the end.
    return same_size(other) && range_ == other.range_ && limits_ == other.limits_ &&
           edit_limits_ == other.edit_limits_ && has_work_area_ == other.has_work_area_ &&
           post_count() == other.post_count() &&
           (posts_.empty() || std::memcmp(posts_.data(), other.posts_.data(), posts_.size_bytes()) == 0);
}

void heightfield::copy_limits(const heightfield& other) {
    limits_ = other.limits_;
    edit_limits_ = other.edit_limits_;
}

void heightfield::remove_limits() {
    limits_ = edit_limits_ = float_range::unlimited();
}

void heightfield::set_work_area(const int_rect& area) {
    work_area_ = area;
    // A rectangle that covers the whole grid counts as no work area: in 100 x 50 posts, that is 0,
    // 0 to 99, 49.
    has_work_area_ = area.left > 0 || area.top > 0 || area.right < width_ - 1 || area.bottom < breadth_ - 1;
}

const mask_map16* heightfield::active_selection() const {
    return selection_mask_ && selection_mask_->has_selection() ? selection_mask_ : nullptr;
}

std::optional<int_rect> heightfield::clip_to_extents(const int_rect& area) const {
    const int_rect inside = area.intersected(extents());
    if (!has_elevations() || !inside.has_cells()) return std::nullopt;
    return inside;
}

std::optional<int_rect> heightfield::clip_rect(const optional_rect& area) const {
    int_rect ordered = area.value_or(extents());
    ordered.normalize();
    return clip_to_extents(ordered);
}

std::optional<int_rect> heightfield::work_rect(const optional_rect& area) const {
    const std::optional<int_rect> inside = clip_rect(area);
    const mask_map16* selection = active_selection();
    if (!inside || !selection) return inside;
    return clip_to_extents(inside->intersected(selection->selection_bounds()).intersected(selection->extents()));
}

}  // namespace quorin
