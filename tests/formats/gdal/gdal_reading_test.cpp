// Reading heightfields through GDAL.
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <tuple>

#include "formats/gdal/gdal_fixture.h"
#include "formats/gdal/gdal_hf_formats.h"
#include "foundation/memory/memory_manager.h"
#include "georef/coordsys/dem_coordsys.h"
#include "heightfield/heightfield.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using testing::ElementsAre;

using gdal_reading = test::gdal_fixture;

// An uncompressed TIFF of bytes, pixel by pixel, whose one strip offset and byte count point at `data`, and which
// claims whatever size it is told.
std::string claiming_tiff(std::uint32_t width, std::uint32_t height, std::uint16_t bands, std::uint32_t rows_per_strip,
                          std::size_t data_bytes) {
    // One directory entry of a TIFF. The count between type and value is left out here, since it
    // is 1 throughout and is put in when the entries are written.
    struct entry {
        std::uint16_t tag, type;
        std::uint32_t value;
    };
    // The numbers TIFF gives its 16-bit and 32-bit unsigned field types.
    constexpr std::uint16_t shorts = 3;
    constexpr std::uint16_t longs = 4;
    constexpr std::uint32_t header_bytes = 8;
    // The tags must stand in ascending order, as TIFF requires of a directory.
    const std::array<entry, 10> entries{{{256, longs, width},
                                         {257, longs, height},
                                         {258, shorts, 8},
                                         {259, shorts, 1},  // no compression
                                         {262, shorts, 1},
                                         {273, longs, 0},  // the strip's offset, set below
                                         {277, shorts, bands},
                                         {278, longs, rows_per_strip},
                                         {279, longs, static_cast<std::uint32_t>(data_bytes)},
                                         {284, shorts, 1}}};  // pixel by pixel
    // The samples follow the 8 bytes of header, the 2 of the entry count, ten entries of 12 bytes
    // and the 4 of the next directory's offset: 8 + 2 + 120 + 4 = 134. With 99 bytes of data the
    // file has 233, the size that the refusal names.
    const auto data_offset = static_cast<std::uint32_t>(header_bytes + 2 + entries.size() * 12 + 4);
    // The zero that completes the signature is put separately below, because a string made from a
    // literal would end before it.
    std::string bytes = "II*";
    // Appends the low `size` bytes of the value, lowest first, which is the byte order that "II"
    // announces.
    const auto put = [&bytes](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
    };
    put(0, 1);
    put(header_bytes, 4);
    put(entries.size(), 2);
    for (const entry& item : entries) {
        put(item.tag, 2);
        put(item.type, 2);
        put(1, 4);
        // The value field has 4 bytes. A short fills the first two and the next line pads the
        // rest; without that padding the later entries would slip out of their places.
        put(item.tag == 273 ? data_offset : item.value, item.type == shorts ? 2 : 4);
        if (item.type == shorts) put(0, 2);
    }
    // No further directory follows.
    put(0, 4);
    return bytes + std::string(data_bytes, '\0');
}

// What `work` throws in a child process that may take at most `spare` bytes more than this one has, or "" when it
// throws nothing. A read that would allocate gigabytes fails there instead of taking them.
std::string refusal_within(std::size_t spare, const std::function<void()>& work) {
    // The pipe carries the text of the exception from the child to this process, since the two
    // share no memory after the fork.
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0) return "no pipe";
    // The limit is set in a child because it holds for a whole process and would cramp the tests
    // that follow.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::size_t pages = 0;
        // The first number in statm is the size of the address space in pages, so the limit below
        // counts from what the process has mapped already.
        std::ifstream("/proc/self/statm") >> pages;
        // Only the soft limit is lowered. An allocation past it fails at once, which surfaces as
        // an exception whose text differs from the expected refusal.
        const rlimit cramped{pages * static_cast<std::size_t>(::sysconf(_SC_PAGE_SIZE)) + spare, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &cramped);
        std::string thrown;
        // The handlers turn whatever is thrown into text, because an exception cannot cross to the
        // parent and must not unwind into the copy of the test runner that the child holds.
        try {
            work();
        } catch (const exception& error) {
            thrown = error.what();
        } catch (const text_error& error) {
            thrown = error.what();
        } catch (const std::exception& error) {
            thrown = error.what();
        } catch (...) {
            thrown = "an exception of no known kind";
        }
        // The result is named just to satisfy the compiler. The _exit after it skips destructors
        // and exit handlers, which belong to the parent's test run.
        [[maybe_unused]] const auto written = ::write(ends[1], thrown.data(), thrown.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string thrown;
    std::array<char, 512> chunk{};
    // Reads until the pipe reports its end. That comes once no process holds the writing end,
    // which is why the parent closed its own copy first.
    for (ssize_t got = 0; (got = ::read(ends[0], chunk.data(), chunk.size())) > 0;) thrown.append(chunk.data(), got);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that a signal ended may have written nothing, which would look like work that threw
    // nothing, so it gets a text of its own.
    return WIFEXITED(status) ? thrown : "the child died";
}

