/*
 * Converts pixel positions of one raster into those of another by way of the ground. prepare()
 * checks the pair, prepares both systems and picks a route, which the mapping calls then follow;
 * they throw while no route is set. It must run again after either system changes.
 */
#include "georef/coordsys/hf_coord_mapper.h"

#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "georef/coordsys/dem_coordsys.h"

namespace quorin {
namespace {

bool has_linear_ground(const heightfield_coordsys& cs) {
    return cs.has_ground_coordinates() && !is_geographic(cs);
}

}  // namespace

void hf_coord_mapper::prepare() {
    // Clearing first means that a failed prepare() leaves no earlier route in use.
    route_ = route::none;
    elevation_.reset();
    if (!source || !target) throw text_error("uninitialized mapper");
    const bool both_linear = has_linear_ground(*source) && has_linear_ground(*target);
    // Two raster systems pass this test but get no route, so mapping positions between them
    // throws, though their elevation conversion is still set up.
    if (source->kind() != target->kind() && !both_linear) throw text_error("unsupported mapping");

    source->prepare();
    target->prepare();
    // With factors of 1000 and 1, a ground coordinate of 2 becomes 2000.
    unit_ratio_ = source->linear_unit().factor / target->linear_unit().factor;

    const elevation_coordsys* from = source->elevation();
    const elevation_coordsys* to = target->elevation();
    if (from && to && !from->equals(*to)) elevation_ = elevation_coordsys_conversion(*from, *to);

    // This is tested before the linear case, because two projected systems satisfy both, and a
    // mere change of unit would ignore a difference in datum or projection.
    if (as_dem(*source) && as_dem(*target)) {
        route_ = route::through_geographic;
    } else if (both_linear) {
        route_ = route::linear;
    }
}

void hf_coord_mapper::map_in_place(std::span<double> xs, std::span<double> zs) const {
    switch (route_) {
        case route::none: throw text_error("can't map coordinate");
        case route::linear:
            source->pixels_to_ground(xs, zs);
            for (double& x : xs) x *= unit_ratio_;
            for (double& z : zs) z *= unit_ratio_;
            target->ground_to_pixel_many(xs, zs);
            break;
        case route::through_geographic:
            as_dem(*source)->pixel_to_geographic_cached(xs, zs);
            as_dem(*target)->geographic_to_pixel_cached(xs, zs);
            break;
    }
}

DPoint hf_coord_mapper::map(DPoint pixel) const {
    // The point is a copy, so its two coordinates can serve as arrays of one that are overwritten.
    map_in_place({&pixel.x, 1}, {&pixel.y, 1});
    return pixel;
}

int_point hf_coord_mapper::map_to_pixel(DPoint pixel) const {
    const DPoint mapped = map(pixel);
    return {round_to_int(mapped.x), round_to_int(mapped.y)};
}

void hf_coord_mapper::map_row(double x0, double z, std::span<DPoint> out) const {
    std::vector<double> xs(out.size());
    std::vector<double> zs(out.size(), z);
    // The row runs in steps of one source pixel, and is converted in a single call.
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = x0 + static_cast<double>(i);
    map_in_place(xs, zs);
    for (std::size_t i = 0; i < xs.size(); ++i) out[i] = {xs[i], zs[i]};
}

}  // namespace quorin
