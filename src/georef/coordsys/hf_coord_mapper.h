// From the pixels and raw elevations of one coordinate system to those of another.
//
//     hf_coord_mapper mapper(&pasted, &document);
//     mapper.prepare();
//     const DPoint there = mapper.map({x, z});
//
// Two geographic or projected systems meet at equal longitudes and latitudes; no shift is made between their datums.
#pragma once

#include <optional>
#include <span>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "georef/coordsys/elevation_coordsys.h"

namespace quorin {

class heightfield_coordsys;

class hf_coord_mapper {
public:
    heightfield_coordsys* source = nullptr;
    heightfield_coordsys* target = nullptr;

    hf_coord_mapper() = default;
    hf_coord_mapper(heightfield_coordsys* from, heightfield_coordsys* to) : source(from), target(to) {}

    // Call before mapping, and again after either system has changed; it prepares both. Throws text_error
    // "unsupported mapping" when they have no common ground.
    void prepare();

    // These throw text_error "can't map coordinate" or "can't convert coordinate". The result may lie off the raster.
    DPoint map(DPoint pixel) const;
    int_point map_to_pixel(DPoint pixel) const;  // rounded half away from zero

    // The pixels (x0, z), (x0 + 1, z) and so on, as many as `out` holds. Much faster than one by one.
    void map_row(double x0, double z, std::span<DPoint> out) const;

    double map_elevation(double raw) const { return elevation_ ? (*elevation_)(raw) : raw; }

private:
    enum class route { none, linear, through_geographic };

    void map_in_place(std::span<double> xs, std::span<double> zs) const;

    route route_ = route::none;
    double unit_ratio_ = 1;
    std::optional<elevation_conversion> elevation_;
};

}  // namespace quorin
