// The map projections that we support, and the US State Plane zones that we offer.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

enum class projection {
    unknown = 0,
    albers_equal_area_conic = 1,
    geographic = 2,  // none: plain longitudes and latitudes
    lambert_azimuthal_equal_area = 3,
    lambert_conformal_conic = 4,
    new_zealand_map_grid = 5,
    oblique_stereographic = 6,
    polar_stereographic = 7,
    sinusoidal = 8,
    stereographic = 9,
    transverse_mercator = 10,
};

struct projection_info {
    projection type;
    const char* title;
    std::string_view wkt_name;
    std::string_view other_wkt_name;
};

// As the well-known text has it, such as "false_easting" and "500000".
struct projection_parameter {
    std::string name;
    std::string value;
};

const char* projection_title(projection type);
projection projection_from_wkt_name(std::string_view name);

// Some zones exist on only one of the two datums, or use a projection that we lack.
bool state_plane_zone_offered(int zone, bool nad83);

}  // namespace quorin
