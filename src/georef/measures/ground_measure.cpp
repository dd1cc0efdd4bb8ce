/*
 * Converts typed horizontal positions and distances into heightfield pixels and back, one axis at
 * a time. A position sums its metres and its degrees separately, subtracts the coordinate of pixel
 * 0 and divides by a signed step. A distance divides by the size of a pixel alone, so it does not
 * depend on where the ground starts. Where a system cannot measure in a unit, the helpers leave
 * the step at 0, which usable turns into an exception; each pixel sum must also be finite.
 */
#include "georef/measures/ground_measure.h"

#include <cmath>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/measures/geomeasure.h"

namespace mesaform {

using namespace quorin;
using measurement::quantity;

namespace {

// Where pixel 0 lies and how far it is to the next, both in metres or both in degrees.
struct ruler {
    double start = 0;
    // Negative where ground coordinates fall as pixel numbers rise.
    double step = 0;
};

// A step of 0 means that the coordinate system cannot measure in such a unit.
double usable(double step) {
    if (step == 0) throw text_error("Unknown unit label");
    return step;
}

double checked(double pixels) {
    if (!std::isfinite(pixels)) throw general_error("text does not resolve to a number");
    return pixels;
}

double in_degrees(const quantity& angle) {
    return angle.value * (1 / measurement::degree().factor) * angle.unit->factor;
}

// Counts the intervals between pixels, so 100% is the last pixel: with 1025 pixels, 50% is 512.
double percentage_in_pixels(const quantity& percentage, const heightfield_coordsys& cs, ground_axis axis) {
    return percentage.value * 0.01 * (cs.pixel_count(axis) - 1);
}

ruler metre_ruler(const heightfield_coordsys& cs, ground_axis axis) {
    if (!cs.has_ground_coordinates()) return {};
    const double factor = cs.linear_unit().factor;
    const double start = cs.origin(axis) * factor;
    // On a projection metres_per_pixel is an estimate, and a position must read back as the pixel it was written from.
    if (as_dem(cs) && !is_geographic(cs)) return {start, cs.spacing(axis) * factor};
    // Takes the size from metres_per_pixel and the direction from spacing: 30 and -1 give -30.
    return {start, std::copysign(cs.metres_per_pixel(axis), cs.spacing(axis))};
}

// Probes a pixel one step away on both axes, so the same pair serves either axis. Their difference
// supplies only the sign; the size is degrees_per_pixel.
ruler degree_ruler(const heightfield_coordsys& cs, ground_axis axis) {
    const dem_coordsys* dem = as_dem(cs);
    if (!dem) return {};
    const double start = dem->pixel_to_geographic({0, 0}).along(axis);
    const double next = dem->pixel_to_geographic({1, 1}).along(axis);
    return {start, std::copysign(dem->degrees_per_pixel(axis), next - start)};
}

bool is_south_or_west(char letter) {
    return letter == 'S' || letter == 'W';
}

// No letter counts as positive. A letter of the other axis throws, such as N on a west-east
// position.
double compass_sign(char letter, ground_axis axis) {
    const bool is_west_east = letter == 'E' || letter == 'W';
    if (letter != 0 && is_west_east != (axis == ground_axis::x)) throw text_error("Illegal compass direction");
    return is_south_or_west(letter) ? -1 : 1;
}

// Along an axis, or without one by the mean size of a pixel.
double distance_in_pixels(const quantity& part, const heightfield_coordsys& cs, std::optional<ground_axis> axis) {
    if (part.is_in_pixels()) return part.value;
    if (part.is_percentage()) {
        if (!axis) throw text_error("Percentage units not supported");
        return percentage_in_pixels(part, cs, *axis);
    }
    // Stays 0 when the system has no ground coordinates, or is no DEM system for an angle. Pixels
    // and percentages have returned by now, so they need neither.
    double step = 0;
    if (part.unit->is_length()) {
        if (cs.has_ground_coordinates()) step = axis ? cs.metres_per_pixel(*axis) : cs.mean_metres_per_pixel();
        return part.in_base_units() / usable(step);
    }
    if (const dem_coordsys* dem = as_dem(cs))
        step = axis ? dem->degrees_per_pixel(*axis) : dem->mean_degrees_per_pixel();
    return in_degrees(part) / usable(step);
}

double sum_in_pixels(const measurement::string& distance, const heightfield_coordsys& cs,
                     std::optional<ground_axis> axis) {
    double pixels = 0;
    // A compass letter has no effect on a distance: parse drops it and nothing here reads it.
    for (const quantity& part : distance.parse()) pixels += distance_in_pixels(part, cs, axis);
    return checked(pixels);
}

}  // namespace

const heightfield_coordsys& ground_measure::bound_coordsys() const {
    if (!coordsys) throw null_pointer_argument();
    return *coordsys;
}

void ground_measure::set_from_pixel(double pixel, ground_axis axis) {
    const heightfield_coordsys& cs = bound_coordsys();
    const double ground = cs.pixel_to_ground(pixel, axis);
    if (is_geographic(cs)) {
        // The ground value is in the system's own angular unit, but the formatter expects degrees.
        const double degrees = ground * as_dem(cs)->angular_unit_in_degrees();
        text = axis == ground_axis::x ? format_geomeasure(measurement::longitude(degrees))
                                      : format_geomeasure(measurement::latitude(degrees));
    } else {
        text = measurement::format_quantity(ground, cs.linear_unit());
    }
}

double ground_measure::to_pixel_position(ground_axis axis) const {
    const heightfield_coordsys& cs = bound_coordsys();
    // Taking the letter off changes the text, so it is done on a copy. On a system that is no DEM,
    // the letter is ignored, as parse drops it.
    ground_measure bare = *this;
    const double sign = as_dem(cs) ? compass_sign(bare.find_compass_indicator(), axis) : 1;

    double pixels = 0;
    // Each family is summed first, because its start may be subtracted only once, and not at all
    // if no such term was typed. With pixel 0 at 500000 m and a step of 30 m, "500300 m 3 px"
    // gives 10 + 3 = 13.
    std::optional<double> metres, degrees;
    for (const quantity& part : bare.parse()) {
        if (part.unit->is_length()) {
            metres = metres.value_or(0) + part.in_base_units();
        } else if (part.unit->is_angle()) {
            degrees = degrees.value_or(0) + in_degrees(part);
        } else {
            pixels += distance_in_pixels(part, cs, axis);
        }
    }
    if (metres) {
        const auto [start, step] = metre_ruler(cs, axis);
        pixels += (*metres - start) / usable(step);
    }
    if (degrees) {
        const auto [start, step] = degree_ruler(cs, axis);
        // The sign applies to the whole sum before the start is subtracted: "45° 30' S" is -45.5,
        // and with a start of -45 and a step of -0.01 that is pixel 50. Metres and pixels ignore
        // the letter.
        pixels += (sign * *degrees - start) / usable(step);
    }
    return checked(pixels);
}

int ground_measure::to_pixel_position_rounded(ground_axis axis) const {
    return round_to_int(to_pixel_position(axis));
}

void ground_measure::set_from_pixel_span(double pixels, ground_axis axis) {
    const heightfield_coordsys& cs = bound_coordsys();
    const double scale = is_geographic(cs) ? as_dem(cs)->angular_unit_in_degrees() : 1;
    text = measurement::format_quantity(cs.pixel_span_to_ground(pixels, axis) * scale, cs.linear_unit());
}

double ground_measure::to_pixel_span(ground_axis axis) const {
    return sum_in_pixels(*this, bound_coordsys(), axis);
}

int ground_measure::to_pixel_span_rounded(ground_axis axis) const {
    return round_to_int(to_pixel_span(axis));
}

int ground_measure::to_pixel_offset(ground_axis axis) const {
    const double spacing = bound_coordsys().spacing(axis);
    // The bracket is 1, -1 or 0 by the sign of the spacing: a span of 3 pixels becomes -3 when
    // spacing is negative.
    return round_to_int(to_pixel_span(axis) * ((spacing > 0) - (spacing < 0)));
}

double ground_measure::to_pixel_distance() const {
    return sum_in_pixels(*this, bound_coordsys(), std::nullopt);
}

int ground_measure::to_pixel_distance_rounded() const {
    return round_to_int(to_pixel_distance());
}

// Changes the text, so const callers work on a copy. A letter anywhere but at the first or last
// character throws.
char ground_measure::find_compass_indicator() {
    const std::size_t at = text.find_first_of(measurement::compass_letters);
    if (at == text.npos) return 0;
    if (at != 0 && at != text.size() - 1) throw text_error("compass indicator at bad location");
    const char letter = text[at];
    text.erase(at, 1);
    return letter;
}

quantity ground_measure::value_in_first_unit() const {
    ground_measure bare = *this;
    const char letter = bare.find_compass_indicator();
    // Throws on an empty text, so the subspan below can count on a first term. Later terms are
    // converted to its unit: "1 km 500 m" gives 1.5 km.
    quantity sum = bare.term(0);
    const auto terms = bare.parse();
    for (const quantity& part : std::span(terms).subspan(1)) {
        sum.value += measurement::convert(part.value, *part.unit, *sum.unit);
    }
    if (is_south_or_west(letter) && is_geographic(bound_coordsys())) sum.value = -sum.value;
    sum.value = checked(sum.value);
    return sum;
}

// Pixel rows run north-south, so y and height go with z.
void ground_point_measure::set_from_pixel_point(int_point pixel) {
    x.set_from_pixel(pixel.x, ground_axis::x);
    z.set_from_pixel(pixel.y, ground_axis::z);
}

void ground_point_measure::set_from_pixel_size(int_size pixels) {
    x.set_from_pixel_span(pixels.width, ground_axis::x);
    z.set_from_pixel_span(pixels.height, ground_axis::z);
}

// When both texts are bad, the user hears of the north-south one.

int_point ground_point_measure::to_pixel_position_point() const {
    const int row = z.to_pixel_position_rounded(ground_axis::z);
    return {x.to_pixel_position_rounded(ground_axis::x), row};
}

int_size ground_point_measure::to_pixel_size() const {
    const int rows = z.to_pixel_span_rounded(ground_axis::z);
    return {x.to_pixel_span_rounded(ground_axis::x), rows};
}

int_point ground_point_measure::to_pixel_offset_point() const {
    const int rows = z.to_pixel_offset(ground_axis::z);
    return {x.to_pixel_offset(ground_axis::x), rows};
}

}  // namespace mesaform
