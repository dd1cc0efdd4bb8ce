/*
 * Holds the checked and archived side of an elevation mapping, and combines two mappings into one
 * factor and offset, so that raw values convert without passing through real elevations one by
 * one.
 */
#include "georef/coordsys/elevation_coordsys.h"

#include "foundation/errors/exceptions.h"

namespace quorin {

raw_range elevation_coordsys::get_raw_range() const {
    if (!raw_range_source) throw null_pointer_argument();
    return raw_range_source();
}

void elevation_coordsys::copy_from(const elevation_coordsys& other) {
    scale_ = other.scale_;
    base_ = other.base_;
    unit_ = other.unit_;
}

bool elevation_coordsys::equals(const elevation_coordsys& other) const {
    // Units are compared by value, not by address; scale and base must match exactly.
    return *unit_ == *other.unit_ && scale_ == other.scale_ && base_ == other.base_;
}

property_value elevation_coordsys::get_property(std::string_view name) const {
    return unit_property(*unit_, name);
}

void elevation_coordsys::archive(const archiver& ar) {
    ar.exchange("scale", scale_);
    ar.exchange("base", base_);
    ar.exchange("datum", datum);
    ar.exchange_bool("local", local);
    exchange_unit(ar, unit_);
}

elevation_conversion elevation_coordsys_conversion(const elevation_coordsys& from, const elevation_coordsys& to) {
    if (!from.units().is_length() || !to.units().is_length()) return {};
    if (to.scale() == 0) throw text_error("elevation scale is zero");
    // Solves to.scale × result + to.base = real elevation. In one unit, from scale 2 and base 10
    // to scale 4 and base 2, the factor is 0.5 and the offset 2: raw 3 means 16 and becomes 3.5.
    return {.factor = convert(from.scale(), from.units(), to.units()) / to.scale(),
            .offset = (convert(from.base(), from.units(), to.units()) - to.base()) / to.scale()};
}

property_value unit_property(const measurement::unit& unit, std::string_view name) {
    if (name == "units") return unit.abbreviation;
    if (name == "units_singular") return unit.singular;
    if (name == "units_plural") return unit.plural;
    throw invalid_argument();
}

}  // namespace quorin
