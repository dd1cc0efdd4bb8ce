/*
 * Creates the dataset for a GDAL format, which must outlive it because the dataset keeps a
 * reference.
 */
#include "images/gdal/gdal_image_format.h"

#include "images/gdal/gdal_image_dataset.h"

namespace quorin {

std::unique_ptr<image_dataset> GDAL_image_format::new_dataset() const {
    return std::make_unique<GDAL_image_dataset>(*this);
}

}  // namespace quorin
