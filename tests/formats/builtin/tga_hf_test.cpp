// Heightfields written to and read from TGA files.
#include <gmock/gmock.h>

#include <numeric>

#include "document/doc_state.h"
#include "formats/builtin/tga_hf_format.h"
#include "formats/io/dataset_transfer.h"
#include "formats/io/memory_dataset.h"
#include "support/grids.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::StartsWith;

// The tests send levels through the TGA format in both directions and compare them with bytes put
// together by hand, with what GDAL reports and with the levels read back. The fixture's write()
// copies a dataset in memory into a file and returns its bytes, while open() and read() store the
// given bytes in the file and import them. They share one file, a.tga, in the test's scratch
// folder, so gdal_value() describes whatever was stored there last. The tests therefore ask GDAL
// before they read back or write anew.
const hf_format_info levels_format = test::format_with_voids(false);

// An 18-byte header for a picture of 3 x 2 pixels.
std::string header(int type, int depth, int descriptor, int palette_length = 0) {
    // The s suffix keeps the zero bytes, at which a plain literal would end. The palette length
    // goes low byte first: 256 becomes the bytes 0 and 1, and a length of 0 also clears the
    // palette flag in the second byte.
    return "\0"s + char(palette_length ? 1 : 0) + char(type) + "\0\0"s + char(palette_length) +
           char(palette_length >> 8) + "\x18\0\0\0\0\3\0\2\0"s + char(depth) + char(descriptor);
}

struct tga_hf : testing::Test {
    // Writes the samples, which are levels already, as a Targa file, and returns its bytes.
    std::string write(int width, int height, std::vector<float> levels, const TGA_hf_write_params& params,
                      value_range source_range = {}) {
        test::memory_dataset source(width, height, std::move(levels), levels_format);
        // A source range of 0 to 0 stands for none given: the source then spans the same range as
        // the file, so that levels pass unchanged. A flat range such as 5 to 5 has no span either,
        // but its low end is not 0, so it is kept.
        source.user_range = source_range.span() == 0 && source_range.low == 0
                                ? value_range{params.span_low, params.span_high}
                                : source_range;
        auto output = format.open(path());
        output->set_params(&params);
        output->width = width;
        output->breadth = height;
        output->window = int_rect::of_size(width, height);
        output->user_range = {params.span_low, params.span_high};
        output->open(true);
        write_hf_dataset(source, *output);
        output->close();
        return folder.read("a.tga");
    }

    // The dataset comes back with its window filled in by read_info(), which read() needs to size
    // its buffer and which a test may narrow before it imports.
    std::unique_ptr<hf_dataset> open(const std::string& bytes) {
        folder.write("a.tga", bytes);
        auto dataset = format.open(path());
        dataset->open(false);
        dataset->read_info();
        return dataset;
    }

    // The whole picture as levels, row by row from the top.
    std::vector<double> read(const std::string& bytes) {
        auto dataset = open(bytes);
        std::vector<double> levels(dataset->window.cell_count());
        dataset->read_area(dataset->window, std::span(levels));
        return levels;
    }

    std::string path() const { return folder.path("a.tga"); }

    // What GDAL sees at a pixel of the file, band by band.
    std::string gdal_value(int x, int y) const {
        return test::shell_output("gdallocationinfo -valonly " + path() + " " + std::to_string(x) + " " +
                                  std::to_string(y));
    }

    TGA_hf_format format;
    test::scratch_folder folder;
};

TEST_F(tga_hf, default_parameters_write_fifteen_bit_levels_that_gdal_and_we_read_back) {
    const TGA_hf_write_params params;
    EXPECT_EQ(params.description(), "Quality: 15 bpp\nSpan: 0 to 32767\nCompressed: no\nScanline order: top-down\n");
    const std::string bytes = write(3, 2, {0, 1, 32767, 31, 992, 31744}, params);
    // Each level takes two bytes, low byte first: 992 is 0x03E0 and is stored as e0 03. The header
    // says 16 bits for levels of 15, and the descriptor 0x20 marks rows stored from the top.
    EXPECT_EQ(bytes, header(2, 16, 0x20) + "\0\0\1\0\xff\x7f\x1f\0\xe0\3\0\x7c"s);
    // GDAL takes 15 bits as five of red, green and blue each.
    EXPECT_EQ(gdal_value(0, 1), "0\n0\n248\n");
    // 31744 is 31 shifted left by ten bits, so it fills the red part alone; GDAL widens the five
    // bits by a factor of 8, and 31 * 8 = 248.
    EXPECT_EQ(gdal_value(2, 1), "248\n0\n0\n");

    EXPECT_EQ(read(bytes), (std::vector<double>{0, 1, 32767, 31, 992, 31744}));
    const auto dataset = open(bytes);
    EXPECT_EQ(dataset->sample_type, value_type::uint16);
    EXPECT_EQ(dataset->data_range, (value_range{0, 32767}));
}

