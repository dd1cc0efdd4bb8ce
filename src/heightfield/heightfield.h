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
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/objects/notifier.h"
#include "foundation/progress_reporter.h"
#include "heightfield/drawing/shape_params.h"
#include "heightfield/float_range.h"
#include "heightfield/grid/slab_ranges.h"
#include "heightfield/hf_pad_params.h"
#include "heightfield/merge_function.h"
#include "heightfield/operations/options.h"
#include "heightfield/surface/hf_ray_box.h"
#include "heightfield/surface/normals.h"

struct MSF_HF_INFO;
struct MSF_HF_LIMITS;

namespace quorin {

class intensity_map16;
class mask_map16;
class root_tag;
struct ramp_params;

namespace resample {
enum class filter;
}

// A part of a grid, or whole_grid.
using optional_rect = std::optional<int_rect>;
inline constexpr std::nullopt_t whole_grid = std::nullopt;

// How elevations are carried over to a rectangle of another size. The numbers are stored and given by plug-ins.
enum class scaling_mode { nearest = 0, area_average = 1, filtered = 2 };

enum class memory_kind { elevations = 0, render_buffers = 1, slabs = 2, row_cache = 3, normals_cache = 4, total = 5 };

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

    bool row_outside_work_area(int row) const {
        return has_work_area_ && (row < work_area_.top || row > work_area_.bottom);
    }
    bool column_outside_work_area(int column) const {
        return has_work_area_ && (column < work_area_.left || column > work_area_.right);
    }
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
    void extend_range(float_range values) { range_.include(values); }
    void extend_range_over(const int_rect& area);  // which must lie inside the grid

    // Recomputes the slabs that `area` touches, and the range. Sends event_area_changed, then event_changed.
    void update_range(const optional_rect& area = whole_grid);
    void update_range_quietly(const optional_rect& area = whole_grid);

    // As update_range, but keeps the cached normals and sends event_area_changed alone.
    void update_slabs(const optional_rect& area = whole_grid, bool quiet = false);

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
    void reshape(int width, int breadth);   // sends event_changed, and leaves the range to the caller
    void resize(int width, int breadth, bool keep = false, scaling_mode mode = scaling_mode::nearest,
                progress_reporter* progress = nullptr);  // ends with update_range

    void crop(const int_rect& area);
    void pad(const hf_pad_params& padding);

    // Copies all but the listeners and the progress reporter. Only a change of size is announced, as by reshape.
    void assign(const heightfield& other);

    // Takes over the other's posts and work area; the other keeps its size, but has no elevations any more.
    void adopt(heightfield& other);

    // The same with the slabs and the range too, at no cost. Tells nobody.
    void take_quietly(heightfield& other);

    // ---- Pasting and filling ----

    // Scales one rectangle onto the other, inside the work area and the limits. `source` may be this heightfield.
    void paste(const heightfield& source, const optional_rect& source_area = whole_grid,
               const optional_rect& destination_area = whole_grid, merge_mode merge = merge_mode::replace,
               scaling_mode mode = scaling_mode::nearest, progress_reporter* progress = nullptr);

    // The same for rectangles of this heightfield that may overlap.
    void paste_within(const int_rect& source_area, const int_rect& destination_area, merge_mode merge,
                      scaling_mode mode);
    void copy_within(const int_rect& source_area, int_point destination, merge_mode merge = merge_mode::replace);

    // A raw copy, which knows no limits and no work area. What would fall outside either grid is left out.
    void copy_rect_from(const heightfield& source, const int_rect& source_area, int_point destination,
                        bool through_mask = false);

    // Weighted by the selection; ignores the work area.
    void fill(const optional_rect& area, float value);

    // ---- Filtered resampling ----

    // The whole source into the whole destination, which has its size already.
    static void resample(heightfield& destination, const heightfield& source, quorin::resample::filter kernel,
                         double support, progress_reporter* progress = nullptr);

    // What paste does in the filtered mode.
    static void resample_into(heightfield& destination, const heightfield& source, const int_rect& source_area,
                              const int_rect& destination_area, merge_mode merge,
                              progress_reporter* progress = nullptr);

    // Gives the grid a new size and then its old range, which with `scale_elevations` grows or shrinks along with it.
    void resample(int width, int breadth, scaling_mode mode, bool scale_elevations,
                  progress_reporter* progress = nullptr);

