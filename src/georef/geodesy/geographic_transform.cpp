/*
 * Builds a pair of OGR transformations between a reference's ground coordinates and the geographic
 * system it rests on, and runs them over arrays in place. OGR works in the angular unit of the
 * reference, so that unit is converted to degrees after the forward run and from degrees before
 * the reverse one. A mutex lets threads share one object.
 */
#include "georef/geodesy/geographic_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "georef/geodesy/spatial_reference.h"
#include "georef/geodesy/srs_definition.h"

namespace quorin {

geographic_transform::geographic_transform(const srs_definition& definition)
    : angular_unit_in_degrees_(definition.angular_unit_in_degrees) {
    const spatial_reference ground(definition.wkt);
    spatial_reference geographic;
    if (!ground.IsEmpty() && geographic.CopyGeogCSFrom(&ground) == OGRERR_NONE) {
        forward_.reset(OGRCreateCoordinateTransformation(&ground, &geographic));
        if (forward_) reverse_.reset(OGRCreateCoordinateTransformation(&geographic, &ground));
    }
    // The reverse is made last, so its absence also covers an empty reference, one without a
    // geographic base and a failed forward.
    if (!reverse_) throw text_error("can't create transformation");
}

geographic_transform::~geographic_transform() = default;

bool geographic_transform::to_degrees(std::span<double> xs, std::span<double> zs) {
    if (!run(*forward_, xs, zs)) return false;
    // In a unit of 0.9 degrees, a longitude of 50 becomes 45.
    for (double& lon : xs) lon *= angular_unit_in_degrees_;
    for (double& lat : zs) lat *= angular_unit_in_degrees_;
    return true;
}

bool geographic_transform::from_degrees(std::span<double> lons, std::span<double> lats) {
    // The input is overwritten before the run, so after a failure the caller's values are lost.
    for (double& lon : lons) lon /= angular_unit_in_degrees_;
    for (double& lat : lats) lat /= angular_unit_in_degrees_;
    return run(*reverse_, lons, lats);
}

bool geographic_transform::run(OGRCoordinateTransformation& transformation, std::span<double> xs,
                               std::span<double> ys) {
    if (xs.size() != ys.size()) throw invalid_argument();
    if (xs.empty()) return true;

    std::vector<int> succeeded(xs.size());
    const std::lock_guard lock(mutex_);
    const auto is_finite = [](double value) { return std::isfinite(value); };
    // OGR may mark single points as failed or leave infinity in them, so the flags and the values
    // are both checked; one bad point fails the whole batch.
    return transformation.Transform(static_cast<int>(xs.size()), xs.data(), ys.data(), nullptr, succeeded.data()) &&
           std::ranges::count(succeeded, 0) == 0 && std::ranges::all_of(xs, is_finite) &&
           std::ranges::all_of(ys, is_finite);
}

}  // namespace quorin
