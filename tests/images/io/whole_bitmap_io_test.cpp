// Reading and writing a whole bitmap.
#include "images/io/whole_bitmap_io.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "foundation/progress_reporter.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/image_provider.h"
#include "images/bitmaps/sample_bitmaps.h"
#include "images/io/memory_format.h"
#include "support/scratch_folder.h"

using namespace quorin;
using test::stored_image;
using testing::ElementsAre;
using testing::FloatEq;

namespace {

template <class Sample>
std::vector<std::uint8_t> samples(std::initializer_list<Sample> values) {
    // The values are copied in the machine's own byte order, which is how the picture's bytes hold
    // words and floats.
    std::vector<std::uint8_t> bytes(values.size() * sizeof(Sample));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// The order of the members matters: the format must be registered and the folder must exist before
// the two references are built from them. The text in in.mem is never decoded, since the pixels
// come from stored_image, but reading needs a file at that path.
struct whole_bitmap : testing::Test {
    test::scratch_folder folder;
    data_format_id format = test::add_memory_format({.has_alpha = true, .has_palette = true});
    image_input_ref input{folder.write("in.mem", "old"), format};
    image_output_ref output{folder.path("out.mem"), format};

    void set_output(int bpp, bool grey) {
        output.write_params()->bpp = bpp;
        output.write_params()->grayscale = grey;
    }
};

TEST_F(whole_bitmap, reads_every_layout_into_its_kind) {
    using enum pixel_layout;
    using word = std::uint16_t;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The raw value of a bgr picture is 0xRRGGBB, whatever the order in the file. Floats are
    // clamped, and a nan becomes 0; grey 0.5 gives 32767.5, rounded to 32768. Words are scaled
    // down with rounding, so 100 / 257 gives 0. The hue of hsl_f is a fraction of the circle, 0.5
    // being cyan, but that of hsv_f is in degrees, 240 being blue. In bytes 255 is the full
    // circle, so 85 is green.
    const struct {
        pixel_layout layout;
        std::vector<std::uint8_t> pixel;
        bitmap_kind kind;
        int raw;
    } cases[] = {
        {rgb_f, samples({1.5f, -1.0f, nan}), bitmap_kind::bgr, 0xFF0000},
        {grey_f, samples({0.5f}), bitmap_kind::grey, 32768},
        {grey_f, samples({2.0f}), bitmap_kind::grey, 65535},
        {cmyk_f, samples({1.0f, 0.0f, 0.0f, 0.5f}), bitmap_kind::bgr, 0x008080},
        {hsl_f, samples({0.5f, 1.0f, 0.5f}), bitmap_kind::bgr, 0x00FFFF},
        {hsv_f, samples({240.0f, 1.0f, 1.0f}), bitmap_kind::bgr, 0x0000FF},
        {ycbcr_f, samples({1.0f, 0.5f, 1.0f}), bitmap_kind::bgr, 0xFFA4FF},
        {indexed8, {9}, bitmap_kind::indexed, 9},
        {grey8, {9}, bitmap_kind::indexed, 9},
        {packed_rgb, samples<word>({0x07E0}), bitmap_kind::packed, 0x07E0},
        {grey16, samples<word>({12345}), bitmap_kind::grey, 12345},
        {rgb8, {1, 2, 3}, bitmap_kind::bgr, 0x010203},
        {rgb16, samples<word>({65535, 0x1212, 100}), bitmap_kind::bgr, 0xFF1200},
        {bgr8, {1, 2, 3}, bitmap_kind::bgr, 0x030201},
        {cmyk8, {0, 255, 0, 51}, bitmap_kind::bgr, 0xCC00CC},
        {cmyk16, samples<word>({0, 0, 65535, 0}), bitmap_kind::bgr, 0xFFFF00},
        {hsl8, {85, 255, 51}, bitmap_kind::bgr, 0x006600},
        {hsl16, samples<word>({0, 65535, 13107}), bitmap_kind::bgr, 0x660000},
        {hsv8, {85, 255, 255}, bitmap_kind::bgr, 0x00FF00},
        {hsv8, {255, 255, 255}, bitmap_kind::bgr, 0xFF0000},
        {ycbcr8, {0, 255, 0}, bitmap_kind::bgr, 0x002FE2},
        {ycbcr16, samples<word>({13107, 32768, 32768}), bitmap_kind::bgr, 0x333333},
    };
    for (const auto& [layout, pixel, kind, raw] : cases) {
        SCOPED_TRACE(static_cast<int>(layout));
        stored_image = {.size = {1, 1}, .layout = layout, .bytes = pixel};
        const auto picture = read_bitmap(input);
        EXPECT_EQ(picture->kind_code(), kind);
        EXPECT_EQ(picture->get_raw(0, 0), raw);
    }
    // These layouts have no conversion, and reading must throw instead of returning a picture with
    // made-up colours.
    for (const pixel_layout refused : {reserved_12_bytes, hsv16, reserved_2_bytes}) {
        stored_image.layout = refused;
        EXPECT_THROW(read_bitmap(input), enum_error);
    }
}

TEST_F(whole_bitmap, drops_an_opaque_alpha_except_from_rgba) {
    using enum pixel_layout;
    // With all bytes at 7 a 16-bit pixel is 0x0707: as grey it scales to 7 of 255, and as packed
    // colour it has no red, 56 in green and 7 in blue.
    const struct {
        pixel_layout layout;
        bitmap_kind opaque, translucent;
        packed_color color;
    } cases[] = {
        {indexed8, bitmap_kind::indexed, bitmap_kind::indexed_alpha, {255, 0, 0}},
        {grey8, bitmap_kind::indexed, bitmap_kind::indexed_alpha, packed_color::grey(7)},
        {packed_rgb, bitmap_kind::packed, bitmap_kind::packed_alpha, {0, 227, 58}},  // 0, 56 of 63, 7 of 31
        {grey16, bitmap_kind::grey, bitmap_kind::grey_alpha, packed_color::grey(7)},
        {rgb8, bitmap_kind::rgba, bitmap_kind::rgba, packed_color::grey(7)},
    };
    for (const auto& [layout, opaque, translucent, color] : cases) {
        SCOPED_TRACE(static_cast<int>(layout));
        // Six bytes are what two rgb8 pixels need; the narrower layouts use only the first of
        // them.
        stored_image = {.size = {2, 1}, .layout = layout, .bytes = std::vector<std::uint8_t>(6, 7), .alpha = {1, 1}};
        // Entry 7 is red, so indexed8 must use the stored palette, while grey8 must ignore it and
        // still give grey 7.
        stored_image.palette[7] = {1, 0, 0};
        auto picture = read_bitmap(input);
        EXPECT_EQ(picture->kind_code(), opaque);
        EXPECT_EQ(picture->get_colorref(1, 0), color);

        // One translucent pixel is enough to keep the alpha channel, and the colour beside it must
        // stay as it was.
        stored_image.alpha[1] = 0.2f;
        picture = read_bitmap(input);
        EXPECT_EQ(picture->kind_code(), translucent);
        EXPECT_EQ(picture->get_colorref(1, 0), color);
        EXPECT_FLOAT_EQ(picture->get_alpha(1, 0), 0.2f);
    }
}

TEST_F(whole_bitmap, a_picture_returns_through_uneven_tiles_with_progress_by_area) {
    bitmap24a picture;
    picture.allocate(3, 3);
    // Steps of 7 repeat only after 256 bytes, so a tile stored in the wrong place shows up in the
    // comparison.
    for (std::uint8_t value = 0; std::uint8_t & byte : picture.pixels()) byte = value += 7;
    std::vector<float> reports;
    // Multiplying by the nine cells turns the fraction into an area. The tiles cover 4, 2, 2 and 1
    // cells, so the sums are 4, 6, 8 and 9; counting tiles would give equal steps instead.
    progress_reporter progress([&](float done) { reports.push_back(9 * done); });

    image_provider provider(picture);
    write_bitmap(output, provider, &progress);
    EXPECT_THAT(reports, ElementsAre(FloatEq(4), FloatEq(6), FloatEq(8), FloatEq(9)));
    const auto copy = read_bitmap(output);
    EXPECT_TRUE(std::ranges::equal(copy->pixels(), picture.pixels()));
    EXPECT_EQ(copy->source().path(), output.path());
}

TEST_F(whole_bitmap, writes_grey_at_each_depth_with_the_georeference) {
    bitmap24 picture;
    picture.allocate(1, 1);
    // Pure green has luminance 0.59, which is 150 of 255 and 38666 of 65535 after rounding. At 24
    // bits the grey value is kept as a float.
    picture.set_colorref(0, 0, {0, 255, 0});
    picture.set_coordsys(heightfield_coordsys::create(coordsys_kind::local));
    image_provider provider(picture);
    // Writes, checks the stored picture, then reads it back to see that the georeference came
    // through at this depth too.
    const auto expect_written = [&](pixel_layout layout, const std::vector<std::uint8_t>& bytes) {
        write_bitmap(output, provider);
        EXPECT_EQ(stored_image.layout, layout);
        EXPECT_EQ(stored_image.bytes, bytes);
        EXPECT_EQ(read_bitmap(output)->coordsys()->kind(), coordsys_kind::local);
    };
    set_output(8, true);
    expect_written(pixel_layout::grey8, {150});
    EXPECT_EQ(stored_image.palette[255], (_RGBcolor{1, 1, 1}));
    set_output(16, true);
    expect_written(pixel_layout::grey16, samples<std::uint16_t>({38666}));
    set_output(24, true);
    expect_written(pixel_layout::grey_f, samples({0.59f}));

    // A format that holds only grey gets float grey at each of these depths, even though grayscale
    // is not set.
    output.select_format(test::add_memory_format({.is_grey_only = true}));
    for (const int bpp : {1, 8, 16}) {
        set_output(bpp, false);
        expect_written(pixel_layout::grey_f, samples({0.59f}));
    }
}

TEST_F(whole_bitmap, reduces_colour_to_a_palette_and_keeps_one_that_is_there) {
    const packed_color quarters[] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {130, 130, 10}};
    bitmap24 picture;
    picture.allocate(8, 8);
    // Paints four 4 by 4 quarters: i / 32 picks the upper or lower half and i % 8 / 4 the left or
    // right. Cell 37 is column 5 of row 4, so it takes colour 2 + 1 = 3.
    for (int i = 0; i < 64; ++i) picture.set_colorref(i % 8, i / 8, quarters[i / 32 * 2 + i % 8 / 4]);
    image_provider colors(picture);
    set_output(8, false);
    write_bitmap(output, colors);
    const auto reduced = read_bitmap(output);
    ASSERT_EQ(reduced->kind_code(), bitmap_kind::indexed);
    for (int i = 0; i < 64; ++i) {
        // The palette need not hold the exact colours, so each cell may be off by a distance below
        // 0.06 on a scale where a channel runs from 0 to 1.
        const _RGBcolor gap = reduced->get_rgb(i % 8, i / 8) - picture.get_rgb(i % 8, i / 8);
        EXPECT_LT(std::hypot(gap.r, gap.g, gap.b), 0.06) << i;
    }

    // The copy is needed because the next write replaces stored_image. A picture that already has
    // a palette must keep both its entries and its indexes, not be reduced again.
    const test::memory_image first = stored_image;
    image_provider indexes(*reduced);
    write_bitmap(output, indexes);
    EXPECT_EQ(stored_image.bytes, first.bytes);
    EXPECT_EQ(stored_image.palette, first.palette);
}

TEST_F(whole_bitmap, a_failed_write_leaves_the_old_file_and_nothing_else) {
    bitmap24 picture;
    picture.allocate(4, 4);
    image_provider provider(picture);
    folder.write("out.mem", "precious");
    // This format claims neither a palette nor grey, so 8 bits per pixel cannot be written.
    output.select_format(test::add_memory_format());
    set_output(8, false);
    try {
        write_bitmap(output, provider);
        ADD_FAILURE();
    } catch (const general_error& error) {
        EXPECT_STREQ(error.what(), "8-bit output format is neither indexed color nor grayscale");
    }
    EXPECT_EQ(folder.read("out.mem"), "precious");

    set_output(24, false);
    // Here the settings are valid and the write stops at its first progress report, after the
    // output was opened. Neither the new file nor its side file may remain, so the folder still
    // counts two entries.
    progress_reporter cancelling([](float) { throw user_cancelled_process(); });
    EXPECT_THROW(write_bitmap(output, provider, &cancelling), user_cancelled_process);
    EXPECT_EQ(folder.read("out.mem"), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // with in.mem
}

TEST_F(whole_bitmap, refuses_files_that_it_cannot_place_or_name) {
    bitmap24 picture;
    image_provider provider(picture);
    EXPECT_THROW(read_bitmap(image_input_ref(folder.path("missing.mem"), format)), cant_open_file);
    EXPECT_THROW(write_bitmap(image_output_ref("/usr/bin/a.mem", format), provider), cant_create_file);
    const image_input_ref unknown(input.path(), data_format_id::none);
    EXPECT_THROW(read_bitmap(unknown), general_error);
    // For the same unknown format that makes read_bitmap throw, probe answers false.
    EXPECT_FALSE(whole_bitmap_io::create_reader(unknown).probe());
    // A width of zero is refused although the file itself can be opened.
    stored_image = {.size = {0, 5}};
    EXPECT_THROW(read_bitmap(input), bad_fileitem);
}

// Without a hook the picture is read as if its channels were known. With one, the hook gets the
// channel count, and what it throws passes out through read_bitmap.
TEST_F(whole_bitmap, unknown_channels_are_put_to_the_hook_if_there_is_one) {
    stored_image = {.size = {1, 1}, .layout = pixel_layout::grey8, .bytes = {5}, .unknown_channels = 3};
    EXPECT_EQ(read_bitmap(input)->get_raw(0, 0), 5);
    const auto cancel = [](channel_mapping&, int channels) {
        EXPECT_EQ(channels, 3);
        throw user_cancelled_process();
    };
    EXPECT_THROW(read_bitmap(input, nullptr, cancel), user_cancelled_process);
}

TEST_F(whole_bitmap, converting_copies_within_a_format_and_recodes_between_two) {
    // Both references have the same format, so the file itself is copied and its text arrives
    // unchanged.
    convert_image_file(input, output);
    EXPECT_EQ(folder.read("out.mem"), "old");

    stored_image = {.size = {1, 1}, .layout = pixel_layout::rgb8, .bytes = {255, 0, 0}};
    output.select_format(test::add_memory_format());
    // Source and target share stored_image, so the pixel must be read before write_info replaces
    // it. At 24 bits per pixel this format gets floats, so 255, 0, 0 turns into 1, 0, 0.
    convert_image_file(input, output);
    EXPECT_EQ(stored_image.bytes, samples({1.0f, 0.0f, 0.0f}));
}

}  // namespace
