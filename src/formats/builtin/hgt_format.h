// The one-degree tiles of the Shuttle Radar Topography Mission: big-endian 16-bit metres, square, north row first,
// with no header. The size gives the grid, and the file name the place, as in N45W123.hgt for the tile whose
// south-west corner lies at 45° N, 123° W.
#pragma once

#include <memory>

#include "formats/io/hf_dataset.h"
#include "foundation/files/diskfile.h"

namespace quorin {

class HGT_format : public hf_format {
public:
    HGT_format();

protected:
    std::unique_ptr<hf_dataset> new_dataset() const override;
};

class HGT_dataset : public hf_dataset {
public:
    static constexpr std::int16_t void_sample = -32768;

    // Throws length_error for a name too short to tell the place, general_error for one that tells none, and
    // bad_fileitem unless the file holds 1201 or 3601 rows of as many samples.
    void read_info() override;
    void fetch_tile(hf_tile& tile) override;

protected:
    void open_for_reading() override { file_.open(path, "rb"); }
    void close_after_reading() override { file_.close(); }

private:
    diskfile file_;
};

}  // namespace quorin
