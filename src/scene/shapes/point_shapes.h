// The shapes that are given by their points, in scene coordinates.
#pragma once

#include <array>

#include "foundation/memory/tracked_array.h"
#include "scene/shapes/scene_object.h"

namespace quorin {

// From its position to p2.
class line_scene_object : public scene_object {
public:
    FVector p2;

    void draw_GL(bool outline) override;
    void draw_on_map(CDrawer& drawer) const override { drawer.draw_chain(ends()); }

private:
    std::array<FVector, 2> ends() const { return {position, p2}; }
};

class polyline_scene_object : public scene_object {
public:
    tracked_array<FVector> points;

    void draw_GL(bool outline) override;
    void draw_on_map(CDrawer& drawer) const override { drawer.draw_chain(points.span()); }
};

// Its position is the first corner.
class triangle_scene_object : public scene_object {
public:
    FVector p2;
    FVector p3;

    void draw_GL(bool outline) override;
    void draw_on_map(CDrawer& drawer) const override { drawer.draw_chain(loop()); }

private:
    std::array<FVector, 4> loop() const { return {position, p2, p3, position}; }
};

}  // namespace quorin
