// Shows a provider's picture to GDAL as a dataset to be read, for the drivers that can only write by copying one.
#pragma once

#include <span>
#include <vector>

#include "foundation/color/color.h"
#include "images/gdal/copy_source.h"
#include "images/gdal/gdal_image_format.h"

namespace quorin {

class bitmap_provider;
class heightfield_coordsys;

// The image's palette, all opaque.
GDALColorTable color_table_of(const image_dataset& image);

// The image's coordinate system, if that says where on the ground it lies.
const heightfield_coordsys* ground_system_of(const image_dataset& image);

class datasource_wrapper final : public gdal_copy_source {
public:
    // The colour bands follow the image's layout. Throws enum_error for one that a provider can't deliver.
    datasource_wrapper(bitmap_provider& picture, const image_dataset& image, const gdal_creation& creation,
                       bool offer_color_table, gdal_callbacks& callbacks);

private:
    class band_wrapper;

    std::span<const packed_color> colors_of_row(int y);

    bitmap_provider& picture_;
    GDALColorTable color_table_;

    // Red, green and blue are asked for one after the other, and share this.
    std::vector<packed_color> colors_;
    int colors_row_ = -1;
};

}  // namespace quorin
