// An elevation as the user types it, and the raw elevation that it stands for.
#pragma once

#include <string>
#include <utility>

#include "georef/measures/measurement_string.h"

namespace quorin {
class elevation_coordsys;
}

namespace mesaform {

class elev_measure : public quorin::measurement::string {
public:
    const quorin::elevation_coordsys* mapping = nullptr;  // set it before any conversion

    elev_measure() = default;
    explicit elev_measure(std::string typed, const quorin::elevation_coordsys* bound_to = nullptr)
        : string(std::move(typed)), mapping(bound_to) {}

    void set_from_raw(float raw);
    void set_from_raw_span(float raw_difference);

    // Bare numbers and "px" are raw already; a percentage is one of the mapping's raw range. Both throw text_error
    // "elevation scale is zero", or "Unknown unit type" for an angle.
    double to_raw() const;
    double to_raw_span() const;
    bool is_valid() const;  // whether they would not throw

    // What string::check_text refuses, and also pixels or metres that no float holds: heightfields store floats, so
    // the elevation could never be kept.
    static void check_text(const std::string& typed);

    // These compare the elevations that a heightfield would store, not the texts.
    bool operator==(const elev_measure& other) const { return as_stored() == other.as_stored(); }
    bool operator<(const elev_measure& other) const { return as_stored() < other.as_stored(); }
    bool operator>(const elev_measure& other) const { return other < *this; }

    std::size_t memory_usage() const override;

private:
    const quorin::elevation_coordsys& bound_mapping() const;
    float as_stored() const { return static_cast<float>(to_raw()); }
};

}  // namespace mesaform
