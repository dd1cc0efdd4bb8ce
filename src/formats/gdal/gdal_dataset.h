// A heightfield file that is read or written through its format's GDAL driver. This header brings in GDAL's.
//
// Reading follows the file's own blocks, and tiles carry floats whatever the file stores. A file of one or two bands
// gives band 1; one of three or more packs bands 1 to 3 as bytes into one 24-bit level. Writing goes block by block
// into a file that the driver creates, or, for the drivers that can only copy, in one step from a view of the source.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "formats/gdal/gdal_hf_format.h"
#include "formats/io/hf_dataset.h"
#include "foundation/files/safe_save.h"
#include "foundation/memory/tracked_array.h"
#include "images/gdal/gdal_files.h"

namespace quorin {

class GDAL_dataset final : public hf_dataset {
public:
    static constexpr int most_bands = 3;
    static constexpr std::size_t block_cache_limit = 15 * 1024 * 1024 - 1;  // bytes of each band
    static constexpr std::size_t largest_stored_overview = 1024 * 1024;     // samples

    explicit GDAL_dataset(const GDAL_hf_format& own_format);
    ~GDAL_dataset() override;

    bool alpha = false;  // the output has an alpha band

    // Reading
    void read_info() override;
    void set_next_tile_extent(hf_tile& tile) override;
    void fetch_tile(hf_tile& tile) override;
    bool read_overview(heightfield& target, float_range& span, progress_reporter* progress) override;
    std::string stored_type_name() const override;  // that of the first band read

    // Writing
    void write_info() override;
    void write_next_tile(hf_tile& tile) override;
    void commit(hf_dataset& source, progress_reporter* progress) override;

    // What write_info and commit decided.
    bool converts_to_metres() const { return metres_per_unit_ != 1; }
    const gdal_output_layout& output_layout() const { return layout_; }
    std::string elevation_unit_label() const;  // of the samples written
    value_range written_user_range() const;    // in that unit

    // Multiplies what is not void by the metres per unit; the second also rounds for an integer type.
    void scale_to_metres(std::span<double> samples) const;
    void prepare_samples(std::span<double> samples) const;

    // How a sample of the copy path becomes a level of the data type, limited to its range.
    static double stored_level(double value, GDALDataType type);

protected:
    void open_for_reading() override;
    void close_after_reading() override;
    void open_for_writing() override {}
    void close_after_writing() override;

private:
    struct cached_block {
        tracked_array<std::uint8_t> bytes;
        int_rect rect;
    };

    // The blocks that cover the window, left to right and then down.
    struct block_walk {
        int_size block;
        int first_column = 0;
        int end_column = 0;
        int first_row = 0;
        int end_row = 0;
        int column = 0;
        int row = 0;
        int_size group{1, 1};  // the blocks in one tile, across and down

        void start(const int_rect& window, int_size block_size);
        void advance();
        int_rect current() const;
    };

    void read_georeference();
    void read_elevation_mapping();
    const std::uint8_t* fetch_block(int band, const int_rect& rect);
    void plan_output(bool by_copy);
    // Where the driver writes: beside the old file, unless the driver keeps that until the new one is whole itself.
    pathspec output_path();
    void set_up_walk(GDALRasterBand& band);
    void write_blocks(hf_tile& tile);
    void close_file();

    const GDAL_hf_format& gdal_format_;
    std::optional<safe_save> replacing_;  // the old file and its side files, until the new set is whole
    gdal_file file_;
    std::array<GDALRasterBand*, most_bands> bands_{};
    int band_count_ = 0;  // that are read, or written
    GDALDataType data_type_ = GDT_Unknown;
    std::size_t bytes_per_sample_ = 0;
    block_walk walk_;
    std::array<std::deque<cached_block>, most_bands> block_cache_;
    std::array<tracked_array<std::uint8_t>, most_bands> scratch_;

    // Writing
    gdal_output_layout layout_;
    bool write_real_ = false;
    double metres_per_unit_ = 1;
    bool integer_output_ = false;
};

}  // namespace quorin
