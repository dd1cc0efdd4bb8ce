// Horizontal positions and distances as the user types them, and the pixels that they stand for.
#pragma once

#include <string>
#include <utility>

#include "foundation/geometry/int_rect.h"
#include "georef/ground_axis.h"
#include "georef/measures/measurement_string.h"

namespace quorin {
class heightfield_coordsys;
}

namespace mesaform {

// Terms may be mixed: "10 m 3 px" is three pixels past ten metres. A term that the coordinate system cannot convert
// throws text_error "Unknown unit label". Rounding is half away from zero.
class ground_measure : public quorin::measurement::string {
public:
    const quorin::heightfield_coordsys* coordsys = nullptr;  // set it before any conversion

    ground_measure() = default;
    explicit ground_measure(std::string typed, const quorin::heightfield_coordsys* bound_to = nullptr)
        : string(std::move(typed)), coordsys(bound_to) {}

    // A position. On a geographic or projected system a compass letter gives the sign of an angle.
    void set_from_pixel(double pixel, quorin::ground_axis axis);
    double to_pixel_position(quorin::ground_axis axis) const;
    int to_pixel_position_rounded(quorin::ground_axis axis) const;

    // A distance along an axis
    void set_from_pixel_span(double pixels, quorin::ground_axis axis);
    double to_pixel_span(quorin::ground_axis axis) const;
    int to_pixel_span_rounded(quorin::ground_axis axis) const;
    int to_pixel_offset(quorin::ground_axis axis) const;  // negated where ground coordinates run against the pixels

    // A distance in any direction, by the mean size of a pixel. It cannot be a percentage.
    double to_pixel_distance() const;
    int to_pixel_distance_rounded() const;

    // Takes the letter N, S, E or W off either end of the text and returns it; 0 when there is none.
    char find_compass_indicator();

    // The sum of all terms. On a geographic system S and W negate it.
    quorin::measurement::quantity value_in_first_unit() const;

private:
    const quorin::heightfield_coordsys& bound_coordsys() const;
};

struct ground_point_measure {
    ground_measure x;  // west-east
    ground_measure z;  // north-south

    void bind(const quorin::heightfield_coordsys* coordsys) { x.coordsys = z.coordsys = coordsys; }

    void set_from_pixel_point(quorin::int_point pixel);
    void set_from_pixel_size(quorin::int_size pixels);

    quorin::int_point to_pixel_position_point() const;
    quorin::int_size to_pixel_size() const;
    quorin::int_point to_pixel_offset_point() const;
};

}  // namespace mesaform
