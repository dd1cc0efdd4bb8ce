// The part of the scene that a picture shows.
#pragma once

#include <array>

#include "foundation/geometry/ray.h"

namespace mesaform {

class view_volume {
public:
    // Column by column, as OpenGL gives them.
    view_volume(const std::array<double, 16>& modelview, const std::array<double, 16>& projection);

    // False only when the whole box lies outside one of the six planes.
    bool may_show(const quorin::fbox& box) const;

private:
    std::array<std::array<double, 4>, 6> planes_{};  // ax + by + cz + d is positive inside
};

}  // namespace mesaform
