/*
 * Turns typed elevations into raw heightfield values and back through the bound mapping. Both
 * conversions walk the parsed terms: pixels are added as they are, percentages are taken from the
 * raw range, and lengths go through metres. They differ in their zero: to_raw allows for the
 * elevation at raw 0 and the low end of the range, while to_raw_span ignores both.
 */
#include "georef/measures/elev_measure.h"

#include <cmath>
#include <optional>

#include "foundation/errors/exceptions.h"
#include "georef/coordsys/elevation_coordsys.h"

namespace mesaform {

using namespace quorin;
using measurement::quantity;

namespace {

double raw_to_metres(const elevation_coordsys& mapping, double raw) {
    return mapping.to_real(raw) * mapping.units().factor;
}

// Subtracting the elevation at raw 0 cancels any offset: if raw 0 is 500 m and raw 1 is 500.1 m,
// the step is 0.1. This presumes a linear mapping.
double metres_per_raw_unit(const elevation_coordsys& mapping) {
    const double step = raw_to_metres(mapping, 1) - raw_to_metres(mapping, 0);
    if (step == 0) throw text_error("elevation scale is zero");
    return step;
}

double length_in_metres(const quantity& part) {
    if (!part.unit->is_length()) throw text_error("Unknown unit type");
    return part.in_base_units();
}

// Heightfields store floats, so a larger elevation would reach them as infinity.
double checked(double raw) {
    if (!std::isfinite(static_cast<float>(raw))) throw general_error("text does not resolve to a number");
    return raw;
}

}  // namespace

void elev_measure::check_text(const std::string& typed) {
    string::check_text(typed);
    // Pixels are raw already, and lengths are checked in metres; a percentage depends on the heightfield's range.
    double raw = 0;
    double metres = 0;
    for (const quantity& part : string(typed).parse()) {
        if (part.is_in_pixels()) raw += part.value;
        if (part.unit->is_length()) metres += part.in_base_units();
    }
    checked(raw);
    checked(metres);
}

const elevation_coordsys& elev_measure::bound_mapping() const {
    if (!mapping) throw null_pointer_argument();
    return *mapping;
}

void elev_measure::set_from_raw(float raw) {
    text = measurement::format_quantity(bound_mapping().to_real(raw), bound_mapping().units());
}

void elev_measure::set_from_raw_span(float raw_difference) {
    text = measurement::format_quantity(bound_mapping().to_real_span(raw_difference), bound_mapping().units());
}

double elev_measure::to_raw() const {
    // Computed before any term is read, so a zero scale throws even for a text in pixels only.
    const double step = metres_per_raw_unit(bound_mapping());
    double raw = 0;
    // Empty means that no length was typed, which differs from 0 m. With raw 0 at 500 m and a step
    // of 0.1, "510 m" gives 100, but "5 px" must stay 5 without the offset.
    std::optional<double> metres;
    for (const quantity& part : parse()) {
        if (part.is_in_pixels()) {
            raw += part.value;
        } else if (part.is_percentage()) {
            const auto [low, high] = mapping->get_raw_range();
            // In a raw range of -100 to 300, 25% is the position 0; as a span it is 100.
            raw += low + (high - low) * (part.value / 100);
        } else {
            metres = metres.value_or(0) + length_in_metres(part);
        }
    }
    if (metres) raw += (*metres - raw_to_metres(*mapping, 0)) / step;
    return checked(raw);
}

double elev_measure::to_raw_span() const {
    const double step = metres_per_raw_unit(bound_mapping());
    double raw = 0;
    for (const quantity& part : parse()) {
        if (part.is_in_pixels()) {
            raw += part.value;
        } else if (part.is_percentage()) {
            const auto [low, high] = mapping->get_raw_range();
            raw += part.value * (high - low) / 100;
        } else {
            raw += length_in_metres(part) / step;
        }
    }
    return checked(raw);
}

// A missing mapping also counts as invalid, because its exception is caught here too.
bool elev_measure::is_valid() const {
    try {
        to_raw();
        return true;
    } catch (...) {
        return false;
    }
}

std::size_t elev_measure::memory_usage() const {
    constexpr std::size_t own_part = 28;
    return string::memory_usage() + own_part;
}

}  // namespace mesaform
