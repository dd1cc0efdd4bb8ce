// The HGT tiles, which tell their place by their name and their size by their length.
#include <gmock/gmock.h>

#include <filesystem>

#include "formats/builtin/hgt_format.h"
#include "georef/coordsys/dem_coordsys.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

// A tile covers one degree with a post every 3 arc seconds: 3600 / 3 = 1200 steps, and one more
// post for the far edge.
constexpr int side = 1201;

// Metres that differ from post to post, with a void at (600, 7).
std::int16_t elevation_at(int x, int y) {
    // The formula stays between -200 and 3799, so it never makes the void value by chance, and the
    // negative ones test the sign. Post (601, 7), next to the void, is (4207 + 91) % 4000 - 200 =
    // 98.
    return x == 600 && y == 7 ? -32768 : static_cast<std::int16_t>((x * 7 + y * 13) % 4000 - 200);
}

// Writes tiles whose names and lengths the tests choose, and opens them through the format as a
// caller would.
struct hgt : testing::Test {
    std::string write_tile(const std::string& name) const {
        std::string bytes;
        bytes.reserve(2 * side * side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Taken as unsigned, the word splits into two plain bytes, the high one first as
                // HGT wants it. For example, -200 is FF38 in hexadecimal and is written as FF,
                // then 38.
                const auto word = static_cast<std::uint16_t>(elevation_at(x, y));
                bytes += static_cast<char>(word >> 8);
                bytes += static_cast<char>(word & 0xff);
            }
        }
        return folder.write(name, bytes);
    }

    // A file of that many bytes, all zero, that takes no room on the disk.
    std::string sparse_file(const std::string& name, std::uintmax_t size) const {
        const std::string path = folder.write(name, "");
        std::filesystem::resize_file(path, size);
        return path;
    }

    std::unique_ptr<hf_dataset> open(const std::string& path) const {
        auto dataset = format.open(path);
        // False opens for reading. The size and the coordinate system are looked at after
        // read_info, so callers get a dataset that is ready to query.
        dataset->open(false);
        dataset->read_info();
        return dataset;
    }

    HGT_format format;
    test::scratch_folder folder;
};

TEST_F(hgt, reads_a_tile_where_its_name_puts_it) {
    const std::string path = write_tile("N45W123.hgt");
    // Two bytes for each of 1201 * 1201 posts.
    ASSERT_EQ(std::filesystem::file_size(path), 2884802U);
    const auto tile = open(path);
    EXPECT_EQ(tile->size(), (int_size{side, side}));
    EXPECT_EQ(type_name(tile->sample_type), "int16");
    EXPECT_STREQ(tile->coordsys->kind_name(), "Geographic");
    EXPECT_TRUE(is_geographic(*tile->coordsys));
    EXPECT_EQ(tile->coordsys->elevation()->units(), measurement::meter());

    const auto* system = as_dem(*tile->coordsys);
    // The name gives the southwest corner, 45 north and 123 west, but the first post is the
    // northwest one. It therefore lies at latitude 46, and the last post, in the southeast, at 45
    // north and 122 west.
    const lon_lat first = system->pixel_to_geographic({0, 0});
    const lon_lat last = system->pixel_to_geographic({side - 1.0, side - 1.0});
    EXPECT_NEAR(first.lon, -123, 1e-9);
    EXPECT_NEAR(first.lat, 46, 1e-9);
    EXPECT_NEAR(last.lon, -122, 1e-9);
    EXPECT_NEAR(last.lat, 45, 1e-9);

    // GDAL finds the same elevation at the same place on the Earth.
    const DPoint post{812, 333};
    const lon_lat place = system->pixel_to_geographic(post);
    // std::to_string keeps six decimals of a degree. Posts are 1/1200 of a degree apart, about
    // 0.00083, so the rounding cannot reach a neighbouring post.
    EXPECT_EQ(test::shell_output("gdallocationinfo -valonly -wgs84 " + path + " " + std::to_string(place.lon) + " " +
                                 std::to_string(place.lat)),
              std::to_string(elevation_at(812, 333)) + "\n");

    std::vector<double> row(side);
    // The corners of the area are inclusive: from column 0 to 1200 of row 7 alone, which fills the
    // 1201 values of the row.
    tile->read_area({0, 7, side - 1, 7}, std::span(row));
    // Checks both ends of the row and the two neighbours of the void, where a shift by one post
    // would show.
    for (const int x : {0, 1, 599, 601, 1200}) EXPECT_EQ(row[x], elevation_at(x, 7)) << x;
    EXPECT_EQ(row[600], -32768);
    EXPECT_TRUE(tile->is_void()(row[600]));
    EXPECT_FALSE(tile->is_void()(row[601]));
}

TEST_F(hgt, tells_the_size_by_the_length_and_the_place_by_the_name) {
    // The length is 2 * 3601 * 3601 bytes, a tile with a post every arc second. Its south edge is
    // at -5, so the first row lies at -4, and the spacing in latitude is negative because the rows
    // run south.
    const auto fine = open(sparse_file("S05E010.HGT", 25934402));
    EXPECT_EQ(fine->size(), (int_size{3601, 3601}));
    EXPECT_NEAR(fine->coordsys->origin_x(), 10, 1e-9);
    EXPECT_NEAR(fine->coordsys->origin_z(), -4, 1e-9);
    EXPECT_NEAR(fine->coordsys->spacing_x(), 1.0 / 3600, 1e-12);
    EXPECT_NEAR(fine->coordsys->spacing_z(), -1.0 / 3600, 1e-12);
}

TEST_F(hgt, refuses_files_that_are_no_tile) {
    // The first three names fail for a missing extension, a letter among the digits and a latitude
    // beyond 90. The last three are well named but have a length that fits neither tile size, one
    // of them by a single post.
    const struct {
        std::string name;
        std::uintmax_t size;
        std::string error;
    } cases[] = {
        {"N45W123", 2884802, "object (string?) has invalid length"},
        {"N4xW123.hgt", 2884802, "the name of an HGT file must tell its place, as in N45W123.hgt"},
        {"N95W123.hgt", 2884802, "the name of an HGT file must tell its place, as in N45W123.hgt"},
        {"N45W123.hgt", 2u * 4000 * 4000, "invalid or unsupported file content"},
        {"N46W123.hgt", 2u * 1000 * 1000, "invalid or unsupported file content"},
        {"N47W123.hgt", 2884802 - 2, "invalid or unsupported file content"},
    };
    for (const auto& [name, size, error] : cases) {
        SCOPED_TRACE(name);
        const std::string path = sparse_file(name, size);
        EXPECT_THAT([&] { open(path); }, test::throws_text<exception>(error));
        std::filesystem::remove(path);
    }
}

TEST_F(hgt, is_read_only) {
    EXPECT_FALSE(format.can_write());
    EXPECT_EQ(format.new_write_params(), nullptr);
    // No such file has been written, yet making the dataset succeeds; the refusal comes when it is
    // opened for writing.
    auto dataset = format.open(folder.path("N45W123.hgt"));
    EXPECT_THROW(dataset->open(true), function_not_supported);
}

}  // namespace
}  // namespace quorin
