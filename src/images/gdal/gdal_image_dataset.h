// One image file that is read or written through its format's GDAL driver.
//
// Reading goes by the file's blocks. Writing goes row by row, or in one copy for the drivers that know no other way.
#pragma once

#include <optional>

#include "foundation/files/safe_save.h"
#include "images/gdal/band_reader.h"
#include "images/gdal/gdal_files.h"
#include "images/gdal/gdal_image_format.h"
#include "images/io/image_dataset.h"

namespace quorin {

class GDAL_image_dataset final : public image_dataset {
public:
    explicit GDAL_image_dataset(const GDAL_image_format& own_format);

    void read_info() override;
    void set_next_tile_extent(image_tile& tile) override;
    void fetch_tile(image_tile& tile) override;

    void write_info() override;
    void commit(bitmap_provider& picture, progress_reporter* progress) override;

protected:
    void open_for_reading() override;
    void close_after_reading() override;
    void open_for_writing() override {}
    void close_after_writing() override;
    void store_tile(const image_tile& tile) override;

private:
    void read_georeference();
    int_rect block_from(int_point corner) const;
    gdal_creation plan_creation() const;
    void write_row(int x, int y, int count, void* pixels);

    const GDAL_image_format& gdal_format_;
    std::optional<safe_save> replacing_;  // the old file and its side files, until the new set is whole
    gdal_file file_;
    std::optional<band_reader> reader_;  // once the header is read
};

}  // namespace quorin
