// The two coordinate systems that have no place on the Earth.
#pragma once

#include "georef/coordsys/heightfield_coordsys.h"

namespace quorin {

// Pixels and nothing else. What would need a size on the ground throws function_not_supported.
class raster_hf_coordsys final : public heightfield_coordsys {
public:
    std::unique_ptr<heightfield_coordsys> clone() const override;
    coordsys_kind kind() const override { return coordsys_kind::raster; }
    const char* kind_name() const override { return "Raster"; }
    std::string wkt() const override;  // throws general_error

    double origin(ground_axis) const override { return 0; }
    double spacing(ground_axis) const override { return 1; }
    void offset(double dx, double dz) override;
    void scale(double sx, double sz) override;

    const measurement::unit& linear_unit() const override { return measurement::pixel(); }
    void set_linear_unit(const measurement::unit& unit) override;
    std::span<const std::string_view> selectable_units() const override { return {}; }
    double units_per_metre(const measurement::unit& unit) const override;
    double metres_per_pixel(ground_axis along) const override;
};

// A flat plane measured in a unit of length, from an origin of the user's choosing.
class local_hf_coordsys final : public heightfield_coordsys {
public:
    std::unique_ptr<heightfield_coordsys> clone() const override;
    coordsys_kind kind() const override { return coordsys_kind::local; }
    const char* kind_name() const override { return "Local"; }
    std::string wkt() const override;

    const measurement::unit& linear_unit() const override { return *unit_; }
    void set_linear_unit(const measurement::unit& unit) override { unit_ = &unit; }
    std::span<const std::string_view> selectable_units() const override;
    double units_per_metre(const measurement::unit& unit) const override { return 1 / unit.factor; }
    double metres_per_pixel(ground_axis along) const override;

    void archive(const archiver& ar) override;
    std::size_t memory_size() const override { return heightfield_coordsys::memory_size() + sizeof unit_; }

private:
    const measurement::unit* unit_ = &measurement::meter();
};

}  // namespace quorin
