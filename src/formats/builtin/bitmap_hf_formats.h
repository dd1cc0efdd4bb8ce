// Windows BMP, GIF and PNG files whose pixels are elevation levels. GDAL's drivers read and write them; the levels
// are mere numbers, which the export maps the elevations onto and the import maps back onto a span of its choosing.
#pragma once

#include <vector>

#include "formats/gdal/gdal_hf_format.h"

namespace quorin {

// The bits of a pixel and the span of levels that elevations are mapped onto.
class bitmap_hf_write_params : public hf_write_params {
public:
    std::string description() const override;
    bool edit(hf_dataset* dataset) override;  // in dialogs/bitmap_hf_export_dialogs.cpp

    virtual std::vector<int> offered_depths() const = 0;

protected:
    bitmap_hf_write_params(int bits, double highest_level) {
        bits_per_sample = bits;
        span_high = highest_level;
    }

    // 24-bit PNG files always use all their levels, so their span would say nothing.
    virtual bool shows_span() const { return true; }
};

class BMP_hf_write_params final : public hf_params_kind<BMP_hf_write_params, bitmap_hf_write_params> {
public:
    BMP_hf_write_params() : hf_params_kind(24, 16777215) {}
    std::string_view type_name() const override { return "BMP_hf_write_params"; }
    std::vector<int> offered_depths() const override { return {8, 24}; }
};

class GIF_hf_write_params final : public hf_params_kind<GIF_hf_write_params, bitmap_hf_write_params> {
public:
    GIF_hf_write_params() : hf_params_kind(8, 255) {}
    std::string_view type_name() const override { return "GIF_hf_write_params"; }
    std::vector<int> offered_depths() const override { return {8}; }
};

class PNG_hf_write_params final : public hf_params_kind<PNG_hf_write_params, bitmap_hf_write_params> {
public:
    PNG_hf_write_params() : hf_params_kind(16, 65535) {}
    std::string_view type_name() const override { return "PNG_hf_write_params"; }
    std::vector<int> offered_depths() const override { return {8, 16, 24}; }

protected:
    bool shows_span() const override { return bits_per_sample < 24; }
};

class BMP_hf_format final : public GDAL_hf_format {
public:
    BMP_hf_format();
    std::unique_ptr<hf_write_params> new_write_params() const override;
    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
};

class GIF_hf_format final : public GDAL_hf_format {
public:
    GIF_hf_format();
    std::unique_ptr<hf_write_params> new_write_params() const override;
    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
};

class PNG_hf_format final : public GDAL_hf_format {
public:
    PNG_hf_format();
    std::unique_ptr<hf_write_params> new_write_params() const override;
    bool accepts_write_params(const persistable_blob* params) const override;
    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
};

}  // namespace quorin
