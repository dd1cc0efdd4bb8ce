/*
 * Answers GDAL's questions about place from an optional coordinate system: the reference is taken
 * once at construction, the transform anew at each call, inside guard, so that no exception
 * crosses GDAL's frames.
 */
#include "images/gdal/copy_source.h"

#include <algorithm>

#include "georef/coordsys/heightfield_coordsys.h"

namespace quorin {

gdal_copy_source::gdal_copy_source(const heightfield_coordsys* ground, gdal_callbacks& callbacks)
    : callbacks_(callbacks), ground_(ground), system_(ground ? ground->wkt() : "") {}

CPLErr gdal_copy_source::GetGeoTransform(double* transform) {
    if (!ground_) return GDALDataset::GetGeoTransform(transform);
    return callbacks_.guard(
        [&] { std::ranges::copy(extents_center_to_corner(ground_->get_geotransform()), transform); });
}

}  // namespace quorin
