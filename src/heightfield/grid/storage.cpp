// The operations that give a heightfield other storage. Each has its new posts ready before it lets go of the old.
#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

// The system clears a fresh page when it is first touched, one at a time for all threads that touch it. Filling a
// grid would often touch its pages from the top down on every core at once, so they are cleared here in bands of rows,
// one band for each core.
tracked_array<float> zeroed_posts(int width, int breadth) {
    if (width < 0 || breadth < 0) throw range_error();
    tracked_array<float> posts(int_size{width, breadth}.cell_count(), "elevations", uninitialised);
    const auto row_length = static_cast<std::size_t>(width);
    for_each_row_strip(int_rect::of_size(width, breadth), [&](const work_strip& strip) {
        const std::size_t first = static_cast<std::size_t>(strip.rect.top) * row_length;
        std::fill_n(posts.data() + first, static_cast<std::size_t>(strip.rect.height()) * row_length, 0.0f);
    });
    return posts;
}

// A copy of the other's posts in fresh memory, which the copy itself touches first, once and in bands on every core: a
// document's grid is copied whole when its journal starts, and clearing the pages first would double the time that
// cannot be stopped. A cancelled copy is dropped here, so that no grid ever holds part of one. A grid that has a size
// but no posts gives none.
tracked_array<float> copied_posts(const heightfield& other, progress_reporter* progress) {
    if (!other.has_elevations()) return {};
    tracked_array<float> posts(other.post_count(), "elevations", uninitialised);
    const auto row_length = static_cast<std::size_t>(other.width());
    for_each_row(other.extents(), progress, [&](int z) {
        std::ranges::copy(other.row(z), posts.data() + static_cast<std::size_t>(z) * row_length);
    });
    return posts;
}

// Lowers the flag again, even if a listener throws.
class flag_scope {
public:
    flag_scope(bool& flag, bool value) : flag_(flag) { flag = value; }
    ~flag_scope() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

void heightfield::set_dimensions(int_size size, tracked_array<float> posts) {
    slab_ranges slabs;
    slabs.resize(int_size{slab_ranges::count_along(size.width), slab_ranges::count_along(size.height)}.cell_count());

    slabs_ = std::move(slabs);
    posts_ = std::move(posts);
    width_ = size.width;
    breadth_ = size.height;
    reset_work_area();
    normals_.invalidate();
}

void heightfield::update_range_after(bool resized) {
    const flag_scope resizing(resizing_, resized);
    update_range();
}

void heightfield::allocate(int width, int breadth) {
    if (has_size(width, breadth)) return;
    set_dimensions({width, breadth}, zeroed_posts(width, breadth));
    range_ = {};
}

void heightfield::reshape(int width, int breadth) {
    if (has_size(width, breadth)) return;
    const flag_scope resizing(resizing_, size() != int_size{width, breadth});
    set_dimensions({width, breadth}, zeroed_posts(width, breadth));
    notify(heightfield_event::changed, this);
}

void heightfield::resize(int width, int breadth, bool keep, scaling_mode mode, progress_reporter* progress) {
    if (has_size(width, breadth)) return;
    heightfield resized(width, breadth);
    if (keep) {
        resized.copy_limits(*this);
        paste(resized, *this, whole_grid, whole_grid, merge_mode::replace, mode, progress);
    }
    set_dimensions(resized.size(), std::move(resized.posts_));
    update_range_after(true);
}

void heightfield::crop(const int_rect& area) {
    if (!has_elevations() || !area.has_cells() || !extents().contains(area)) throw range_error();

    // In place: cropping is how a user makes room when memory is short.
    float* kept = posts_.data();
    for (int z = area.top; z <= area.bottom; ++z, kept += area.width()) {
        std::memmove(kept, row(z, area).data(), area.width() * sizeof(float));
    }
    posts_.resize(area.cell_count());
    set_dimensions(area.size(), std::move(posts_));

    command_log().write_message("Heightfield cropped to %d x %d pixels\n", width_, breadth_);
    update_range_after(true);
}

void heightfield::pad(const hf_pad_params& padding) {
    heightfield padded(padding.width, padding.breadth);
    padded.copy_limits(*this);
    fill(padded, whole_grid, padding.fill_value);
    copy_rect_from(padded, *this, extents(), {padding.column_offset, padding.row_offset});
    adopt(padded);
}

void heightfield::assign(const heightfield& other, progress_reporter* progress) {
    if (&other == this) return;
    const bool resized = !same_size(other);
    const bool replaces_posts = !has_size(other.width_, other.breadth_) || !other.has_elevations();
    if (replaces_posts) {
        set_dimensions(other.size(), copied_posts(other, progress));
    } else {
        copy_rect_from(*this, other, other.extents(), {});
    }
    slabs_.assign(other.slabs_);
    range_ = other.range_;
    copy_limits(other);
    set_work_area(other.work_area_);
    selection_mask_ = other.selection_mask_;
    normals_.take_settings(other.normals_);
    if (replaces_posts) {
        const flag_scope resizing(resizing_, resized);
        notify(heightfield_event::changed, this);
    }
}

void heightfield::swap_posts(heightfield& other) {
    if (!same_size(other)) throw range_error();
    posts_.swap(other.posts_);
}

void heightfield::take_quietly(heightfield& other) {
    if (&other == this) return;
    set_dimensions(other.size(), std::move(other.posts_));
    slabs_.assign(other.slabs_);
    range_ = other.range_;
    set_work_area(other.work_area_);
}

void heightfield::adopt(heightfield& other) {
    if (&other == this) return;
    const bool resized = !same_size(other);
    set_dimensions(other.size(), std::move(other.posts_));
    set_work_area(other.work_area_);
    update_range_after(resized);
}

}  // namespace quorin
