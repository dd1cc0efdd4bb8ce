// Our own image codecs, TGA and the high dynamic range formats, judged by outside programs.
#include "images/codecs/codecs.h"

#include <gmock/gmock.h>

#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/bitmap_provider.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/io/image_dataset.h"
#include "images/io/whole_bitmap_io.h"
#include "images/masks/intensity_map_files.h"
#include "images/painted.h"
#include "support/dialog_user.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using testing::EndsWith;
using testing::StartsWith;

// Runs of many lengths, then noise, in eight colours that every depth keeps exactly. No two rows are alike.
_RGBcolor stripes(int x, int y) {
    // In row 0 the quotient is 0 up to x = 94, then 1 up to 134, and the runs go on getting
    // shorter. From x = 250 each pixel differs from the one before. Adding y shifts the colours
    // from row to row.
    const int bits = x < 250 ? x * x / 9000 + y : x * 5 + y;
    // The low three bits switch red, green and blue. Pixel (299, 4) has 1495 + 4 = 1499, whose low
    // bits are 3, so it is yellow; pixel (0, 4) has 4 and is blue. Later tests name these colours.
    return {1.0f * (bits & 1), 1.0f * (bits >> 1 & 1), 1.0f * (bits >> 2 & 1)};
}

// Gives each test a scratch folder of its own and takes pictures through real files in it. Writing
// returns the bytes of the finished file, so that a test can check them directly, and reading goes
// by name, so that the same file can also be given to an outside program.
struct codecs : testing::Test {
    // Lets a test pass a temporary picture. Inside, the parameter has a name and is therefore an
    // lvalue, so the call goes to the other overload and not back to this one.
    std::string write(const char* name, painted&& picture, const image_write_params* options = nullptr) {
        return write(name, picture, options);
    }

    std::string write(const char* name, painted& picture, const image_write_params* options = nullptr) {
        image_output_ref file(folder.path(name));
        if (options) file.params()->assign(*options);
        write_bitmap(file, picture);
        return folder.read(name);
    }

    std::unique_ptr<bitmap> read(const char* name) { return read_bitmap(image_input_ref(folder.path(name))); }

    std::unique_ptr<bitmap> read(const char* name, const std::string& bytes) {
        folder.write(name, bytes);
        return read(name);
    }

    // The first pixel that differs, or nothing.
    static std::string difference(const bitmap& image, painted& picture) {
        // The sizes are compared first, so that the loops below never ask the painted picture for
        // a pixel that it lacks.
        if (image.size() != picture.size) return "size";
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The painted levels are clamped to bytes before they are compared, so the check
                // is exact for colours that a byte can hold, and for others it tells only about
                // their clamped form.
                if (image.get_colorref(x, y) != clamped_color(picture.get_rgb(x, y)))
                    return testing::PrintToString(std::pair(x, y));
            }
        }
        return "";
    }

    // What POV-Ray finds in the middle of a pixel, given as fractions of the picture from its bottom left.
    std::string povray_reads(const std::string& type, const std::string& name, double u, double v) {
        // The scene turns the image into a function, evaluates it at (u, v) and writes the three
        // levels with two decimals. Both gammas are 1, so that the levels come out unconverted.
        // The picture rendered is a single pixel that is neither shown nor kept, because the work
        // is done while the scene is parsed.
        folder.write(
            "probe.pov",
            "#version 3.7; global_settings { assumed_gamma 1 }\n#declare f = function { pigment { image_map { " + type +
                " \"" + name + "\" gamma 1 } } }\n#declare c = f(" + std::to_string(u) + ", " + std::to_string(v) +
                ", 0);\n#fopen out \"probe.txt\" write\n#write(out, vstr(3, c, \" \", 0, 2))\n#fclose out\n");
        // The scene names the image and the probe file without a folder, so POV-Ray has to run
        // inside the scratch folder.
        test::shell_output("cd " + folder.path() + " && povray -D -F +W1 +H1 probe.pov");
        return folder.read("probe.txt");
    }

    test::scratch_folder folder;
};

// Builds the 18 bytes before the pixels of a 3 x 2 image. Types 1 and 9, plain and run-length
// coded, are the paletted ones and set the flag in the second byte. The palette argument holds
// five bytes: first entry, number of entries and bits per entry. The literals carry the s suffix
// because they contain zero bytes, at which an ordinary string would end.
std::string tga_header(char type, char depth, char descriptor, const std::string& palette = "\0\0\0\0\0"s) {
    return "\0"s + (type % 8 == 1 ? '\1' : '\0') + type + palette + "\0\0\0\0\3\0\2\0"s + depth + descriptor;
}

