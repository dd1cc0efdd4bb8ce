// The grid of elevations that the whole program works on.
//
// A post is one elevation, addressed by (column, row): the column runs along x over the width, the row along z over the
// breadth. Rectangles include all four edges. Accessors and setters test no bounds.
//
// Writing elevations neither updates the range nor tells the listeners: whoever finishes a batch of writes calls
// update_range. The const members may be called from several threads at once; so may set_elevation, set_elevation_raw
// and a row_writer, on different posts.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "foundation/archive/archivable.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/objects/notifier.h"
#include "foundation/progress_reporter.h"
#include "heightfield/float_range.h"
#include "heightfield/grid/slab_ranges.h"
#include "heightfield/hf_pad_params.h"
#include "heightfield/surface/normal_lattice.h"

namespace quorin {

class mask_map16;
class written_ranges;

// A part of a grid, or whole_grid.
using optional_rect = std::optional<int_rect>;
inline constexpr std::nullopt_t whole_grid = std::nullopt;

// How elevations are carried over to a rectangle of another size. The numbers are stored and given by plug-ins.
enum class scaling_mode { nearest = 0, area_average = 1, filtered = 2 };

struct cell_elevations {
    float top_left, top_right, bottom_left, bottom_right;
};

// What a heightfield's listeners are told, and the parameter that comes with it.
enum class heightfield_event {
    destroyed = 10,     // the heightfield
    changed = 11,       // the heightfield
    area_changed = 12,  // the int_rect, or null for the whole grid
};

class heightfield : public archivable, public notifier {
public:
    static constexpr float_range default_limits{-4096, 4096};

    heightfield();
    heightfield(int width, int breadth);  // all posts 0
    ~heightfield() override;

    // Listeners and the selection hold on to the address. Use assign or adopt.
    heightfield(const heightfield&) = delete;
    heightfield& operator=(const heightfield&) = delete;

    // ---- Size ----

    int width() const { return width_; }
    int breadth() const { return breadth_; }
    int_size size() const { return {width_, breadth_}; }
    int_rect extents() const { return int_rect::of_size(width_, breadth_); }
    std::size_t post_count() const { return posts_.size(); }
    bool has_elevations() const { return !posts_.empty(); }
    bool contains(double x, double z) const { return x >= 0 && x <= width_ - 1 && z >= 0 && z <= breadth_ - 1; }
    bool same_size(const heightfield& other) const { return size() == other.size(); }

    // True during the events of a change of size.
    bool is_resizing() const { return resizing_; }

    // Size, range, limits, whether there is a work area, and the bits of every post.
    bool equals(const heightfield& other) const;

    // ---- Reading posts ----

    float elevation(int column, int row) const { return posts_[index_of(column, row)]; }
    cell_elevations cell_corners(int column, int row) const {
        return {elevation(column, row), elevation(column + 1, row), elevation(column, row + 1),
                elevation(column + 1, row + 1)};
    }

    // All posts, row after row; one row; and the part of a row that lies in the columns of `area`.
    std::span<const float> elevations() const { return posts_.span(); }
    std::span<const float> row(int row) const { return posts_.span(index_of(0, row), width_); }
    std::span<const float> row(int row, const int_rect& area) const {
        return posts_.span(index_of(area.left, row), area.width());
    }

    // ---- Writing posts (see row_writer for whole rows) ----

    // What is written through these obeys no limits.
    std::span<float> elevations() { return posts_.span(); }
    std::span<float> row(int row) { return posts_.span(index_of(0, row), width_); }
    std::span<float> row(int row, const int_rect& area) { return posts_.span(index_of(area.left, row), area.width()); }
    float& post(int column, int row) { return posts_[index_of(column, row)]; }
    // Trades every post with those of a grid of the same size: what copying them all across would give, without moving
    // them. Nothing else of either grid changes.
    void swap_posts(heightfield& other);
    void set_elevation_raw(int column, int row, float value) { post(column, row) = value; }

