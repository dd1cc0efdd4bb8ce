/*
 * Condenses a spatial reference into a plain definition: its text, datum, units, projection,
 * parameters, zone and a rough tree size. Geographic references take the degree as their unit, and
 * projected ones a linear unit matched to our own table. The text and the angular unit are what
 * geographic_transform later builds from.
 */
#include "georef/geodesy/srs_definition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "georef/geodesy/datums.h"
#include "georef/geodesy/spatial_reference.h"

namespace quorin {
namespace {

// OGR returns null for a name or attribute that is absent, and a string_view must not be built
// from null.
std::string_view or_empty(const char* text) {
    return text ? text : "";
}

int datum_code_of(const spatial_reference& srs) {
    const bool by_epsg = equals_nocase(or_empty(srs.GetAuthorityName("DATUM")), "EPSG");
    // A code from another authority counts as 0, which leaves identify_datum to go by the name.
    const int code = by_epsg ? parse_int(or_empty(srs.GetAuthorityCode("DATUM"))) : 0;
    return identify_datum(code, or_empty(srs.GetAttrValue("DATUM")));
}

int utm_zone_of(const spatial_reference& srs) {
    int is_north = 0;
    const int zone = srs.GetUTMZone(&is_north);
    // OGR gives zone 0 for a reference that is not UTM, and 0 stays 0 under the minus sign.
    return is_north ? zone : -zone;
}

const measurement::unit& linear_unit_of(const spatial_reference& srs) {
    using measurement::find_unit;
    const char* name = nullptr;
    const double factor = srs.GetLinearUnits(&name);
    // The two feet differ by about two parts in a million, so their names are tried first; a text
    // that rounds the factor could miss the narrow tolerance below.
    if (equals_nocase(or_empty(name), "Foot (International)")) return find_unit("ft");
    if (equals_nocase(or_empty(name), "U.S. Foot")) return find_unit("sft");
    for (const std::string_view label : measurement::ground_unit_labels()) {
        const measurement::unit& unit = find_unit(label);
        // The tolerance is relative above one metre and absolute below: 1e-9 for a factor of 1000,
        // but 1e-12 for 0.3048.
        if (std::abs(factor - unit.factor) < 1e-12 * std::max(unit.factor, 1.0)) return unit;
    }
    // The pixel stands for a length that matches none of the ground units.
    return measurement::pixel();
}

double angular_unit_of(const spatial_reference& srs) {
    // OGR gives radians per unit, so 0.015707963 comes out as 0.9 degrees.
    const double degrees = srs.GetAngularUnits() * 180 / std::numbers::pi;
    return std::abs(degrees - 1) < 1e-8 ? 1 : degrees;  // texts give the degree to only so many digits
}

std::size_t tree_size_of(const OGR_SRSNode& node) {
    constexpr std::size_t node_overhead = 16;
    // An estimate that adds a flat amount per node to its text: a childless node reading "Meter"
    // counts 5 + 16 = 21.
    std::size_t size = or_empty(node.GetValue()).size() + node_overhead;
    for (int i = 0; i < node.GetChildCount(); ++i) size += tree_size_of(*node.GetChild(i));
    return size;
}

}  // namespace

std::shared_ptr<const srs_definition> describe(const spatial_reference& srs) {
    auto definition = std::make_shared<srs_definition>();
    definition->wkt = srs.wkt();
    // An empty reference yields a definition whose other fields keep their defaults, not a null
    // pointer.
    if (definition->wkt.empty() || !srs.GetRoot()) return definition;

    definition->datum_code = datum_code_of(srs);
    definition->angular_unit_in_degrees = angular_unit_of(srs);
    if (srs.IsGeographic()) {
        definition->projection_type = projection::geographic;
        definition->unit = &measurement::degree();
    } else if (const char* name = srs.GetAttrValue("PROJECTION")) {
        definition->projection_name = name;
        // A projection that we lack becomes unknown here, but its name and parameters are still
        // recorded.
        definition->projection_type = projection_from_wkt_name(name);
        definition->parameters = srs.parameters();
        definition->utm_zone = utm_zone_of(srs);
        definition->unit = &linear_unit_of(srs);
    }
    definition->tree_size = tree_size_of(*srs.GetRoot());
    return definition;
}

}  // namespace quorin
