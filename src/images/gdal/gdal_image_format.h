// An image format that one of GDAL's drivers reads, and perhaps writes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/color/pixel_layout.h"
#include "georef/gdal_setup.h"
#include "images/io/image_format.h"

namespace quorin {

struct gdal_driver_info {
    const char* name = "";             // GDAL's short one
    const char* inner_name = nullptr;  // of another driver, to which this one hands its pixels
    bool written_whole = false;        // by copying a dataset, rather than row by row
    bool wants_world_file = true;
    bool takes_color_table = true;
};

// The bands of a file that is about to be written, and the driver's creation options.
struct gdal_creation {
    int color_bands = 3;
    bool alpha_band = false;
    bool word_samples = false;  // else bytes
    std::map<std::string, std::string> options;
};

class GDAL_image_format : public image_format {
public:
    GDAL_image_format(image_format_info info, gdal_driver_info driver_info)
        : image_format(std::move(info)), driver(driver_info) {
        use_gdal_driver(driver.name);
    }

    const char* driver_name() const { return driver.name; }

    virtual gdal_creation creation_setup(const image_write_params&, pixel_layout, bool /*with_alpha*/) const {
        return {};
    }

    const gdal_driver_info driver;

protected:
    std::unique_ptr<image_dataset> new_dataset() const override;
};

using image_format_list = std::vector<std::unique_ptr<image_format>>;

image_format_list read_only_gdal_formats();
image_format_list writable_gdal_formats();

}  // namespace quorin