TEST_F(codecs, tga_reads_back_equal_in_every_form) {
    painted picture({300, 5}, stripes);
    picture.translucent = true;
    TGA_write_params options;
    for (const int bpp : {15, 24}) {
        for (const int form : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << bpp << " bpp, form " << form);
            options.bpp = bpp;
            // The two bits of the form choose compression and row order, so 0 to 3 cover the four
            // combinations.
            options.compressed = form & 1;
            options.bottom_up = form & 2;
            write("a.tga", picture, &options);
            const auto image = read("a.tga");
            EXPECT_EQ(difference(*image, picture), "");
            EXPECT_EQ(image->get_alpha(0, 4), 1);
            // At 15 bits per pixel one bit is left for alpha, so 0.2 drops to 0. With 24 bits of
            // colour the alpha has a byte, and 51 / 255 is 0.2 again.
            EXPECT_FLOAT_EQ(image->get_alpha(1, 4), bpp == 15 ? 0 : 0.2f);
        }
    }
    // The last pass leaves a compressed bottom-up file of 24 bits. The point lies in the first
    // pixel of the bottom row, (0, 4), which is blue.
    EXPECT_EQ(povray_reads("tga", "a.tga", 0.001, 0.1), "0.00 0.00 1.00");
}

TEST_F(codecs, tga_writes_the_stated_bytes) {
    TGA_write_params options;
    options.compressed = true;
    // The levels 7 and -1 are out of range and must come out as 255 and 0.
    const auto red_then_others = [](int x, int) { return _RGBcolor{x < 200 ? 7.0f : 0, x == 200 ? 1.0f : 0, -1}; };
    // The 200 red pixels exceed the 128 that one packet can hold: 0xff repeats a pixel 128 times
    // and 0xc7 the other 72. The byte 1 then announces two literal pixels, green and black.
    // Colours are stored blue first.
    EXPECT_EQ(
        write("a.tga", {{202, 1}, red_then_others}, &options),
        "\0\0\x0a\0\0\0\0\x18\0\0\0\0\xca\0\1\0\x18\x20"s + "\xff\0\0\xff"s + "\xc7\0\0\xff"s + "\1\0\xff\0\0\0\0"s);

    options.bpp = 8;
    // Type 9 is a run-length coded image with a palette, here of 256 entries with 24 bits each.
    // Its colours may be slightly off, hence the tolerance below.
    EXPECT_THAT(write("b.tga", {{300, 5}, stripes}, &options), StartsWith("\0\1\x09\0\0\0\1\x18"s));
    EXPECT_NEAR(read("b.tga")->get_rgb(0, 1).r, 1, 0.05);
}

TEST_F(codecs, tga_reads_packets_across_rows_and_parts_of_a_bottom_up_file) {
    // A palette of 16-bit red and blue; four of red, then a blue and a red.
    const auto image = read("a.tga", tga_header(9, 8, 0, "\0\0\2\0\x10"s) + "\0\x7c\x1f\0"s + "\x83\0\1\1\0"s);
    // Without the top-down bit the file starts with the bottom row. The run of four fills that row
    // and the first pixel of the top one, and the literal packet supplies the 1 and 0 after it.
    EXPECT_THAT(image->pixels(), testing::ElementsAre(0, 1, 0, 0, 0, 0));
    EXPECT_EQ(image->get_colorref(1, 0), (packed_color{0, 0, 255}));

    const auto source = whole_bitmap_io::create_reader(image_input_ref(folder.path("a.tga"))).open_dataset();
    // The window asks for columns 1 and 2 of the top row. That row comes last in the file, so the
    // reader has to get through the run that crosses into it first.
    source->window = {1, 0, 2, 0};
    image_tile tile;
    source->read_next_tile(tile);
    EXPECT_THAT(tile.bytes(), testing::ElementsAre(1, 0));

    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows it. Unsplit, the digits 23456 would become part of the first byte.
    EXPECT_EQ(read("grey.tga", tga_header(3, 8, 0x20) + "\x10"
                                                        "23456")
                  ->get_colorref(0, 0),
              packed_color::grey(16));
}

