// Between the ground coordinates of a spatial reference and longitudes and latitudes on its own datum, in degrees.
#pragma once

#include <memory>
#include <mutex>
#include <span>

class OGRCoordinateTransformation;

namespace quorin {

struct srs_definition;

class geographic_transform {
public:
    // Throws text_error "can't create transformation".
    explicit geographic_transform(const srs_definition& definition);
    ~geographic_transform();

    // In place. False when any of the points has no counterpart.
    bool to_degrees(std::span<double> xs, std::span<double> zs);
    bool from_degrees(std::span<double> lons, std::span<double> lats);

private:
    bool run(OGRCoordinateTransformation& transformation, std::span<double> xs, std::span<double> ys);

    std::unique_ptr<OGRCoordinateTransformation> forward_;
    std::unique_ptr<OGRCoordinateTransformation> reverse_;
    double angular_unit_in_degrees_;
    std::mutex mutex_;  // OGR's transformations keep state while they work
};

}  // namespace quorin
