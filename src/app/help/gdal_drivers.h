// Help > Diagnostics > List GDAL Drivers: the raster drivers that stay registered, with what each can write.
#pragma once

#include <string>
#include <vector>

namespace quorin {
class command_table;
}

namespace mesaform {

struct gdal_driver_row {
    std::string name;       // "GTiff (GeoTIFF)": the short name and the long one
    std::string extension;  // empty when the driver names none
    std::string copy;       // "Yes" when it writes by copying a whole dataset, else empty
    std::string create;     // "Yes" when it writes by direct creation, else empty
};

// One row for each driver that GDAL holds now, in its order.
std::vector<gdal_driver_row> registered_gdal_drivers();

void add_gdal_driver_commands(quorin::command_table& table);

}  // namespace mesaform
