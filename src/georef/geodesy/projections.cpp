/*
 * Holds the table of supported projections and the lists of State Plane zones to leave out, with
 * lookups over them. Titles are found by type, and types by either of two well-known-text names.
 */
#include "georef/geodesy/projections.h"

#include <algorithm>

namespace quorin {
namespace {

using enum projection;

// A row may leave out its last names, which are then empty views; the unknown type has no row.
constexpr projection_info projections[] = {
    {albers_equal_area_conic, "Albers Equal Area Conic", "Albers_Conic_Equal_Area"},
    {geographic, "Geographic"},
    {lambert_azimuthal_equal_area, "Lambert Azimuthal Equal-Area", "Lambert_Azimuthal_Equal_Area"},
    {lambert_conformal_conic, "Lambert Conformal Conic", "Lambert_Conformal_Conic_2SP"},
    {new_zealand_map_grid, "New Zealand Map Grid", "New_Zealand_Map_Grid"},
    {oblique_stereographic, "Oblique Stereographic", "Oblique_Stereographic", "Double_Stereographic"},
    {polar_stereographic, "Polar Stereographic", "Polar_Stereographic"},
    {sinusoidal, "Sinusoidal", "Sinusoidal"},
    {stereographic, "Stereographic", "Stereographic"},
    {transverse_mercator, "Transverse Mercator", "Transverse_Mercator", "Gauss_Kruger"},
};

// These are exclusions, so a zone in neither list is offered on both datums. 5001 is in both and
// never offered, while 407 is refused on NAD83 alone.
constexpr int zones_not_on_nad27[] = {5001, 5200, 5300, 3900, 5400, 2500, 2600};
constexpr int zones_not_on_nad83[] = {5001, 5300, 407, 5400, 2102, 2101, 2103, 2502, 2503, 2602, 3902, 5202};

}  // namespace

const char* projection_title(projection type) {
    const auto found = std::ranges::find(projections, type, &projection_info::type);
    return found != std::end(projections) ? found->title : "Unknown";
}

projection projection_from_wkt_name(std::string_view name) {
    // Without this an empty name would equal the empty second name of the first row and come back
    // as Albers.
    if (name.empty()) return unknown;
    for (const projection_info& info : projections) {
        // The match is exact, letter case included.
        if (name == info.wkt_name || name == info.other_wkt_name) return info.type;
    }
    return unknown;
}

bool state_plane_zone_offered(int zone, bool nad83) {
    return (nad83 ? std::ranges::count(zones_not_on_nad83, zone) : std::ranges::count(zones_not_on_nad27, zone)) == 0;
}

}  // namespace quorin
