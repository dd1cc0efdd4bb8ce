// Polygons and line segments in the plane.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "foundation/geometry/vector.h"

namespace quorin {

// By the even-odd rule. Edges at the least x and y belong to the polygon, those at the greatest do not.
bool point_in_polygon(std::span<const DPoint> polygon, DPoint point);

FPoint closest_point_on_segment(FPoint a, FPoint b, FPoint point);
float point_segment_distance(FPoint a, FPoint b, FPoint point);

// The corners of a thick segment, which must have a length: two at p0, then two at p1. The outline is 0, 1, 3, 2.
std::array<DPoint, 4> segment_to_quad(DPoint p0, DPoint p1, double width);

// From the lengths of the sides.
double triangle_area(double a, double b, double c);

// Of a convex polygon.
double polygon_area(std::span<const DPoint> polygon);

// Keeps its buffers from one polygon to the next, so that clipping to pixel after pixel allocates nothing.
class polygon_clipper {
public:
    // What lies between the two corners; empty when nothing does. Valid until the next call.
    std::span<const DPoint> clip_polygon_to_rect(std::span<const DPoint> polygon, DPoint min, DPoint max);

private:
    std::vector<DPoint> result_;
    std::vector<DPoint> scratch_;
};

}  // namespace quorin
