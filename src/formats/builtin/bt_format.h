// Binary Terrain, whose sample type the user picks, and Terragen terrains, always given 32-bit floats. GDAL's drivers
// read and write both; the elevations are real ones.
#pragma once

#include <gdal.h>

#include <cstdint>

#include "formats/gdal/gdal_hf_format.h"

namespace quorin {

// The bits per sample hold the byte size of the type, as the stored preferences have it.
class bt_write_params : public hf_params_kind<bt_write_params> {
public:
    bt_write_params() { bits_per_sample = 4; }

    std::int32_t data_type = GDT_Float32;  // a GDALDataType

    std::string_view type_name() const override { return "BT_write_params"; }
    std::string description() const override;
    void exchange_fields(payload_fields& fields) override;
    bool edit(hf_dataset* dataset) override;  // in dialogs/bt_export_dialog.cpp
};

class bt_format final : public GDAL_hf_format {
public:
    bt_format();

    std::unique_ptr<hf_write_params> new_write_params() const override { return std::make_unique<bt_write_params>(); }
    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
};

class terragen_hf_format final : public GDAL_hf_format {
public:
    terragen_hf_format();

    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
    void check_output(const hf_dataset& output) const override;
};

}  // namespace quorin
