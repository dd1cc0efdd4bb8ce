// A surface that is asked for its points by (u, v), both from 0 to 1.
#pragma once

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"

namespace quorin {

class heightfield;

class geometry_obtainer {
public:
    virtual ~geometry_obtainer() = default;

    // Fills whichever of `point` and `normal` is not null.
    virtual void obtain(FPoint uv, FVector* point, FVector* normal) const = 0;

    // Replaces `color` by that of the surface at the point, if the surface has one.
    virtual void color_at(const FVector& /*point*/, _RGBcolor& /*color*/) {}

    // These enclose a run of requests.
    virtual void begin() {}
    virtual void end() {}
};

// The surface of a heightfield, in post units.
class hf_geometry_obtainer : public geometry_obtainer {
public:
    explicit hf_geometry_obtainer(const heightfield& grid) : grid_(&grid) {}

    void obtain(FPoint uv, FVector* point, FVector* normal) const override;

    const heightfield& grid() const { return *grid_; }

private:
    const heightfield* grid_;
};

}  // namespace quorin
