// Shows a heightfield dataset to GDAL as a dataset to be read, for the drivers that can only copy one. Its blocks are
// rows, whose samples are mapped onto the target's user range and stored as the target's data type.
#pragma once

#include <span>
#include <vector>

#include "formats/gdal/gdal_dataset.h"
#include "formats/io/dataset_transfer.h"
#include "images/gdal/copy_source.h"

namespace quorin {

class hf_datasource_wrapper final : public gdal_copy_source {
public:
    hf_datasource_wrapper(hf_dataset& source, const GDAL_dataset& target, gdal_callbacks& callbacks);

private:
    class hf_band_wrapper;

    // The samples of row `y`, ready for any band.
    std::span<const double> row(int y);

    hf_dataset& source_;
    const GDAL_dataset& target_;
    GDALColorTable color_table_;
    sample_mapping mapping_;

    std::vector<double> strip_;
    int strip_top_ = 0;
    int strip_rows_ = 0;
};

}  // namespace quorin
