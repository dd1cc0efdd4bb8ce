// What a heightfield's raw elevations mean: real = raw × scale + base, in some unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "foundation/archive/archivable.h"
#include "foundation/objects/generic_object.h"
#include "georef/units/unit.h"

namespace quorin {

struct raw_range {
    double low = 0;
    double high = 0;
};

class elevation_coordsys : public generic_object, public archivable {
public:
    // Kept for the files' sake; nothing interprets them.
    std::int32_t datum = 0;
    bool local = true;

    // Set by the owner of the elevations. Percentages are measured against it.
    std::function<raw_range()> raw_range_source;

    elevation_coordsys() = default;
    elevation_coordsys(double scale, double base, const measurement::unit& unit)
        : scale_(scale), base_(base), unit_(&unit) {}

    double scale() const { return scale_; }
    double base() const { return base_; }
    const measurement::unit& units() const { return *unit_; }
    void set_scale(double scale) { scale_ = scale; }
    void set_base(double base) { base_ = base; }
    void set_units(const measurement::unit& unit) { unit_ = &unit; }

    double to_real(double raw) const { return raw * scale_ + base_; }
    double to_real_span(double raw_difference) const { return raw_difference * scale_; }

    raw_range get_raw_range() const;  // throws null_pointer_argument without a source

    // Both are about the scale, the base and the unit alone.
    void copy_from(const elevation_coordsys& other);
    bool equals(const elevation_coordsys& other) const;

    // "units", "units_singular" and "units_plural"; any other name throws invalid_argument.
    property_value get_property(std::string_view name) const override;

    void archive(const archiver& ar) override;
    std::size_t memory_size() const { return 48; }

private:
    double scale_ = 1;
    double base_ = 0;
    const measurement::unit* unit_ = &measurement::pixel();
};

struct elevation_conversion {
    double factor = 1;
    double offset = 0;

    double operator()(double raw) const { return raw * factor + offset; }
};

// From the raw elevations of one mapping to those of another that mean the same. Unless both count in lengths, raw
// elevations stay as they are. Throws text_error "elevation scale is zero" when `to` cannot express them.
elevation_conversion elevation_coordsys_conversion(const elevation_coordsys& from, const elevation_coordsys& to);

// The three properties that name a unit, which the coordinate systems have too.
property_value unit_property(const measurement::unit& unit, std::string_view name);

}  // namespace quorin