TEST_F(tga_hf, eight_bits_get_a_grey_palette_and_bottom_up_files_store_the_last_row_first) {
    TGA_hf_write_params params;
    params.bits_per_sample = 8;
    params.span_high = 255;
    params.bottom_up = true;
    const std::string bytes = write(3, 2, {1, 2, 3, 250, 251, 252}, params);

    std::string palette;
    for (int i = 0; i < 256; ++i) palette += std::string(3, char(i));
    // The palette maps each index to the grey of the same number. The descriptor 0 marks rows
    // stored from the bottom, so 250, 251 and 252 precede 1, 2 and 3, though GDAL and read() still
    // give the top row first.
    EXPECT_EQ(bytes, header(1, 8, 0, 256) + palette + "\xfa\xfb\xfc\1\2\3"s);
    EXPECT_EQ(gdal_value(0, 0), "1\n");
    EXPECT_EQ(gdal_value(2, 1), "252\n");
    EXPECT_THAT(test::shell_output("gdalinfo " + path()), testing::HasSubstr("Color Table"));
    EXPECT_EQ(read(bytes), (std::vector<double>{1, 2, 3, 250, 251, 252}));
}

TEST_F(tga_hf, twenty_four_bits_hold_a_level_in_three_bytes_least_significant_first) {
    TGA_hf_write_params params;
    params.bits_per_sample = 24;
    // This is 2^24 - 1, the largest level of 24 bits and still exact in the float samples of the
    // source.
    params.span_high = 16777215;
    // 197121 is 3 * 65536 + 2 * 256 + 1, so each of its three bytes differs and a wrong byte order
    // would show.
    const std::string bytes = write(3, 2, {197121, 0, 16777215, 65536, 256, 1}, params);
    EXPECT_EQ(bytes.substr(18, 3), "\1\2\3");
    EXPECT_EQ(gdal_value(0, 0), "3\n2\n1\n");  // red, green, blue
    EXPECT_EQ(read(bytes), (std::vector<double>{197121, 0, 16777215, 65536, 256, 1}));
}

TEST_F(tga_hf, run_length_packets_stay_within_a_row) {
    TGA_hf_write_params params;
    params.bits_per_sample = 8;
    params.span_high = 255;
    params.compressed = true;

    // 300 equal levels make runs of 128, 128 and 44; 1, 2, 3, 3 a raw packet of three and a raw one.
    std::vector<float> levels(300, 7.0f);
    levels.insert(levels.end(), {1, 2, 3, 3});
    levels.resize(608, 9.0f);
    const std::string bytes = write(304, 2, levels, params);
    const std::string data = bytes.substr(18 + 768);
    // A run's first byte is 128 plus its length less one, so 128 levels give ff and 44 give ab; a
    // raw packet starts with its length less one. The second row of 304 nines starts its own runs
    // of 128, 128 and 48.
    EXPECT_EQ(data, "\xff\7\xff\7\xab\7\2\1\2\3\0\3"s + "\xff\x9\xff\x9\xaf\x9"s);
    EXPECT_EQ(gdal_value(302, 0), "3\n");
    EXPECT_EQ(read(bytes), std::vector<double>(levels.begin(), levels.end()));
}

TEST_F(tga_hf, levels_outside_the_span_and_flat_sources_stay_within_the_span) {
    TGA_hf_write_params params;
    params.bits_per_sample = 8;
    params.span_low = 10;
    params.span_high = 200;
    EXPECT_EQ(params.description(),
              "Quality: 8 bpp\nSpan: 10 to 200 (191 levels)\nCompressed: no\nScanline order: top-down\n");
    // From 0..100 onto 10..200: -30 would be -47, 150 would be 295, 50 is 105.
    std::string bytes = write(3, 2, {-30, 150, 50, 0, 100, 49.9f}, params, {0, 100});
    // A level v becomes 10 + v * 190 / 100, rounded to the nearest and held to the span: 49.9
    // gives 104.81 and so 105.
    EXPECT_EQ(read(bytes), (std::vector<double>{10, 200, 105, 10, 200, 105}));

    // A flat source has no span to scale by, so its samples take the low end, 10.
    bytes = write(3, 2, {5, 5, 5, 5, 5, 5}, params, {5, 5});
    EXPECT_EQ(read(bytes), std::vector<double>(6, 10));
}

