// The base of the datasets that we show GDAL for the drivers that can only write by copying one: the bands are the
// subclass's, and the place on the ground, if any, comes from a coordinate system.
#pragma once

#include <gdal_priv.h>

#include "georef/geodesy/spatial_reference.h"
#include "images/gdal/gdal_files.h"

namespace quorin {

class heightfield_coordsys;

class gdal_copy_source : public GDALDataset {
public:
    const OGRSpatialReference* GetSpatialRef() const override { return system_.IsEmpty() ? nullptr : &system_; }
    CPLErr GetGeoTransform(double* transform) override;

protected:
    // `ground` is null where the data lie nowhere in particular; else it must outlive the dataset.
    gdal_copy_source(const heightfield_coordsys* ground, gdal_callbacks& callbacks);

    gdal_callbacks& callbacks_;

private:
    const heightfield_coordsys* ground_;
    spatial_reference system_;
};

}  // namespace quorin
