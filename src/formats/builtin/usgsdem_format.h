// The United States Geological Survey's DEM and the Canadian Digital Elevation Data 50K product. One GDAL driver reads
// both and writes them, only by copying a whole dataset; Canadian data is that driver with a few more options. The
// samples are whole steps of the z resolution, in metres.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/gdal/gdal_hf_format.h"

namespace quorin {

class usgsdem_write_params : public hf_params_kind<usgsdem_write_params> {
public:
    // Bytes that each text has in the stored record.
    static constexpr std::size_t producer_bytes = 64;
    static constexpr std::size_t origin_code_bytes = 8;
    static constexpr std::size_t template_bytes = 256;

    static constexpr std::array<std::string_view, 7> process_codes = {"1 - Autocorrelation resample bilinear",
                                                                      "2 - Manual profile gridem",
                                                                      "3 - DLG/hypsography CTOG",
                                                                      "4 - Interp from photogrammetric",
                                                                      "5 - DLG/hypsography linetrace",
                                                                      "6 - DLG/hypsography CPS-3",
                                                                      "7 - Electronic imaging"};

    static constexpr float lowest_z_resolution = 0.01F;
    static constexpr float highest_z_resolution = 100;

    std::string producer;
    std::string origin_code;
    std::int32_t process_code = 6;  // an index of process_codes
    std::string template_path;
    float z_resolution = 1.0F;
    bool uses_template = false;

    std::string_view type_name() const override { return "USGSDEM_write_params"; }
    std::string description() const override;
    bool is_valid() const override;
    void exchange_fields(payload_fields& fields) override;
    bool edit(hf_dataset* dataset) override;  // in dialogs/usgsdem_export_dialog.cpp

    // The driver's creation options, added to `options`.
    virtual void add_creation_options(std::map<std::string, std::string>& options) const;
    // What the driver writes into its header as the vertical resolution, and so the step of every sample.
    double written_z_resolution() const;

    // Cuts the texts to what the stored record holds.
    virtual void limit_texts();
};

class cded50k_write_params : public hf_params_kind<cded50k_write_params, usgsdem_write_params> {
public:
    static constexpr std::size_t corner_bytes = 32;

    struct resampling_method {
        std::string_view name;
        const char* option;  // of the driver
    };
    static constexpr std::array<resampling_method, 4> resampling_methods = {{{"Nearest neighbour", "Nearest"},
                                                                             {"Bilinear", "Bilinear"},
                                                                             {"Bicubic", "Cubic"},
                                                                             {"Cubic spline", "CubicSpline"}}};

    // The north-west corner of the map sheet, as the driver reads them: "123w", "46n".
    std::string longitude;
    std::string latitude;
    std::int32_t resampling = 2;  // an index of resampling_methods

    std::string_view type_name() const override { return "CDED50K_write_params"; }
    std::string description() const override;
    bool is_valid() const override;
    void exchange_fields(payload_fields& fields) override;
    bool edit(hf_dataset* dataset) override;  // in dialogs/cded50k_export_dialog.cpp
    void add_creation_options(std::map<std::string, std::string>& options) const override;
    void limit_texts() override;
};

class usgsdem_format : public GDAL_hf_format {
public:
    usgsdem_format();

    std::unique_ptr<hf_write_params> new_write_params() const override {
        return std::make_unique<usgsdem_write_params>();
    }
    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
    // The driver takes any other projection for longitudes and latitudes.
    void check_output(const hf_dataset& output) const override;

protected:
    explicit usgsdem_format(hf_format_info info);
};

// The driver resamples the source onto the map sheet's own geographic grid, so any projection will do; without one,
// it would write a sheet of voids.
class cded50k_format final : public usgsdem_format {
public:
    cded50k_format();

    std::unique_ptr<hf_write_params> new_write_params() const override {
        return std::make_unique<cded50k_write_params>();
    }
    void check_output(const hf_dataset& output) const override;
};

}  // namespace quorin
