// Between the pixels of a picture and the scene that it shows. Pixels count from the top left corner.
#pragma once

#include <array>
#include <optional>

#include "foundation/geometry/ray.h"
#include "foundation/geometry/vector.h"

namespace mesaform {

class pixel_projection {
public:
    // Keeps the current context's matrices and viewport, which must be those of a camera at `eye`.
    explicit pixel_projection(const quorin::FVector& eye);

    quorin::fray pixel_ray(double x, double y) const;
    std::optional<quorin::DPoint> pixel_of(const quorin::FVector& scene_point) const;

private:
    quorin::FVector eye_;
    std::array<double, 16> modelview_{};
    std::array<double, 16> projection_{};
    std::array<int, 4> viewport_{};
};

}  // namespace mesaform
