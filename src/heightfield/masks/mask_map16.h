// The selection mask: for each post, how much of it is selected, from 0 to 65535.
//
// Changing values does not change has_selection or the bounds, and tells nobody: the caller ends with update_selection.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/objects/notifier.h"
#include "heightfield/masks/intensity_map.h"

namespace quorin {

class dib;
class progress_reporter;
class root_tag;

// How a new shape enters the selection. The numbers are stored.
enum class selection_mode { replace = 0, add = 1, subtract = 2 };

// "replace", "add" or "subtract", as in the titles of edits and in macros.
std::string_view selection_mode_name(selection_mode mode);

enum class mask_event {
    selection_changed = 1,  // the parameter is the mask_map16
};

class mask_map16 : public intensity_map16, public notifier {
public:
    // ---- The state of the selection ----

    bool has_selection() const { return has_selection_; }

    // As of the last update_selection; the whole mask when nothing is selected.
    const int_rect& selection_bounds() const { return selection_bounds_; }
    int_rect bounds() const override { return selection_bounds_; }

    selection_mode mode() const { return mode_; }
    void set_mode(selection_mode mode) { mode_ = mode; }

    // Finds has_selection and the bounds anew, and tells the listeners.
    void update_selection();
    void update_selection_quietly();

    // Takes an area into the bounds without reading a value, for a stroke that has only added to the selection there.
    void widen_bounds(const int_rect& area) { selection_bounds_ = selection_bounds_.united(area); }

    // These two do set has_selection, and make the bounds the whole mask.
    void fill_value(std::uint16_t value);
    void fill(float value) override { fill_value(sample_of(value)); }

    // ---- Questions ----

    // False outside the mask.
    bool is_selected(int x, int y) const { return is_valid() && extents().contains(x, y) && get_value(x, y) != 0; }
    bool is_selected_at(int_point point) const { return is_selected(point.x, point.y); }

    // The smallest rectangle that holds every value other than `key`, if there is any.
    std::optional<int_rect> differing_bounds(std::uint16_t key) const;

    // The value that all selected cells have; 0 when there are none, or when they differ.
    std::uint16_t uniform_value() const { return single_value_in(readable_part(extents())).value_or(0); }

    // Values, has_selection and bounds.
    bool equals(const mask_map16& other) const;

    // The outline that the map draws as marching ants.
    outline_summary trace_outline(intensity_map1& target) const { return outline(target); }

    // ---- Shapes, which are combined with the selection by mode() and may reach outside the mask ----

    void select_shape(const int_rect& area, bool elliptical = false);

    // By the even-odd rule; left and top edges are inside, right and bottom edges are not. Throws gdi_error for fewer
    // than two points.
    void select_polygon(std::span<const int_point> points);

    // Replaces the selection by its bounds, fully selected.
    void rectify();

    // Gives all selected cells one strength. An opaque mask lets nothing through: 25 percent leaves 75 selected.
    void set_opacity(float percent);

    // ---- Moving the values ----

    // What moves past an edge is lost, and what is uncovered becomes 0.
    void shift(int dx, int dy);
    void move_to(int x, int y);  // the corner of the selection_bounds
    void resize_with_offset(int width, int height, int dx, int dy);

    // The nearest cell decides, and the result is always a hard selection.
    void resize_resampled(int width, int height);
    void resample_from(const mask_map16& source, const std::optional<int_rect>& source_area = std::nullopt);

    void flip(bool horizontal, const std::optional<int_rect>& area = std::nullopt,
              progress_reporter* progress = nullptr);

    // Cell for cell as the rotated_copy of a heightfield, with 0 in the new corners.
    std::unique_ptr<mask_map16> rotated_copy(const int_rect& area, double degrees, int samples = 1,
                                             progress_reporter* progress = nullptr) const;

    // ---- Softening ----

    void blur();

    // More than the diagonal of the largest grid.
    static constexpr int largest_feather_radius = 65535;

    // Surrounds the cells that hold `key` with a fringe that fades out over `radius` cells; a higher power keeps it
    // strong for longer. Throws range_error for a radius below 1 or above the largest.
    void feather(int radius, std::uint16_t key, float power, progress_reporter* progress = nullptr);

    // Marks the cells that hold `key` and border on another value or on the mask's edge.
    std::unique_ptr<intensity_map1> outline_of_value(std::uint16_t key) const;

    // ---- Copies and extracts ----

    // Size, values, mode, has_selection and bounds. Values of another size are copied as heightfield::assign copies
    // posts: into new storage, under `progress`, and a cancelled copy leaves this mask as it was.
    void assign_mask(const mask_map16& other, progress_reporter* progress = nullptr);

    // Trades size, values, has_selection and bounds with the other, without copying a value. Each keeps its mode and
    // its listeners.
    void swap_mask(mask_map16& other) noexcept;

    // Row after row. Where `words` end early, the rest is 0.
    void set_from_words(std::span<const std::uint16_t> words);

    // What would fall outside either mask is left out.
    void copy_rect_from(const mask_map16& source, const int_rect& source_area, int_point destination);

    // Mode, has_selection and bounds become those of a new mask.
    void crop_to_rect(const int_rect& area);

    // Shrinks to the non-zero values, if there are any. The bounds stay as they are.
    void crop_to_selection();

    // Makes `image` an 8-bit picture of the mask.
    void to_dib(dib& image) const;

    // Takes that size and fills it from the clipboard's tags under `prefix`. What they do not give, or give in an
    // unknown form, is fully selected. False when the data does not match its extents.
    bool read_tags(const root_tag& tags, std::string_view prefix, int width, int height);

private:
    // Clears the mask if the mode asks for it. Gives the value that the shape is drawn with.
    std::uint16_t begin_shape();
    void fill_run(int y, int left, int right, std::uint16_t value);
    void fill_ellipse(const int_rect& area, std::uint16_t value);
    void keep_values_of(const int_rect& area);
    void resize_keeping_values(int_size new_size, int_point offset);

    selection_mode mode_ = selection_mode::replace;
    int_rect selection_bounds_;
    bool has_selection_ = false;
};

// The mask of a heightfield.
class hf_selmask : public mask_map16 {};

}  // namespace quorin
