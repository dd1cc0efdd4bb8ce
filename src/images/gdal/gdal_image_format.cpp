#include "images/gdal/gdal_image_format.h"

#include <cpl_conv.h>

#include "images/gdal/gdal_image_dataset.h"

namespace quorin {

std::vector<pathspec> GDAL_image_format::side_files(const pathspec& path) const {
    std::vector<std::string> names{path.str() + ".aux.xml"};
    if (driver.wants_world_file) names.emplace_back(CPLResetExtension(path.c_str(), "wld"));
    std::erase_if(names, [](const std::string& name) { return name.size() > pathspec::max_length; });
    return {names.begin(), names.end()};
}

std::unique_ptr<image_dataset> GDAL_image_format::new_dataset() const {
    return std::make_unique<GDAL_image_dataset>(*this);
}

}  // namespace quorin