TEST_F(tga_hf, reads_run_length_packets_across_rows_and_in_part_of_a_bottom_up_file) {
    // Grey, run-length coded and bottom-up: a run of four 5s crosses from the stored first row into the second.
    const std::string bytes = header(11, 8, 0) + "\x83\5\1\6\7"s;
    // The stored rows are 5 5 5 and 5 6 7. The file is bottom-up, so the second of them is the top
    // row of the picture.
    EXPECT_EQ(read(bytes), (std::vector<double>{5, 6, 7, 5, 5, 5}));

    auto dataset = open(bytes);
    std::vector<float> part(2);
    // The area names its first and last column and row, both included. The top row is stored
    // second and begins inside the run of fives, so the reader has to carry that run over.
    dataset->read_area({1, 0, 2, 0}, std::span(part));
    EXPECT_THAT(part, ElementsAre(6, 7));
}

TEST_F(tga_hf, imports_the_rows_of_a_part_of_a_bottom_up_file_in_their_own_order) {
    auto dataset = open(header(2, 24, 0) + "\4\0\0\5\0\0\6\0\0"s + "\1\0\0\2\0\0\3\0\0"s);
    // The window narrows the import to the last two columns of both rows. The file stores 4 5 6
    // first, as its bottom row, yet the rows must arrive from the top.
    dataset->window = {1, 0, 2, 1};
    mesaform::doc_state state;
    EXPECT_EQ(read_hf_dataset(*dataset, state).range, (float_range{2, 6}));
    EXPECT_EQ(test::rows_of(state.hf), (test::rows{{2, 3}, {5, 6}}));
    EXPECT_EQ(state.coordsys()->kind(), coordsys_kind::raster);
}

TEST_F(tga_hf, reads_each_depth_as_its_own_levels) {
    // The zeros fill up the other five pixels, so that the file holds the six that its header
    // promises.
    EXPECT_EQ(read(header(2, 24, 0x20) + "\1\2\3"s + std::string(15, '\0')).front(), 197121);
    EXPECT_EQ(read(header(2, 32, 0x20) + "\1\2\3\xff"s + std::string(20, '\0')).front(), 197121);
    // The top bit of a 16-bit pixel is no part of the level.
    EXPECT_EQ(read(header(2, 16, 0x20) + "\xff\xff"s + std::string(10, '\0')).front(), 32767);
    // Palette entries are skipped; an index is its level.
    EXPECT_EQ(read(header(1, 8, 0x20, 2) + "\xff\xff\xff\0\0\0"s + "\1\0\1\0\1\0"s).front(), 1);
}

TEST_F(tga_hf, refuses_what_no_file_of_levels_can_be) {
    // The fourth case has 17 bytes where 6 pixels of 3 bytes need 18, and the last has a run
    // packet with two of the three bytes of its colour.
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {header(9, 8, 0) + "\x85\0"s, "indexed-color TGA has no palette"},
        {header(3, 8, 0, 1) + "\0\0\0" + std::string(6, '\0'), "type 3 TGA has palette"},
        {header(2, 12, 0) + std::string(12, '\0'), "bad pixel size"},
        {header(2, 24, 0) + std::string(17, '\0'), "TGA file does not have enough data."},
        {header(5, 8, 0) + std::string(6, '\0'), "invalid or unsupported file content"},
        {header(10, 24, 0) + "\x85\1\2"s, "unexpected end of file encountered"},
    };
    for (const auto& [bytes, error] : cases) {
        SCOPED_TRACE(error);
        folder.write("a.tga", bytes);
        auto dataset = format.open(path());
        // Opening stands outside the try block: the refusal has to come from read_info(), and an
        // exception from here would fail the test.
        dataset->open(false);
        try {
            dataset->read_info();
            ADD_FAILURE() << "accepted";
        } catch (const exception& refusal) {
            EXPECT_STREQ(refusal.what(), error.c_str());
        }
    }
}

TEST_F(tga_hf, parameters_are_stored_and_checked_by_kind) {
    TGA_hf_write_params params;
    EXPECT_TRUE(format.accepts_write_params(&params));
    EXPECT_FALSE(format.accepts_write_params(nullptr));
    EXPECT_TRUE(params.is_valid());
    params.bits_per_sample = 16;
    EXPECT_FALSE(params.is_valid());
    params.bits_per_sample = 8;
    EXPECT_FALSE(params.is_valid());  // 32767 is more than 8 bits hold
    EXPECT_EQ(params.payload_size(), hf_write_params().payload_size() + 2);

    params.span_high = 255;
    params.compressed = true;
    TGA_hf_write_params copy;
    copy.assign(params);
    EXPECT_EQ(copy.description(), params.description());
    EXPECT_TRUE(copy.compressed);
}

}  // namespace
}  // namespace quorin
