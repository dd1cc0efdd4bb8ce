// Every image format that the program has. The registry puts them in order.
#include "images/codecs/codecs.h"
#include "images/gdal/gdal_image_format.h"
#include "images/io/image_formats.h"

namespace quorin {

void image_formats::register_all() {
    add(qi_image_format());
    add(MVS_image_format());
    add(TGA_image_format());
    add(OpenEXR_image_format());
    add(radiance_image_format());
    for (auto& format : writable_gdal_formats()) add(std::move(format));
    for (auto& format : read_only_gdal_formats()) add(std::move(format));
}

}  // namespace quorin