    // ---- Changing the values ----
    //
    // These work on the work_rect. Unless they say otherwise, they are weighted by the selection, clamp to the limits
    // and ignore the work area.

    // Not weighted, except for a factor of 0, which is a fill. They throw invalid_hf without elevations.
    void scale_elevations(const optional_rect& area, double factor);
    void scale_and_offset(const optional_rect& area, double factor, float offset);

    // Stretches the area's range, or range() for whole_grid, from `low` upwards by |high - low|. Not weighted, except
    // when the two are equal, which is a fill.
    void rescale_to_range(const optional_rect& area, float low, float high);

    // These two keep to the work area and the editing limits. ramp_fill is false when there is nothing to work on.
    void remap_range(float_range from, float_range to, progress_reporter* progress = nullptr);
    bool ramp_fill(const ramp_params& params, progress_reporter* progress = nullptr);

    void elevate(const optional_rect& area, float delta, progress_reporter* progress = nullptr);
    void invert(const optional_rect& area, float level);

    // Lowers each post onto one of `levels` equal steps of range(). The highest posts stay where they are.
    void terrace(const optional_rect& area, int levels);

    // `a` is the ceiling or the floor; only clip_mode::between uses `b`, as its ceiling.
    void clip_elevations(const optional_rect& area, float a, float b, clip_mode mode,
                         progress_reporter* progress = nullptr);

    // NaN posts match any `from`. A NaN `from` matches only them, and is not weighted.
    void replace_value(const optional_rect& area, float from, float to);

    // Both throw range_error unless `a` and `b` have this size. `a` is the merge's incoming side.
    void combine(const heightfield& a, const heightfield& b, merge_mode merge);
    void interpolate_between(const heightfield& a, const heightfield& b, float t);

    // ---- Moving the values ----

    // Mirrors the clip_rect, inside the work area; under a selection, weighted and within the editing limits.
    bool flip(bool horizontal, const optional_rect& area = whole_grid, progress_reporter* progress = nullptr);

    // Posts also move in from outside the area. `value` is for slide_mode::fill. False when there is nothing to work
    // on.
    bool slide(const optional_rect& area, int dx, int dz, slide_mode mode, float value = 0,
               progress_reporter* progress = nullptr);

    // Clockwise on the map; see `rotation`. New corners get the uniform_border_level, or else the lowest elevation.
    // The copy's range is not updated; rotate ends with update_range.
    std::unique_ptr<heightfield> rotated_copy(const optional_rect& area, double degrees, int oversampling = 1,
                                              progress_reporter* progress = nullptr) const;
    void rotate(double degrees, int oversampling = 1, progress_reporter* progress = nullptr);

    // ---- Filters ----
    //
    // They work on the work_rect, weighted by the selection, and give false when they have nothing to work on. A lack
    // of memory throws before anything changes. A cancel leaves smooth, sharpen and gaussian_blur partly done, and
    // the others undone.

    bool smooth(const optional_rect& area, smooth_kind kind, progress_reporter* progress = nullptr);
    bool sharpen(const optional_rect& area = whole_grid, progress_reporter* progress = nullptr);
    bool gaussian_blur(int radius, progress_reporter* progress = nullptr);  // false only without elevations

    // Adds `amount` times a post's difference from the blurred ground, where that reaches `threshold`.
    bool unsharp_mask(float radius, float threshold, float amount, progress_reporter* progress = nullptr);

    // Averages over `distance` posts to either side. False on a grid that is one post wide or deep.
    bool motion_blur(float degrees, unsigned distance, progress_reporter* progress = nullptr);

    // These throw where motion_blur gives false. `density` is in samples for each post of a streak's length.
    void radial_blur(int centre_column, int centre_row, float degrees, progress_reporter* progress = nullptr);
    void zoom_blur(int centre_column, int centre_row, float low_scale, float high_scale, float density,
                   progress_reporter* progress = nullptr);

    // Smooths one post, whatever the selection.
    void smooth_post(int column, int row);

    // The mean over a square, in which a post stands for the unit cell to its right and below. Nothing off the grid.
    std::optional<float> box_average(double x, double z, double side) const;

    // ---- The surface: normals and sampling ----
    //
    // A post stands at (column, elevation * scale, row).

    normal_method normal_comp_method() const { return normal_method_; }
    void set_normal_comp_method(normal_method method);
    bool interpolates_normals() const { return interpolate_normals_; }
    void set_interpolate_normals(bool interpolate) { interpolate_normals_ = interpolate; }