    // Clamps to the limits.
    void set_elevation(int column, int row, float value) { post(column, row) = limits_.clamp(value); }

    // These clamp to the limits and widen the range.
    void store_clamped(float& post, float value) { extend_range(post = limits_.clamp(value)); }
    void add_to_post(float& post, float delta) { store_clamped(post, post + delta); }
    void set_elevation_clipped(int column, int row, float value) {
        if (in_work_area(column, row)) store_clamped(post(column, row), value);
    }

    // These clamp to the editing limits and widen the range.
    void clamp_to_eelev_range(float& post, float value) { extend_range(post = edit_limits_.clamp(value)); }
    void add_to_post_edit(float& post, float delta) { clamp_to_eelev_range(post, post + delta); }
    void set_elevation_edit(int column, int row, float value) {
        if (in_work_area(column, row)) clamp_to_eelev_range(post(column, row), value);
    }
    void blend_elevation(int column, int row, float weight, float value) {
        if (weight == 0) return;
        const float old = elevation(column, row);
        set_elevation_edit(column, row, weight == 1 ? value : old + weight * (value - old));
    }

    // ---- Limits ----

    float_range limits() const { return limits_; }
    float_range edit_limits() const { return edit_limits_; }
    float elevmin() const { return limits_.min; }
    float elevmax() const { return limits_.max; }
    float eelevmin() const { return edit_limits_.min; }
    float eelevmax() const { return edit_limits_.max; }

    // None of these changes a post.
    void set_limits(float_range limits) { limits_ = limits; }
    void set_edit_limits(float_range limits) { edit_limits_ = limits; }
    void copy_limits(const heightfield& other);
    void remove_limits();  // for scratch grids, which must not cut off what passes through them

    // ---- Work area ----

    const int_rect& work_area() const { return work_area_; }
    bool has_work_area() const { return has_work_area_; }
    void set_work_area(const int_rect& area);
    void reset_work_area() { set_work_area(extents()); }

    bool in_work_area(int column, int row) const { return !has_work_area_ || work_area_.contains(column, row); }

    // ---- Selection and rectangles ----

    // The mask that weights whole-rectangle operations. It is not owned, and may be null.
    mask_map16* selection_mask() const { return selection_mask_; }
    void set_selection_mask(mask_map16* mask) { selection_mask_ = mask; }

    // The mask if anything is selected in it, else null.
    const mask_map16* active_selection() const;

    // These give nothing when no post is left. clip_rect also puts reversed edges in order.
    std::optional<int_rect> clip_to_extents(const int_rect& area) const;
    std::optional<int_rect> clip_rect(const optional_rect& area = whole_grid) const;

    // What a whole-rectangle operation works on: clip_rect, cut to the bounds of the selection but not to the work
    // area.
    std::optional<int_rect> work_rect(const optional_rect& area = whole_grid) const;

    // ---- Range and slabs ----

    // As of the last update, and widened by the setters since.
    float_range range() const { return range_; }
    float current_min() const { return range_.min; }
    float current_max() const { return range_.max; }
    bool is_flat() const { return range_.min == range_.max; }
    void extend_range(float value) { range_.include(value); }
    void set_range(float_range range) { range_ = range; }  // for whoever knows it better, such as a plug-in
    void extend_range(float_range values) { range_.include(values); }
    void extend_range_over(const int_rect& area);  // which must lie inside the grid

    // Recomputes the slabs that `area` touches, and the range. Sends area_changed, then changed.
    void update_range(const optional_rect& area = whole_grid);
    void update_range_quietly(const optional_rect& area = whole_grid);
    // What update_range sends, for an area whose slabs and range are already up to date.
    void announce_range(const optional_rect& area = whole_grid);