// A few hundred bytes that claim gigabytes for one read are refused by their header, before anything is read: one
// strip of 65535 x 4 pixels in 5632 bands, and a small strip in 18761 bands, which GDAL reads all at once.
TEST_F(gdal_reading, refuses_a_block_that_a_small_file_cannot_hold) {
    // The numbers to put into the header, and the text expected back. The sizes in the texts
    // follow from them: 65535 x 4 x 5632 bytes are 1,476,372,480, or 1.4 GB in units of 1024, and
    // 40000 x 4 x 18761 are 2.8 GB.
    struct claim {
        std::string name;
        std::uint32_t width, height;
        std::uint16_t bands;
        std::uint32_t rows;
        std::size_t data_bytes;
        const char* refusal;
    };
    const claim claims[] = {
        {"strip.tif", 65535, 3586, 5632, 4, 99,
         "The file is damaged: a block of its samples, 65535 x 4 pixels in 5,632 bands, takes 1.4 GB uncompressed, "
         "but the whole file holds only 233 bytes."},
        {"bands.tif", 40000, 8, 18761, 4, 109,
         "The file is damaged: a block of its samples, 40000 x 4 pixels in 18,761 bands, takes 2.8 GB "
         "uncompressed, but the whole file holds only 243 bytes."},
        {"misplaced.tif", 0, 0, 0, 0, 0,
         "The file is damaged: a block of its samples, 40000 x 4 pixels in 18,761 bands, takes 2.8 GB "
         "uncompressed, but the whole file holds only 243 bytes."},
    };
    // This file is made by hand, so the zeros of its row above are not used.
    std::string misplaced = claiming_tiff(40000, 8, 18761, 4, 109);
    // The entries begin at byte 10, entry 5 is the strip's offset, and the low byte of its type
    // lies 2 bytes into it: byte 72.
    misplaced[10 + 5 * 12 + 2] = 0x24;  // a type that no offset has: the strip keeps its size and loses its place
    folder.write("misplaced.tif", misplaced);
    for (const claim& file : claims) {
        if (file.name != "misplaced.tif")
            folder.write(file.name, claiming_tiff(file.width, file.height, file.bands, file.rows, file.data_bytes));
        // 256 MB to spare is far below the 1.4 GB of the smaller claim, so a read that tried to
        // allocate a whole block would fail with another text.
        const std::string thrown = refusal_within(256 << 20, [&] {
            // Opening and reading both happen inside the child, so the refusal may come from
            // either step.
            auto source = open(data_format_id::tiff, file.name);
            mesaform::doc_state state;
            read_hf_dataset(*source, state);
        });
        EXPECT_EQ(thrown, file.refusal) << file.name;
    }
}

// The bound refuses no sound file: a sparse one whose unwritten strip is larger than the whole file, a tiled one, and
// a picture of three bands in many strips, each read to its last post.
TEST_F(gdal_reading, reads_sound_files_whose_blocks_the_bound_weighs) {
    // The last member is the elevation expected at the bottom right post. The picture gives 3 x
    // 65536 + 2 x 256 + 1 = 197121, which a float holds exactly, and the sparse file gives 0
    // because GDAL reads unwritten blocks as zeros.
    const std::tuple<const char*, const char*, float> files[] = {
        {"sparse.tif", "gdal_create -q -outsize 3000 3000 -ot Float32 -co SPARSE_OK=TRUE sparse.tif", 0},
        {"tiled.tif", "gdal_create -q -outsize 3000 3000 -ot Int16 -burn 3 -co TILED=YES tiled.tif", 3},
        // Three bands of bytes are packed into one level, the first band highest.
        {"picture.tif", "gdal_create -q -outsize 3000 3000 -bands 3 -burn 3 -burn 2 -burn 1 picture.tif",
         3 * 65536 + 2 * 256 + 1},
    };
    for (const auto& [name, command, last] : files) {
        run(command);
        auto source = open(data_format_id::tiff, name);
        mesaform::doc_state state;
        read_hf_dataset(*source, state);
        EXPECT_EQ(state.hf.width(), 3000) << name;
        // The last post lies in the last block, so the read must have passed the bound for the
        // blocks before it too.
        EXPECT_EQ(state.hf.elevation(2999, 2999), last) << name;
    }
}