TEST_F(codecs, damaged_files_are_refused) {
    // A complete file, which the last case cuts short by one byte.
    const std::string qi = write("good.qi", {{3, 2}, stripes});
    // Each entry breaks one thing. The first palette claims 257 entries, 17 bytes fall one short
    // of 3 x 2 pixels of three bytes, and the packet 0x84 repeats its pixel five times where six
    // are needed. The MVS headers give an unknown depth, a width of 2147483647, and 32767 x 32767
    // pixels with a single byte of data.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a.tga", tga_header(1, 8, 0, "\0\0\1\1\x18"s), "palette too large"},
        {"a.tga", tga_header(1, 24, 0), "paletted images greater than 8 bpp not supported"},
        {"a.tga", tga_header(2, 15, 0), "bad pixel depth"},
        {"a.tga", tga_header(2, 24, 0) + std::string(17, 'x'), "TGA file does not have enough data"},
        {"a.tga", tga_header(10, 24, 0) + "\x84rgb", "unexpected end of file encountered"},
        {"a.mvs", "mvvw\1", "file is not MVS format"},
        {"a.mvs", "msel\2", "unsupported MVS version"},
        {"a.mvs", "msel\1\3\1\0\0\0\1\0\0\0x"s, "bad enum 3"},
        {"a.mvs", "msel\0\xff\xff\xff\x7f\1\0\0\0x"s, "unsupported image dimensions"},
        {"a.mvs", "msel\0\xff\x7f\0\0\xff\x7f\0\0x"s, "unexpected end of file encountered"},
        {"a.qi", "QRNI\1", "unknown Quorin image file version"},
        {"a.qi", "QRNI\0"s, "file does not contain requested item"},
        {"a.qi", qi.substr(0, qi.size() - 1), "cannot find image pixel data"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT([&] { read(each.name, each.bytes); }, test::throws_text<exception>(each.message));
    }
}

TEST_F(codecs, an_image_too_large_for_its_format_leaves_the_old_file) {
    folder.write("a.qi", "old");
    // The write has to fail before it touches the target, or the old content would be lost.
    EXPECT_THROW(write("a.qi", {{24001, 1}, stripes}), general_error);
    EXPECT_EQ(folder.read("a.qi"), "old");
}

TEST_F(codecs, mvs_codes_runs_and_zeros) {
    // Pixels are packed from the high bits into bytes, or words at 16 bits. A zero unit opens a
    // code: 0x80 after it means one zero, otherwise four bytes of count, high byte first, and the
    // repeated unit follow. So 64 white pixels at 1 bit are eight bytes 0xff, coded as 0, the
    // count 8 and 0xff. Four equal bytes are still written out, while five become a run, and so do
    // two zeros.
    const struct {
        int bpp;
        std::vector<float> levels;
        std::string coded;
    } cases[] = {
        {1, std::vector<float>(64, 1), "\0\0\0\0\x08\xff"s},
        {2, {1, 0, 1 / 3.0f, 2 / 3.0f, 1}, "\xc6\xc0"s},
        {4, {0.2f, 1, 0, 0}, "\x3f\0\x80"s},
        {8, {1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1}, "\xff\xff\xff\xff\0\0\0\0\2\0\0\0\0\0\5\xff"s},
        {16, {0, 256 / 65535.0f, 0, 0, 1}, "\0\0\x80\0\1\0\0\0\0\0\2\0\0\xff\xff"s},
    };
    for (const auto& [bpp, levels, coded] : cases) {
        MVS_image_write_params options;
        options.bpp = bpp;
        const int width = static_cast<int>(levels.size());
        // The init-capture gives the lambda a reference of its own, because before C++20 a
        // structured binding cannot be captured by name.
        const auto level = [&levels = levels](int x, int) { return grey_color(levels[x]); };
        EXPECT_EQ(write("a.mvs", {{width, 1}, level}, &options),
                  "msel\1"s + char(bpp) + char(width) + "\0\0\0\1\0\0\0"s + coded);
        const auto image = read("a.mvs");
        for (int x = 0; x < width; ++x) EXPECT_NEAR(image->get_rgb(x, 0).r, levels[x], 1e-6) << bpp << " bpp at " << x;
    }
    // A version 0 header has no depth byte and its pixels take 8 bits. One run of two covers both
    // rows, and 0x33 widens to 0x33 x 257 = 0x3333.
    EXPECT_EQ(read("old.mvs", "msel\0\1\0\0\0\2\0\0\0\0\0\0\0\2\x33"s)->get_raw(0, 1), 0x3333);
}

