// A reference shape: something that stands in the scene to compare the terrain with. Shape lists load and own them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "foundation/color/color.h"
#include "foundation/geometry/ray.h"
#include "scene/camera/object_3D.h"

namespace quorin {

class bitmap;
class heightfield;

// Takes outlines as seen from above, in scene coordinates.
class CDrawer {
public:
    virtual ~CDrawer() = default;

    virtual void move_to(float x, float z) = 0;
    virtual void draw_line(float x, float z) = 0;

    void draw_chain(std::span<const FVector> points);
};

class scene_object : public object_3D {
public:
    std::string name;
    CFVector scale{1, 1, 1};  // the size along its own axes
    _RGBcolor color;
    bool grounded = false;    // it follows the heightfield
    float ground_height = 0;  // this far above it

    virtual void draw_GL(bool outline) = 0;
    virtual void draw_on_map(CDrawer& drawer) const = 0;

    virtual std::optional<FVector> intersect_ray(const fray&) const { return std::nullopt; }

    // Where a point of its surface lies in its image, from 0 to 1.
    virtual std::optional<FPoint> surface_coords(const FVector&) const { return std::nullopt; }

    // An image has been read again, or has gone: then `replacement` is null.
    virtual void replace_bitmap(const bitmap* /*old*/, bitmap* /*replacement*/) {}

    virtual void adapt_to_heightfield(const heightfield&) {}

protected:
    // From its own coordinates, in which it has the size 1, to the scene's.
    FVector to_scene(const FVector& local) const;
};

}  // namespace quorin