// The CRC-32 that ends each chunk of a PNG, worked out bit by bit: it starts from all ones and is
// complemented at the end.
std::uint32_t png_crc(std::string_view bytes) {
    std::uint32_t crc = 0xffffffff;
    for (const char byte : bytes) {
        // Without the cast a byte of 0x80 or more could be sign-extended and change the upper bits
        // of the sum.
        crc ^= static_cast<unsigned char>(byte);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied exactly when a one is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// The samples of a PNG are one stream, whose last sample costs decoding all the others: the header alone is checked,
// against the most that deflate makes of the file's bytes. A damaged stream is found when it is read, as any other.
TEST_F(gdal_reading, checks_a_png_by_its_header_alone) {
    // Made in two steps, as GDAL's PNG driver can copy a finished dataset but not create an empty
    // one.
    run("gdal_create -q -outsize 5000 5000 -ot Byte -burn 7 flat.tif && gdal_translate -q -of PNG flat.tif flat.png");
    std::string png = folder.read("flat.png");
    // The lower bound keeps the damage done below, which reaches back 200 bytes from the end, well
    // away from the header.
    ASSERT_GT(png.size(), 1000U);
    ASSERT_LT(png.size(), 40000U);  // 25 million samples, more than a hundred for each byte

    std::string damaged = png;
    for (std::size_t i = damaged.size() - 200; i < damaged.size() - 40; ++i)
        damaged[i] = static_cast<char>(~damaged[i]);
    folder.write("damaged.png", damaged);
    // This must succeed although the stream is broken: opening decodes no samples. The fault shows
    // in the read below.
    auto source = open(data_format_id::png, "damaged.png");
    mesaform::doc_state state;
    EXPECT_THROW(read_hf_dataset(*source, state), general_error);

    // The header's size in bytes 16 to 23, its check sum after it.
    std::string claiming = png;
    // Width and height are stored with the high byte first, and 0x9c40 is 40000. Both get the same
    // four bytes.
    for (int i = 0; i < 4; ++i) claiming[16 + i] = claiming[20 + i] = "\0\0\x9c\x40"[i];  // 40000
    // The check sum covers the chunk's type and its contents but not its length: 4 + 13 = 17 bytes
    // from byte 12. It must be made anew, or the file would be refused for its sum and not for its
    // size.
    const std::uint32_t crc = png_crc(std::string_view(claiming).substr(12, 17));
    // The sum is stored high byte first at byte 29, right after the 17 bytes it covers.
    for (int i = 0; i < 4; ++i) claiming[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    // A fixed size makes the message predictable: 40000 bytes are 39.1 K. Deflate yields at most
    // about 1032 bytes for one, so some 41 million samples could come of them, against the 1.6
    // billion claimed.
    claiming.resize(40000);  // what follows the end is not read
    folder.write("claiming.png", claiming);
    EXPECT_THAT([&] { open(data_format_id::png, "claiming.png"); },
                test::throws_text<general_error>("The file is damaged: it claims 40000 x 40000 pixels, 1.5 GB of "
                                                 "samples, which its 39.1 K could not hold even at the best "
                                                 "compression of the format."));
}

// A compressed block is bounded by what the user allows, and by nothing else.
TEST_F(gdal_reading, refuses_a_block_past_the_memory_limit) {
    // BLOCKYSIZE equal to the height makes the picture a single strip of 4,000,000 bytes, the 3.8
    // MB of the message.
    run("gdal_create -q -outsize 2000 2000 -ot Byte -burn 3 -co COMPRESS=DEFLATE -co BLOCKYSIZE=2000 one_strip.tif");
    // The memory manager is shared by the whole process, so the limit is lifted by a destructor,
    // which runs even when the test is left by an exception. Otherwise the later tests would
    // inherit it.
    struct limit_scope {
        ~limit_scope() { memory_manager::instance().set_limit_kb(0); }
    } const unlimited_after;
    // 2 MB, less than the one strip needs.
    memory_manager::instance().set_limit_kb(2048);
    EXPECT_THAT([&] { open(data_format_id::tiff, "one_strip.tif"); },
                test::throws_text<general_error>("The file cannot be read: a block of its samples, 2000 x 2000 pixels "
                                                 "in 1 band, takes 3.8 MB, more than the memory limit set in the "
                                                 "preferences leaves free."));
    // The same file is accepted once the limit leaves room, which shows that the limit alone
    // caused the refusal.
    memory_manager::instance().set_limit_kb(256 * 1024);
    auto source = open(data_format_id::tiff, "one_strip.tif");
    mesaform::doc_state state;
    read_hf_dataset(*source, state);
    EXPECT_EQ(state.hf.elevation(1999, 1999), 3);
}

// A void takes part in neither the range nor the selection: its post is filled with 7, the lowest
// elevation of the others, and its mask is 0 where real posts have 65535.
TEST_F(gdal_reading, imports_a_utm_geotiff_with_voids_at_the_lowest_elevation) {
    grid_file({{12.5, -32768, 40}, {-32768, 7, 100}});
    // The corners span 90 m over 3 columns and 60 m over 2 rows, so the posts lie 30 m apart.
    // EPSG:32610 is UTM zone 10 north on WGS 84.
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 500090 4999940 -a_nodata -32768 "
        "posts.asc utm.tif");
    auto source = open(data_format_id::tiff, "utm.tif");
    EXPECT_EQ(source->size(), (int_size{3, 2}));
    EXPECT_EQ(source->void_value, -32768);

    mesaform::doc_state state;
    EXPECT_EQ(read_hf_dataset(*source, state).range, (float_range{7, 100}));
    EXPECT_EQ(test::rows_of(state.hf), (test::rows{{12.5, 7, 40}, {7, 7, 100}}));
    EXPECT_EQ(test::values_of(state.selection), (test::mask_rows{{65535, 0, 65535}, {0, 65535, 65535}}));

    const heightfield_coordsys& system = *state.coordsys();
    ASSERT_NE(as_dem(system), nullptr);
    EXPECT_EQ(as_dem(system)->utm_zone(), 10);
    // The origin is the centre of the first post, half a post inside the corner that GDAL is
    // given: 500000 + 15 and 5000000 - 15.
    EXPECT_DOUBLE_EQ(system.origin_x(), 500015);
    EXPECT_DOUBLE_EQ(system.origin_z(), 4999985);
    EXPECT_DOUBLE_EQ(system.spacing_x(), 30);
    // Negative, because rows run from north to south.
    EXPECT_DOUBLE_EQ(system.spacing_z(), -30);
    EXPECT_STREQ(system.elevation()->units().abbreviation, "m");
}

// Zero is an elevation like any other unless the file names it as its void, so the range starts at
// -3 and no post loses its selection.
TEST_F(gdal_reading, without_a_no_data_value_keeps_zeros_selected) {
    grid_file({{0, 5}, {0, -3}});
    run("gdal_translate -q -ot Float32 posts.asc plain.tif");
    auto source = open(data_format_id::tiff, "plain.tif");
    EXPECT_EQ(source->void_value, hf_dataset::no_void_value);
    mesaform::doc_state state;
    EXPECT_EQ(read_hf_dataset(*source, state).range, (float_range{-3, 5}));
    EXPECT_EQ(test::rows_of(state.hf), (test::rows{{0, 5}, {0, -3}}));
    EXPECT_EQ(test::values_of(state.selection), (test::mask_rows{{65535, 65535}, {65535, 65535}}));
    EXPECT_FALSE(state.coordsys()->has_ground_coordinates());  // a geotransform without a projection
}

// Tiles come in the file's own block order, left to right and then down. 1000 posts in blocks of
// 256 give four across and four down, the last of them cut to the 232 posts from 768 to 999.
TEST_F(gdal_reading, walks_the_blocks_of_the_file) {
    run("gdal_create -q -outsize 1000 1000 -ot Int16 -burn 3 -co TILED=YES -co BLOCKXSIZE=256 -co BLOCKYSIZE=256 "
        "tiled.tif");
    auto source = open(data_format_id::tiff, "tiled.tif");
    hf_tile tile;
    std::vector<int_rect> rects;
    // Stops when the tiles' cells add up to the raster. The count of 16 and the rectangles below
    // then show that they follow the blocks.
    for (std::size_t covered = 0; covered < 1000 * 1000; covered += tile.rect.cell_count()) {
        source->read_next_tile(tile);
        rects.push_back(tile.rect);
    }
    ASSERT_EQ(rects.size(), 16U);
    EXPECT_EQ(rects[0], (int_rect{0, 0, 255, 255}));
    EXPECT_EQ(rects[3], (int_rect{768, 0, 999, 255}));
    EXPECT_EQ(rects[4], (int_rect{0, 256, 255, 511}));
    EXPECT_EQ(rects[15], (int_rect{768, 768, 999, 999}));
    // The tile still holds the last block that was read.
    EXPECT_THAT(tile.samples<float>().first(2), ElementsAre(3, 3));

    // A window inside one block is served from the cached block.
    std::vector<float> samples(6);
    // Both corners belong to the rectangle: 3 columns by 2 rows make the 6 samples, inside the
    // block that starts at (256, 256).
    source->read_area({300, 300, 302, 301}, samples);
    EXPECT_THAT(samples, ElementsAre(3, 3, 3, 3, 3, 3));
}

TEST_F(gdal_reading, packs_three_bands_of_bytes_into_one_level) {
    // Bands past the third play no part, however many there are.
    run("gdal_create -q -outsize 3 2 -bands 7 -burn 1 -burn 2 -burn 3 -burn 9 -burn 9 -burn 9 -burn 9 rgb.tif");
    auto source = open(data_format_id::tiff, "rgb.tif", true);
    EXPECT_TRUE(source->use_data_range);
    // The range is that of three packed bytes, 2 to the power of 24 less 1, and not what the
    // samples happen to hold.
    EXPECT_EQ(source->data_range, (value_range{0, 16777215}));
    std::vector<float> samples(6);
    source->read_area({0, 0, 2, 1}, samples);
    // 1 x 65536 + 2 x 256 + 3 = 66051.
    EXPECT_THAT(samples, testing::Each(66051));
}

// Packing needs three bands. With two, the second is ignored, in the samples as in the range,
// where its 300 does not appear.
TEST_F(gdal_reading, reads_two_bands_as_the_first) {
    // gdalinfo -stats computes the statistics and stores them beside the file, so the range of the
    // first band is known when it is opened.
    run("gdal_create -q -outsize 2 2 -bands 2 -ot Int16 -burn 7 -burn 300 two.tif && gdalinfo -stats two.tif");
    auto source = open(data_format_id::tiff, "two.tif", true);
    EXPECT_TRUE(source->use_data_range);
    EXPECT_EQ(source->data_range, (value_range{7, 7}));
    std::vector<float> samples(4);
    source->read_area({0, 0, 1, 1}, samples);
    EXPECT_THAT(samples, testing::Each(7));
}

// The unit is looked up by the projection's definition. One that matches no known ground unit,
// like the double metre, falls back to "px".
TEST_F(gdal_reading, gives_a_local_system_the_ground_unit_of_its_projection) {
    struct unit_case {
        std::string unit;
        const char* label;
    };
    // The backslashes stay in these raw strings for the shell, which removes them inside the
    // double quotes of -a_srs.
    const unit_case cases[] = {
        {R"(UNIT[\"foot (international)\",0.3048])", "ft"},
        {R"(UNIT[\"surveyor foot\",0.3048006096012192])", "sft"},
        {R"(UNIT[\"metre\",1])", "m"},
        {R"(UNIT[\"double metre\",2])", "px"},
    };
    grid_file({{1, 2}, {3, 4}});
    for (const auto& each : cases) {
        run("rm -f local.tif && gdal_translate -q -a_ullr 0 2 2 0 -a_srs \"LOCAL_CS[\\\"site\\\"," + each.unit +
            "]\" posts.asc local.tif");
        auto source = open(data_format_id::tiff, "local.tif");
        // Stops the test here if the system is of another kind, since the unit of such a system
        // would say nothing about the projection's.
        ASSERT_EQ(source->coordsys->kind(), coordsys_kind::local) << each.label;
        EXPECT_STREQ(source->coordsys->linear_unit().abbreviation, each.label);
    }
}

// A projection alone does not place the posts on the ground, so the dataset falls back to plain
// raster coordinates and pixel elevations.
TEST_F(gdal_reading, without_a_geotransform_has_a_raster_system) {
    grid_file({{1, 2}, {3, 4}});
    // The grid brings a geotransform of its own. A VRT is text with that element on one line,
    // which sed can delete before the copy to TIFF.
    run("gdal_translate -q -of VRT -a_srs EPSG:4326 posts.asc srs.vrt && sed -i '/GeoTransform/d' srs.vrt && "
        "gdal_translate -q srs.vrt srs.tif && rm srs.vrt");
    // Checks that the projection did reach the file. Without it the raster system below would
    // prove nothing about the geotransform.
    ASSERT_THAT(info("srs.tif"), testing::HasSubstr("WGS 84"));
    auto source = open(data_format_id::tiff, "srs.tif");
    EXPECT_EQ(source->coordsys->kind(), coordsys_kind::raster);
    EXPECT_STREQ(source->coordsys->elevation()->units().abbreviation, "px");
}

// A sample s stands for 0.5 s + 100, so 4 means 102. Unit names that are empty or not recognised,
// like the furlong, are taken as metres.
TEST_F(gdal_reading, takes_the_unit_scale_and_offset_of_the_band) {
    grid_file({{1, 2}, {3, 4}});
    struct unit_case {
        const char* unit_type;
        const char* label;
    };
    for (const auto& [unit_type, label] : {unit_case{"metre", "m"},
                                           {"foot", "ft"},
                                           {"US survey foot", "sft"},
                                           {"ft", "ft"},
                                           {"furlong", "m"},
                                           {"", "m"}}) {
        // The old file goes first, so that no unit of the case before survives. The unit itself is
        // set by a second program once the file exists.
        run(std::string("rm -f units.tif && gdal_translate -q -a_srs EPSG:32610 -a_ullr 0 2 2 0 -a_scale 0.5 "
                        "-a_offset 100 posts.asc units.tif && gdal_edit.py -units '") +
            unit_type + "' units.tif");
        auto source = open(data_format_id::tiff, "units.tif");
        const elevation_coordsys& mapping = *source->coordsys->elevation();
        EXPECT_STREQ(mapping.units().abbreviation, label) << unit_type;
        EXPECT_EQ(mapping.scale(), 0.5);
        EXPECT_EQ(mapping.base(), 100);
    }
}

// Calls the format directly, as the exception must come from opening and its kind tells the two
// cases apart.
TEST_F(gdal_reading, tells_a_missing_file_from_an_unreadable_one) {
    const hf_format& tiff = hf_formats::instance().get(data_format_id::tiff);
    const std::string missing = folder.path("missing.tif");
    EXPECT_THAT([&] { tiff.open(missing)->open(false); },
                test::throws_text<file_not_found>("file '" + missing + "' not found"));
    folder.write("garbage.tif", "not a picture at all");
    EXPECT_THAT([&] { tiff.open(folder.path("garbage.tif"))->open(false); },
                test::throws_text<general_error>("can't create GDAL read dataset"));
}

TEST_F(gdal_reading, a_cut_file_fails_to_read) {
    // The samples take 300 x 300 x 4 = 360,000 bytes, so the cut leaves the header readable and
    // loses the later rows. Opening therefore succeeds and the read has to fail.
    run("gdal_create -q -outsize 300 300 -ot Float32 -burn 2 whole.tif && head -c 200000 whole.tif > cut.tif");
    auto source = open(data_format_id::tiff, "cut.tif");
    mesaform::doc_state state;
    EXPECT_THROW(read_hf_dataset(*source, state), general_error);
}

// The reduced picture of big.tif has 1024 x 1024 samples, 2 to the power of 20, which is just
// within the limit.
TEST_F(gdal_reading, uses_a_stored_overview_of_at_most_a_million_samples) {
    // Nearest-neighbour scaling turns each of the four posts into a quarter of the picture, so the
    // corners of the 16 x 16 target show one post each.
    grid_file({{5, -32768}, {9, 5}}, "corners.asc", "-32768");
    run("gdal_translate -q -ot Int16 -outsize 2048 2048 -r nearest corners.asc big.tif && "
        "gdaladdo -q -r nearest big.tif 2 && "
        "gdal_create -q -outsize 4096 2048 -ot Byte -burn 8 wide.tif && gdaladdo -q wide.tif 2");

    heightfield target(16, 16);
    // Starts inside out, so that the first real sample sets both ends.
    float_range span{1e30F, -1e30F};
    auto source = open(data_format_id::tiff, "big.tif");
    EXPECT_TRUE(source->read_overview(target, span, nullptr));
    EXPECT_EQ(span, (float_range{5, 9}));  // the void is no part of it
    EXPECT_EQ(target.elevation(0, 0), 5);
    // The void value itself is put into the target, although the span leaves it out.
    EXPECT_EQ(target.elevation(15, 0), -32768);
    EXPECT_EQ(target.elevation(0, 15), 9);

    auto wide = open(data_format_id::tiff, "wide.tif");
    EXPECT_FALSE(wide->read_overview(target, span, nullptr));  // 2048 x 1024 is too many
}

}  // namespace
}  // namespace quorin