// One run of 65535 x 65535 words. The header is read at once, without going through the rows unit by unit.
TEST_F(codecs, mvs_header_of_a_whole_picture_in_one_run_is_read_at_once) {
    // The count 0xfffe0001 is 65535 x 65535 = 4294836225. It fits an unsigned 32-bit number but
    // not a signed one.
    folder.write("a.mvs", "msel\1\x10\xff\xff\0\0\xff\xff\0\0"s + "\0\0\xff\xfe\0\1\x12\x34"s);
    EXPECT_EQ(whole_bitmap_io::create_reader(image_input_ref(folder.path("a.mvs"))).get_size(),
              (int_size{65535, 65535}));
}

TEST_F(codecs, qi_keeps_pixels_alpha_and_georeference) {
    const auto ground = heightfield_coordsys::create(coordsys_kind::local);
    ground->raster_size_source = [] { return int_size{300, 5}; };
    ground->set_spacing_x(12.5);
    painted picture({300, 5}, stripes);
    picture.translucent = true;
    // The picture gets a plain pointer, so ground has to outlive it.
    picture.coordsys = ground.get();

    qi_write_params options;
    for (const int alpha_bpp : {8, 16}) {
        options.alpha_bpp = alpha_bpp;
        // The item w follows the signature, with a length of 4 and then the width, 0x012c = 300,
        // low byte first.
        EXPECT_THAT(write("a.qi", picture, &options), StartsWith("QRNI\0\1w\4\0\0\0\x2c\1"s));
        const auto image = read("a.qi");
        EXPECT_EQ(difference(*image, picture), "");
        EXPECT_FLOAT_EQ(image->get_alpha(299, 4), 0.2f);
        EXPECT_EQ(image->coordsys()->spacing_x(), 12.5);
    }

    test::dialog_user user;
    // The answer has to be in place before edit_options opens the dialog.
    user.expect("Quorin Image Output Options", [](auto& dialog) { dialog.set("Quality", "8 bpp (256 colors)").ok(); });
    ASSERT_TRUE(options.edit_options({}));
    write("b.qi", {{300, 5}, stripes}, &options);
    EXPECT_TRUE(read("b.qi")->is_indexed());
    EXPECT_NEAR(read("b.qi")->get_rgb(0, 2).g, 1, 0.05);
    // No georeference was given for this picture, and reading it back yields the raster kind.
    EXPECT_EQ(read("b.qi")->coordsys()->kind(), coordsys_kind::raster);
}

TEST_F(codecs, high_range_formats_keep_levels_above_one) {
    const auto bright = [](int, int) { return _RGBcolor{2, 0.5f, 0.25f}; };
    const std::string exr = write("a.exr", {{1, 1}, bright});
    // The magic number and version (8), the eight attributes that every file has (304), the end of the header (1),
    // the offset of the one line (8), and the line: its y, its size and three halves (14).
    EXPECT_EQ(exr.size(), 335u);
    // The channels lie in the order blue, green, red, as halves with the low byte first: 0x3400 is
    // 0.25, 0x3800 is 0.5 and 0x4000 is 2.
    EXPECT_THAT(exr, EndsWith("\0\x34\0\x38\0\x40"s));
    // The three parts share the exponent 0x82, which scales by 2 to the power 130 - 128 = 4. Red
    // is then 127 / 256 x 4, about 1.98, a little under the 2 that went in. The same loss explains
    // the 2.99 expected from POV-Ray below.
    EXPECT_THAT(write("a.hdr", {{1, 1}, bright}), EndsWith("\n\n-Y 1 +X 1\n\x7f\x1f\x0f\x82"));
    // A row of 200 is coded channel by channel after its width, 0xc8. A run holds at most 127
    // bytes, so red takes two: 0xff for 127 and 0xc9 for the other 73.
    EXPECT_THAT(write("a.hdr", {{200, 1}, bright}), testing::HasSubstr("\2\2\0\xc8\xff\x7f\xc9\x7f\xff\x1f"s));

    // The last pixel of the bottom row has the bits 3, after runs and noise of every length.
    painted picture({300, 5}, [](int x, int y) { return stripes(x, y) * 3; });
    write("b.exr", picture);
    write("b.hdr", picture);
    EXPECT_EQ(povray_reads("exr", "a.exr", 0.5, 0.5), "2.00 0.50 0.25");
    EXPECT_EQ(povray_reads("exr", "b.exr", 0.999, 0.1), "3.00 3.00 0.00");
    EXPECT_THAT(povray_reads("hdr", "b.hdr", 0.999, 0.1), testing::MatchesRegex("2.99 2.99 0.0."));
}

