// The geodetic datums that we support, by their EPSG codes.
#pragma once

#include <span>
#include <string_view>

namespace quorin {

struct datum_info {
    int code;
    const char* name;
};

inline constexpr int wgs84_datum = 6326;

std::span<const datum_info> supported_datums();  // by code

// The supported datum that a well-known text means, by its EPSG code (0 when it gives none) or else by its name.
// 0 when there is none.
int identify_datum(int epsg_code, std::string_view wkt_name);

}  // namespace quorin