    FVector normal_at(int column, int row, float scale = 1) const;

    // Keeps the normals (at scale 1) of every step-th post of `area`, until the next range update.
    void build_normals_cache(const int_rect& area, int step);
    const FVector& cached_normal(int column, int row) const;  // only for those posts
    void invalidate_normals_cache();

    double interpolated_elevation(double x, double z) const;
    FVector interpolated_normal(double x, double z, float scale = 1) const;
    FVector interpolated_normal(double x, double z, float scale, corner_normal_cache& corners) const;  // for many
    double slope_at(double x, double z) const;                                                         // in degrees

    // A quick shade from 0 to 1 for the map, from the rise over the north-west neighbour. Flat ground has 0.75.
    float gradient_at(int column, int row) const;

    // ---- Rays ----
    //
    // Here the grid is centred on the origin, and rows run towards -z: a post stands at (column - (width - 1) / 2,
    // elevation, (breadth - 1) / 2 - row). The range must be up to date.

    hf_ray_box get_bounding_box() const;

    // The nearest point where the ray meets the surface, from above or from below.
    std::optional<FVector> intersect_ray(const hf_ray_box& bounds, const fray& ray) const;
    std::optional<FVector> cast_ray(const fray& ray) const;

    // For a plane, such as the water's, ten times as wide and as deep as the grid. The point may lie behind the origin.
    std::optional<FVector> intersect_level_plane(const fray& ray, float level) const;

    // ---- Drawing ----
    //
    // Weighted by the selection, inside the work area and the limits. The range is widened.

    void draw_line(const hf_line_params& line);
    void draw_rect(const hf_shape_params& shape);  // without a stroke it is filled, whatever `fill` says
    void draw_ellipse(const hf_shape_params& shape);

    // A bowl half the radius deep, below the post nearest to the centre, in a rim a fifth of the radius high.
    void crater(int column, int row, int radius);

    // ---- Statistics ----

    double volume() const;  // above the lowest elevation
    double surface_area() const;

    // The figures of the report, not what the allocator counts. A size of 0 stands for the present one.
    std::size_t memory_usage(memory_kind kind = memory_kind::total, int width = 0, int breadth = 0) const;

    // Appends the report of the properties window.
    void describe(std::string& text) const;

    // ---- Files and the clipboard ----
    //
    // Damaged input throws before anything changes.

    // Loading reads the forms of all file versions, and tells nobody.
    void archive(const archiver& ar) override;

    // Hears how far `archive` has come.
    progress_reporter& progress() { return progress_; }

    // For posts that were filled with the bits of 16.16 fixed-point numbers.
    void fixed_to_float();

    // Takes size and posts from the clipboard's tag tree. The caller updates the range.
    void read_heixels(const root_tag& tree);

    // Takes size and posts from a text_hf, dividing each number. `given` selects the posts that the text has.
    void load_text(std::string_view text, double divisor, intensity_map16& given);

    // ---- For plug-ins and coordinate systems ----

    void get_raster_record(MSF_HF_INFO& record) const;
    void get_limits_record(MSF_HF_LIMITS& record) const;  // all but the brush

    int_size raster_size_callback() const;  // at least 2 x 2, so that there is a spacing
    float_range elevation_range_callback() const;

private:
    struct normal_lattice {
        tracked_array<FVector> normals;
        int_rect area = int_rect::none();
        int step = 1;
        int columns = 0;

        bool holds(int column, int row) const {
            return area.contains(column, row) && (column - area.left) % step == 0 && (row - area.top) % step == 0;
        }
    };

    std::size_t index_of(int column, int row) const { return static_cast<std::size_t>(row) * width_ + column; }
    bool has_size(int width, int breadth) const { return has_elevations() && width == width_ && breadth == breadth_; }

    // Takes new posts. Until the next update, the slabs are those of a grid of zeros.
    void set_dimensions(int_size size, tracked_array<float> posts);
    void update_range_after(bool resized);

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

    normal_method normal_method_ = normal_method::eight_triangles;
    bool interpolate_normals_ = true;
    normal_lattice lattice_;
    std::uint64_t normals_revision_ = 0;  // unique among all heightfields; new whenever cached normals go stale

    progress_reporter progress_;
};

}  // namespace quorin
