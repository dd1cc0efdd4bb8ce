// A heightfield format that one of GDAL's drivers reads, and perhaps writes.
#pragma once

#include <gdal.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "formats/io/hf_format.h"
#include "foundation/tags/typed_value.h"

namespace quorin {

// Throw general_error "can't describe GDAL type" and "can't map GDAL type to scalartype" for types that we do not use.
std::string_view gdal_type_name(GDALDataType type);
value_type value_type_of(GDALDataType type);

// A read-only format of elevations in real units, with a coordinate system, and voids unless told otherwise.
hf_format_info elevation_format(data_format_id id, const char* name, const char* description, const char* patterns,
                                const char* extension, bool voids = true);

// The bands of a file that is about to be written, and the driver's creation options.
struct gdal_output_layout {
    GDALDataType data_type = GDT_Float32;
    int band_count = 1;
    std::map<std::string, std::string> options;
    // A driver that is told its vertical resolution but stores the samples as they come is given them in its steps.
    double sample_step = 1;
    double most_steps = std::numeric_limits<double>::infinity();  // of a sample that is not void, either way
    // A driver that replaces a file of that name only once the new one is whole keeps the old one until then.
    bool replaces_old_file = false;
};

class GDAL_hf_format : public hf_format {
public:
    // A driver that can only copy a whole dataset needs `written_by_copy`.
    GDAL_hf_format(hf_format_info info, const char* driver, bool written_by_copy = false);

    hf_format_kind kind() const override { return hf_format_kind::gdal; }

    // GDAL's short name for it.
    const char* driver_name() const { return driver_; }
    bool writes_by_copy() const { return written_by_copy_; }

    // Sets the data type and the band count, and may add creation options. The base leaves all as it is.
    virtual void choose_output_layout(const hf_write_params* /*params*/, bool /*alpha*/,
                                      gdal_output_layout& /*layout*/) const {}

    // Throws where the driver would write the output wrongly, before anything is written. The base takes all.
    virtual void check_output(const hf_dataset& /*output*/) const {}

    // Some drivers only warn where they have not written what they were given.
    virtual bool warning_is_failure(std::string_view /*message*/) const { return false; }

protected:
    std::unique_ptr<hf_dataset> new_dataset() const override;

private:
    const char* driver_;
    bool written_by_copy_;
};

}  // namespace quorin
