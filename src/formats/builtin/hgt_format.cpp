/*
 * Reads headerless square elevation tiles, taking the place from the file name and the grid size
 * from the file length. read_info checks both, then sets the raster size, the void value and a
 * geographic coordinate system one degree wide and high. fetch_tile relies on that width to
 * compute where each row starts, and turns the big-endian samples into the machine's order. Both
 * use the one open file.
 */
#include "formats/builtin/hgt_format.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "georef/coordsys/dem_coordsys.h"

namespace quorin {
namespace {

constexpr std::size_t shortest_name = 11;  // N45W123.hgt
constexpr int coarse_side = 1201;          // three seconds of arc
constexpr int fine_side = 3601;            // one second

struct tile_corner {
    int longitude = 0;  // of the south-west corner, in whole degrees
    int latitude = 0;
};

int read_digits(std::string_view name, std::size_t from, std::size_t count) {
    int value = 0;
    // Any character that is not a digit ends the reading with an error; the digits 1, 2, 3 build
    // up 1, 12 and 123.
    for (const char digit : name.substr(from, count)) {
        if (!std::isdigit(static_cast<unsigned char>(digit)))
            throw general_error("the name of an HGT file must tell its place, as in N45W123.hgt");
        value = value * 10 + (digit - '0');
    }
    return value;
}

tile_corner corner_of(std::string_view name) {
    // This check keeps the fixed positions used below inside the name. N45W123.hgt gives latitude
    // 45 and longitude -123; the letters set only the signs.
    if (name.size() < shortest_name) throw length_error();
    const bool north = name[0] == 'N' || name[0] == 'n';
    const bool east = name[3] == 'E' || name[3] == 'e';
    const tile_corner corner{.longitude = east ? read_digits(name, 4, 3) : -read_digits(name, 4, 3),
                             .latitude = north ? read_digits(name, 1, 2) : -read_digits(name, 1, 2)};
    // The corner is the south-western one and the tile reaches one degree north and east of it, so
    // latitude 90 and longitude 180 cannot be corners.
    if (corner.latitude > 89 || corner.latitude < -90 || corner.longitude > 179 || corner.longitude < -180)
        throw general_error("the name of an HGT file must tell its place, as in N45W123.hgt");
    return corner;
}

// A file that is cut short, or longer than a tile, gives a side that no tile has.
int side_of(std::int64_t file_length) {
    // Two bytes a sample: 2884802 bytes are 1442401 samples, whose root is 1201. With one sample
    // missing the root is cut to 1200, and the file is refused.
    const auto side = static_cast<int>(std::sqrt(static_cast<double>(file_length / 2)));
    if (side != coarse_side && side != fine_side) throw bad_fileitem();
    return side;
}

}  // namespace

HGT_format::HGT_format()
    : hf_format({.id = data_format_id::hgt,
                 .extension = "hgt",
                 .file_patterns = "*.hgt",
                 .name = "HGT/SRTM",
                 .description = "High resolution Shuttle Radar Topography Mission elevation data, one degree coverage",
                 .access = access_mode::read_only,
                 .has_void_value = true,
                 .elev_unit_category = unit_category::real_only,
                 .has_elev_coordsys = true}) {}

std::unique_ptr<hf_dataset> HGT_format::new_dataset() const {
    return std::make_unique<HGT_dataset>();
}

void HGT_dataset::read_info() {
    const tile_corner corner = corner_of(file_name_part(path));
    const int side = side_of(file_.length());
    set_size({side, side});
    void_value = void_sample;
    sample_type = value_type::int16;

    auto system = std::make_unique<dem_coordsys>();
    system->set_projection_type(projection::geographic);
    system->set_raster_size({side, side});
    system->enable_elevation_mapping(true);
    system->elevation()->set_units(measurement::meter());
    system->set_origin_x(corner.longitude);
    // The origin is the northern edge and the extent below is negative, because the first row is
    // the northernmost. For N45 the rows run from 46 down to 45.
    system->set_origin_z(corner.latitude + 1);
    system->set_extent_x(1);
    system->set_extent_z(-1);
    adopt_coordsys(std::move(system));
    coordsys->validate();
    coordsys->prepare();
    use_data_range = false;  // a tile declares no range of its own
}

void HGT_dataset::fetch_tile(hf_tile& tile) {
    const int_rect& area = tile.rect;
    for (int y = area.top; y <= area.bottom; ++y) {
        // Rows follow each other without padding, so with 1201 samples a row, row 1 starts at byte
        // 2402. Seeking on each row lets a tile cover just part of the width.
        file_.seek((static_cast<std::int64_t>(y) * width + area.left) * 2);
        const auto samples = tile.row_samples<std::int16_t>(y);
        file_.read_block(samples.data(), samples.size_bytes());
        // Until this conversion the samples cannot be compared with void_sample or used as
        // heights.
        for (std::int16_t& sample : samples) sample = in_byte_order(sample, byte_order::big_endian);
    }
}

}  // namespace quorin