    // As update_range, but keeps the cached normals and sends area_changed alone.
    void update_slabs(const optional_rect& area = whole_grid, bool quiet = false);
    // For posts that are back as they were when `earlier` was taken from this grid: those slabs, and the range that
    // they give, without a scan. Tells nobody. False, and nothing done, when the grid has had another size since.
    bool take_back_slabs(const slab_ranges& earlier);

    // A rectangle is scanned; whole_grid answers with range(). Nothing when there are no such posts.
    std::optional<float_range> elevation_range(const optional_rect& area = whole_grid) const;
    std::optional<float_range> elevation_range_of(const optional_rect& area = whole_grid) const;  // min <= max

    // The elevation of the outermost posts, if they all have the same.
    std::optional<float> uniform_border_level() const;

    const slab_ranges& slabs() const { return slabs_; }
    int_size slab_counts() const { return {slab_ranges::count_along(width_), slab_ranges::count_along(breadth_)}; }
    int_rect slab_rect(int across, int down) const;
    float_range slab_range(int across, int down) const {
        return slabs_.get(static_cast<std::size_t>(down) * slab_counts().width + across);
    }

    // ---- Changing the storage ----
    //
    // A new size resets the work area. When memory runs out or the user cancels, the heightfield stays as it was.

    // These do nothing when the size is the present one. Otherwise the posts are 0, unless they are kept.
    void allocate(int width, int breadth);  // tells nobody
    void reshape(int width, int breadth);   // sends changed, and leaves the range to the caller
    void resize(int width, int breadth, bool keep = false, scaling_mode mode = scaling_mode::nearest,
                progress_reporter* progress = nullptr);  // ends with update_range

    void crop(const int_rect& area);
    void pad(const hf_pad_params& padding);

    // Copies all but the listeners and the progress reporter. Posts of the present size are copied in place, in one go.
    // Other posts are copied into new storage, reported on and cancellable, and then announced as by reshape once all
    // is copied; a cancelled copy leaves this grid as it was. A grid without posts gives one of its size without posts.
    void assign(const heightfield& other, progress_reporter* progress = nullptr);

    // Takes over the other's posts and work area; the other keeps its size, but has no elevations any more.
    void adopt(heightfield& other);

    // The same with the slabs and the range too, at no cost. Tells nobody.
    void take_quietly(heightfield& other);

    // Gives the grid a new size and then its old range, which with `scale_elevations` grows or shrinks along with it.
    void resample(int width, int breadth, scaling_mode mode, bool scale_elevations,
                  progress_reporter* progress = nullptr);

    // ---- The surface ----

    // How the normals are computed, and those that are kept; see surface/normals.h.
    const normal_lattice& normals() const { return normals_; }
    normal_lattice& normals() { return normals_; }

    // ---- Files ----

    // Loading reads the forms of all file versions, and tells nobody; damaged input throws before anything changes.
    void archive(const archiver& ar) override;

    // Hears how far `archive` has come.
    progress_reporter& progress() { return progress_; }

private:
    friend class written_ranges;

    std::size_t index_of(int column, int row) const { return static_cast<std::size_t>(row) * width_ + column; }
    bool has_size(int width, int breadth) const { return has_elevations() && width == width_ && breadth == breadth_; }

    // Takes new posts. Until the next update, the slabs are those of a grid of zeros.
    void set_dimensions(int_size size, tracked_array<float> posts);
    void update_range_after(bool resized);
    void range_from_slabs();

    void store_items(const archiver& ar, progress_reporter& progress);
    void load_items(const archiver& ar, progress_reporter& progress);

    tracked_array<float> posts_;
    int width_ = 0;
    int breadth_ = 0;
    bool resizing_ = false;

    float_range range_;
    slab_ranges slabs_;

    float_range limits_ = default_limits;
    float_range edit_limits_ = default_limits;
    int_rect work_area_;
    bool has_work_area_ = false;
    mask_map16* selection_mask_ = nullptr;

    normal_lattice normals_;

    progress_reporter progress_;
};

}  // namespace quorin
