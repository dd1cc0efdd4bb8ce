// Targa files whose pixels are elevation levels: 8-bit indices or greys, 15-bit words, or 24 bits of one level, run-
// length coded or not, top-down or bottom-up. The levels are mere numbers; the import maps them onto elevations.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/io/hf_dataset.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/safe_save.h"
#include "images/codecs/run_length_rows.h"

namespace quorin {

// The span is that of the levels; a 15-bit file keeps 32768 of them.
class TGA_hf_write_params : public hf_params_kind<TGA_hf_write_params> {
public:
    TGA_hf_write_params();

    bool compressed = false;
    bool bottom_up = false;

    std::string_view type_name() const override { return "TGA_hf_write_params"; }
    std::string description() const override;
    bool is_valid() const override;
    void exchange_fields(payload_fields& fields) override;
    bool edit(hf_dataset* dataset) override;  // in dialogs/tga_hf_export_dialog.cpp
};

class TGA_hf_format : public hf_format {
public:
    TGA_hf_format();

    std::unique_ptr<hf_write_params> new_write_params() const override;
    bool accepts_write_params(const persistable_blob* params) const override;

protected:
    std::unique_ptr<hf_dataset> new_dataset() const override;
};

class TGA_hf_dataset : public hf_dataset {
public:
    // Refuses what no Targa file of levels can be, with general_error or bad_fileitem.
    void read_info() override;
    void fetch_tile(hf_tile& tile) override;

    // The file's own order of rows, reading and writing alike.
    void set_next_tile_extent(hf_tile& tile) override;

    void write_info() override;
    void write_next_tile(hf_tile& tile) override;

protected:
    void open_for_reading() override { file_.open(path, "rb"); }
    void close_after_reading() override { file_.close(); }
    void open_for_writing() override;
    void close_after_writing() override;

private:
    std::size_t pixel_size() const { return depth_ / 8; }
    int file_row(int y) const { return top_down_ ? y : breadth - 1 - y; }
    std::span<const std::uint8_t> stored_pixels(int y, int left, int right);
    std::uint32_t level_of(double sample) const;
    void write_row(std::span<const std::uint32_t> levels);

    diskfile file_;
    std::optional<safe_save> replacing_;  // the old file, until the new one is whole
    int depth_ = 0;                       // of a stored pixel: 8, 16, 24 or 32
    bool top_down_ = true;
    bool compressed_ = false;
    std::int64_t data_offset_ = 0;
    std::optional<run_length_rows> coded_rows_;
    std::vector<std::uint8_t> pixels_;  // of one row segment
    std::vector<std::uint32_t> levels_;
    double span_low_ = 0;  // of the levels written
    double span_high_ = 0;
    std::uint32_t highest_level_ = 0;  // that the parameters' depth can hold
};

}  // namespace quorin
