// OGR's spatial reference as we use it: GDAL is started, and longitude or easting comes first.
//
// This header brings in GDAL's. Include it from source files only.
#pragma once

#include <ogr_spatialref.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "georef/geodesy/projections.h"

namespace quorin {

class spatial_reference : public OGRSpatialReference {
public:
    spatial_reference();
    explicit spatial_reference(std::string_view text);  // empty when the text is no well-known text

    std::string wkt() const;

    void make_horizontal();  // drops a vertical system or a third axis

    // Longitudes and latitudes on that datum. False, and empty, when OGR does not know it.
    bool set_geographic(int datum_code);

    void set_default_projection(projection type);
    void set_utm_zone(int zone);  // negative in the south
    void set_state_plane(int zone, bool nad83, const char* units_name, double units_factor);

    std::vector<projection_parameter> parameters() const;
    bool set_parameters(std::span<const std::string> values);  // after a failure the reference is of no use
};

}  // namespace quorin