TEST_F(codecs, openexr_rows_lie_where_the_offset_table_says) {
    // Red counts the columns, green the rows by halves, and blue is 65504, the largest finite half
    // (0x7bff). A swapped channel, row or column would thus show in the bytes.
    const auto ramp = [](int x, int y) { return _RGBcolor{static_cast<float>(x), 0.5f * y, 65504}; };
    const std::string exr = write("a.exr", {{3, 2}, ramp});
    const std::string header = test::shell_output("exrheader " + folder.path("a.exr"));
    for (const char* line : {"compression (type compression): none", "dataWindow (type box2i): (0 0) - (2 1)",
                             "displayWindow (type box2i): (0 0) - (2 1)", "lineOrder (type lineOrder): increasing y",
                             "B, 16-bit floating-point, sampling 1 1", "R, 16-bit floating-point, sampling 1 1"})
        EXPECT_THAT(header, testing::HasSubstr(line));

    // 313 bytes of header, two offsets, and rows of 8 + 3 x 6 bytes: blue, green, then red.
    const std::string blue = "\xff\x7b\xff\x7b\xff\x7b"s, red = "\0\0\0\x3c\0\x40"s;
    const std::string first_row = "\0\0\0\0\x12\0\0\0"s + blue + "\0\0\0\0\0\0"s + red;
    const std::string second_row = "\1\0\0\0\x12\0\0\0"s + blue + "\0\x38\0\x38\0\x38"s + red;
    // The table starts at 313 and takes 16 bytes, so the first row lies at 329 = 0x149. The second
    // follows 26 bytes later, at 355 = 0x163.
    EXPECT_EQ(exr.substr(313), "\x49\1\0\0\0\0\0\0\x63\1\0\0\0\0\0\0"s + first_row + second_row);

    // Reading every row through the offset table, the OpenEXR tools find the same samples.
    test::shell_output("exrmaketiled -z none " + folder.path("a.exr") + " " + folder.path("tiled.exr"));
    // The tiled file holds both rows in one tile, so their samples meet without the eight bytes of
    // y and size that precede each row in the original.
    EXPECT_THAT(folder.read("tiled.exr"), EndsWith(first_row.substr(8) + second_row.substr(8)));

    // A mask goes out as grey: the same level in every channel.
    intensity_map8 mask;
    mask.allocate(3, 1);
    // 51 of 255 is 0.2, the half 0x3266, and 255 is 1, the half 0x3c00.
    for (int x = 0; x < 3; ++x) mask.set_value(x, 0, std::array{0, 51, 255}[x]);
    save(mask, image_output_ref(folder.path("mask.exr")));
    EXPECT_THAT(folder.read("mask.exr"),
                EndsWith("\0\0\x66\x32\0\x3c"s + "\0\0\x66\x32\0\x3c"s + "\0\0\x66\x32\0\x3c"s));
}

TEST_F(codecs, the_options_dialog_starts_on_a_depth_that_it_shows) {
    TGA_write_params options;
    options.bpp = 8;
    test::dialog_user user;
    // The dialogs are answered in this order: the first is cancelled and must leave the 8 in
    // place, the second is accepted.
    user.expect_cancel("Targa Bitmap Output Options");
    user.expect("Targa Bitmap Output Options", [](test::dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Quality"),
                    testing::ElementsAre("15 bpp (32,768 colors)", "24 bpp (millions of colors)"));
        dialog.set("Use RLE compression", true).ok();
    });
    EXPECT_FALSE(options.edit_options(std::array{15, 24}));
    EXPECT_EQ(options.bpp, 8);
    EXPECT_TRUE(options.edit_options(std::array{15, 24}));
    // 8 is not among the depths offered, so the dialog starts on the first, 15. The user never
    // touches the quality, yet accepting stores the 15 that was shown.
    EXPECT_EQ(options.description(), "Quality: 15 bpp\nCompressed: yes\nScanline order: top-down\n");
}

}  // namespace
}  // namespace quorin
