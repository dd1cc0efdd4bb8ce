// A named gradient, and the lookup table that is built from it to colour a heightfield by elevation.
//
// Positions ascend strictly. They are fractions from 0 to 1, or elevations in metres when the map has real units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/archive/archivable.h"
#include "foundation/color/crgb_color.h"
#include "foundation/drawing/pixel_rect.h"
#include "foundation/objects/generic_object.h"

namespace quorin {

class diskfile;
class drawing_context;

// Has the property "pos" and the child "color".
struct colormap_entry : generic_object {
    colormap_entry(double at, const _RGBcolor& entry_color) : position(at), color(entry_color) {}

    property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;

    bool operator==(const colormap_entry& other) const { return position == other.position && color == other.color; }

    double position;
    CRGBColor color;
};

// Has the property "count", and its entries as the children "0", "1" and so on.
class colormap : public archivable, public generic_object {
public:
    static constexpr std::size_t max_name_length = 66;
    static constexpr std::size_t max_description_length = 100;

    using bgr_bytes = std::array<std::uint8_t, 3>;

    // A copy takes neither the tables nor the blending source.
    colormap() = default;
    colormap(const colormap& other) : archivable(), generic_object() { *this = other; }
    colormap& operator=(const colormap& other);

    // Names play no part in either. Near colours are at most 1/255 apart.
    bool operator==(const colormap& other) const;
    bool nearly_equals(const colormap& other) const;

    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    void set_name(std::string_view name);  // both cut a text that is too long
    void set_description(std::string_view description);

    // Entries

    bool has_real_units() const { return real_units_; }
    void set_real_units(bool real);

    const std::vector<colormap_entry>& entries() const { return entries_; }
    void add_entry(const _RGBcolor& color, double position);  // throws text_error

    // Also drops the name, the description and the real units.
    void set_two_color_ramp(_RGBcolor low, _RGBcolor high);

    // The flag is read whenever a table is asked for, and must outlive the map. Null means RGB.
    void set_blending_source(const bool* blend_using_hsv) { blending_source_ = blend_using_hsv; }
    bool blends_using_hsv() const { return blending_source_ && *blending_source_; }

    // Tables, of two slots or more. They are kept until something that they depend on changes.

    // Over the map's own positions; but a map without real units keeps a table of this size that make_usable built.
    std::span<const _RGBcolor> get_color_table(int slot_count);

    // From the colour at `low` to the colour at `high`; true when the tables were rebuilt. A map that does not reach
    // that far is replaced by a ramp from grey to white.
    bool make_usable(double low, double high, int slot_count);

    // As last built.
    std::span<const _RGBcolor> float_table() const { return float_table_; }
    std::span<const bgr_bytes> byte_table() const { return byte_table_; }
    int slot_count() const { return static_cast<int>(float_table_.size()); }

    // Output

    std::string describe() const;
    void draw_preview(drawing_context& context, const pixel_rect& area, int slot_count);  // position 0 at the bottom
    void write_pov_color_map(diskfile& file, const std::string& indent) const;
    void write_polyray_color_map(diskfile& file, const std::string& indent) const;

    // The name is not stored. Loading keeps the map as it is unless the stored entries are sound.
    void archive(const archiver& ar) override;

    property_value get_property(std::string_view name) const override;
    generic_object* find_child(std::string_view name) override;

private:
    struct position_span {
        double low;
        double high;

        bool operator==(const position_span&) const = default;
    };

    bool tables_are_current(int slot_count) const;
    void build_tables(position_span span, int slot_count);
    _RGBcolor color_in(position_span span, double fraction) const;
    void store_entries(const archiver& ar) const;
    void load_entries(const archiver& ar);

    std::string name_;
    std::string description_;
    std::vector<colormap_entry> entries_;
    bool real_units_ = false;
    const bool* blending_source_ = nullptr;

    std::vector<_RGBcolor> float_table_;
    std::vector<bgr_bytes> byte_table_;
    std::optional<position_span> table_span_;  // when make_usable built them
    bool table_blends_hsv_ = false;
    bool dirty_ = true;
};

}  // namespace quorin
