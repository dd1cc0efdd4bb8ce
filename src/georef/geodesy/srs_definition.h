// A spatial reference as plain data, which systems and threads can share. As constructed, it is the empty reference.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "georef/geodesy/projections.h"
#include "georef/units/unit.h"

namespace quorin {

class spatial_reference;

struct srs_definition {
    std::string wkt;

    // What the text says
    int datum_code = 0;
    std::string projection_name = "Geographic";
    projection projection_type = projection::unknown;
    std::vector<projection_parameter> parameters;
    int utm_zone = 0;
    const measurement::unit* unit = &measurement::meter();
    double angular_unit_in_degrees = 1;
    std::size_t tree_size = 0;  // roughly the bytes that OGR needs for it
};

std::shared_ptr<const srs_definition> describe(const spatial_reference& srs);

}  // namespace quorin
