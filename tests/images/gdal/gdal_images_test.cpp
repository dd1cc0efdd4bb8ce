// Pictures read and written through GDAL.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "foundation/progress_reporter.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "heightfield/masks/intensity_map.h"
#include "images/bitmaps/image_provider.h"
#include "images/gdal/gdal_write_params.h"
#include "images/io/dataset_transfer.h"
#include "images/io/image_dataset.h"
#include "images/io/image_formats.h"
#include "images/io/whole_bitmap_io.h"
#include "images/masks/intensity_map_files.h"
#include "images/painted.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Gives each pixel a colour that can be worked out from its place. In a picture of 40 by 36, red
// reaches 195 and green 245, while x * y wraps at 256. Pixel (39, 2) is 195, 14, 78, the triple
// that recurs in the tests below.
packed_color ramp_at(int x, int y) {
    return {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7), static_cast<std::uint8_t>(x * y)};
}

// Writes the ramp through the library and examines the file with GDAL's own command-line tools, so
// that an error shared by writer and reader cannot hide. The other way round, the tools make files
// for the library to read. Everything happens in a scratch folder, whose listing shows what was
// left behind.
struct gdal_images : testing::Test {
    std::string run(const std::string& command) { return test::shell_output("cd " + folder.path() + " && " + command); }
    std::string info(const std::string& name) { return run("gdalinfo " + name); }
    std::string values_at(const std::string& name, const std::string& place) {
        // The tool prints one value per band on its own line; xargs joins them with spaces and
        // drops the last line break.
        return run("gdallocationinfo -valonly " + name + " " + place + " | xargs echo -n");
    }

    void write(const std::string& name, const image_write_params* options = nullptr,
               progress_reporter* progress = nullptr) {
        // Without an explicit format, the extension of the name decides which driver writes.
        image_output_ref file(folder.path(name));
        // Copies the options into those of the file's own format, which need not be the format
        // they were made for.
        if (options) file.params()->assign(*options);
        write_bitmap(file, ramp, progress);
    }

    std::unique_ptr<bitmap> read(const std::string& name, const channel_mapping_hook& hook = {}) {
        // The format is named outright for .img files, and the channel mapping hook is passed on
        // for these alone.
        if (name.ends_with(".img"))
            return read_bitmap(image_input_ref(folder.path(name), data_format_id::hfa), nullptr, hook);
        return read_bitmap(image_input_ref(folder.path(name)));
    }

    // A set sorts the names, so comparisons do not depend on the order in which the folder lists
    // them.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.insert(entry.path().filename());
        return names;
    }

    test::scratch_folder folder;
    painted ramp{{40, 36}, [](int x, int y) { return _RGBcolor::from_colorref(ramp_at(x, y)); }};
};

TEST_F(gdal_images, all_formats_are_listed_and_say_why_a_file_does_not_open) {
    const auto& formats = image_formats::instance().all();
    ASSERT_EQ(formats.size(), 45u);
    EXPECT_EQ(formats.front()->id, data_format_id::qi);
    EXPECT_EQ(formats.back()->id, data_format_id::adrg);

    write("a.png");
    // Returns a callable instead of opening at once, because the matcher has to catch the
    // exception itself.
    const auto opening = [&](data_format_id id, const char* name) {
        return [=, this] { image_formats::instance().find(id)->open(folder.path(name))->open(false); };
    };
    // The file is a sound PNG, so the refusal shows that each format tries its own driver and not
    // whichever fits.
    for (const data_format_id id : {data_format_id::fuji_bas, data_format_id::ida, data_format_id::tiff})
        EXPECT_THAT(opening(id, "a.png"), test::throws_text<general_error>("can't create GDAL read dataset"));
    EXPECT_THROW(opening(data_format_id::png, "b.png")(), file_not_found);
    // An MFF2 image is a folder, so a missing one is reported as a folder and not as a file.
    EXPECT_THROW(opening(data_format_id::mff2, "b")(), folder_not_found);
}

TEST_F(gdal_images, lossless_formats_keep_every_byte_and_leave_no_side_files) {
    for (const char* name : {"a.bmp", "a.png", "a.ppm", "a.tif"}) {
        write(name);
        // Checks the bytes with GDAL's tool first and then, at another pixel, with the library's
        // reader.
        EXPECT_EQ(values_at(name, "39 2"), "195 14 78") << name;
        EXPECT_EQ(read(name)->get_colorref(3, 35), ramp_at(3, 35)) << name;
    }
    write("a.gif");
    write("a.jpg");
    EXPECT_THAT(info("a.gif"), HasSubstr("ColorInterp=Palette"));
    // GIF and JPEG change the colours, so their pixels are not compared, but like the others they
    // must add no file of metadata beside the picture.
    EXPECT_THAT(files(), ElementsAre("a.bmp", "a.gif", "a.jpg", "a.png", "a.ppm", "a.tif"));
}

TEST_F(gdal_images, options_reach_the_driver) {
    TIFF_write_params tiff;
    tiff.compression = tiff_compression::lzw;
    tiff.planar = true;
    write("a.tif", &tiff);
    // Storing the planes apart appears as band interleaving in GDAL's terms.
    EXPECT_THAT(info("a.tif"), AllOf(HasSubstr("COMPRESSION=LZW"), HasSubstr("INTERLEAVE=BAND")));
    EXPECT_EQ(values_at("a.tif", "39 2"), "195 14 78");

    JPEG_write_params jpeg;
    jpeg.bpp = 8;
    jpeg.grayscale = jpeg.progressive = true;
    // Zero is the lowest quality and must reach the driver as a value, not as a sign that none was
    // set.
    jpeg.quality = 0;
    write("a.jpg", &jpeg);
    EXPECT_THAT(info("a.jpg"), AllOf(HasSubstr("ColorInterp=Gray"), Not(HasSubstr("Band 2"))));
    EXPECT_THAT(folder.read("a.jpg"), HasSubstr("\xff\xc2"));  // the marker of a progressive frame

    BMP_write_params bmp;
    bmp.bpp = 8;
    write("a.bmp", &bmp);
    // With 8 bits the colours are squeezed into a palette, so the red of 195 is met only roughly.
    EXPECT_NEAR(read("a.bmp")->get_colorref(39, 2).red, 195, 24);
    EXPECT_THAT(files(), ElementsAre("a.bmp", "a.jpg", "a.tif"));
}

TEST_F(gdal_images, alpha_gets_a_band_only_where_the_format_has_room) {
    ramp.translucent = true;
    write("a.png");
    // The fourth value is alpha: 0.2 * 255 = 51.
    EXPECT_EQ(values_at("a.png", "39 2"), "195 14 78 51");
    EXPECT_FLOAT_EQ(read("a.png")->get_alpha(39, 2), 0.2f);

    PNG_write_params indexed;
    indexed.bpp = 8;
    write("b.png", &indexed);
    // An 8-bit PNG is one band of palette indices, which leaves no place for alpha.
    EXPECT_THAT(info("b.png"), AllOf(HasSubstr("ColorInterp=Palette"), Not(HasSubstr("Band 2"))));
    // The PNG options are used for a TIFF here. Their 8 bits carry over, but TIFF can hold an
    // alpha band beside the palette.
    write("b.tif", &indexed);
    EXPECT_THAT(info("b.tif"), AllOf(HasSubstr("ColorInterp=Palette"), HasSubstr("ColorInterp=Alpha")));
    EXPECT_FLOAT_EQ(read("b.tif")->get_alpha(39, 2), 0.2f);
}

TEST_F(gdal_images, a_mask_keeps_its_levels) {
    const auto mask = new_intensity_map(16);
    mask->allocate(3, 1);
    // The middle value is an exact 16-bit level just above one half. In 8 bits it is 127.502,
    // which rounds to 128.
    mask->set_row(0, 0, std::vector<float>{0, 32768 / 65535.0f, 1});
    // Depth decides the form: 16 bits keep the level itself, 8 bits its rounded value, and 24 bits
    // repeat that in three bands.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"a.png", 16, "32768"}, {"b.png", 8, "128"}, {"a.bmp", 8, "128"}, {"b.bmp", 24, "128 128 128"}};
    for (const auto& [name, bpp, middle] : cases) {
        image_output_ref file(folder.path(name));
        file.write_params()->bpp = bpp;
        save(*mask, file);
        EXPECT_EQ(values_at(name, "1 0"), middle) << name;
    }
    EXPECT_EQ(values_at("a.png", "2 0"), "65535");
}

TEST_F(gdal_images, a_tiled_file_is_read_whole_or_in_part) {
    write("a.tif");
    // Blocks of 16 do not divide 40 by 36, so the last column and row of blocks are partly empty.
    run("gdal_translate -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 a.tif b.tif");
    // Both edges of a window are included, so the first one is the whole picture. The second
    // starts and ends inside blocks, across columns 0 to 2 and rows 0 and 1 of them.
    for (const int_rect window : {int_rect{0, 0, 39, 35}, int_rect{5, 9, 33, 20}}) {
        const auto source = whole_bitmap_io::create_reader(image_input_ref(folder.path("b.tif"))).open_dataset();
        source->window = window;
        // The picture is as large as the window and counts from its corner, hence the subtraction
        // in the comparison below.
        const auto picture = read_dataset(*source, nullptr);
        for (int y = window.top; y <= window.bottom; ++y) {
            for (int x = window.left; x <= window.right; ++x)
                ASSERT_EQ(picture->get_colorref(x - window.left, y - window.top), ramp_at(x, y)) << x << " " << y;
        }
    }
}

TEST_F(gdal_images, key_colors_and_palettes_give_alpha) {
    write("a.tif");
    // The triple is the colour of pixel (1, 1), which becomes transparent. Pixel (2, 1) is 10, 7,
    // 2 and stays opaque.
    run("gdal_translate -mo 'NODATA_VALUES=5 7 1' a.tif rgb.tif");
    // Takes the red band alone, where pixel (1, 1) is 5 and pixel (2, 1) is 10, and widens it to
    // 16 bits to test the key at that depth.
    run("gdal_translate -b 1 -colorinterp gray -ot UInt16 -a_nodata 5 a.tif grey.tif");
    for (const char* name : {"rgb.tif", "grey.tif"}) {
        const auto picture = read(name);
        EXPECT_EQ(picture->get_alpha(1, 1), 0) << name;
        EXPECT_EQ(picture->get_alpha(2, 1), 1) << name;
    }

    // The band has no source, so each pixel is index 0 and takes the one palette entry, whose
    // fourth component 51 is an alpha of 0.2.
    folder.write("a.vrt", R"(<VRTDataset rasterXSize="2" rasterYSize="2"><VRTRasterBand dataType="Byte" band="1">
        <ColorInterp>Palette</ColorInterp><ColorTable><Entry c1="9" c2="8" c3="7" c4="51"/></ColorTable>
        </VRTRasterBand></VRTDataset>)");
    run("gdal_translate a.vrt a.png");
    EXPECT_EQ(read("a.png")->get_colorref(1, 1), (packed_color{9, 8, 7}));
    EXPECT_FLOAT_EQ(read("a.png")->get_alpha(1, 1), 0.2f);

    // Signed samples are refused with a message of their own instead of being read as unsigned
    // ones.
    run("gdal_create -outsize 2 2 -ot Int16 signed.tif");
    EXPECT_THAT([&] { read("signed.tif"); }, test::throws_text<general_error>("unsupported GDAL band pixel depth"));
}

TEST_F(gdal_images, unlabelled_bands_follow_the_mapping_unless_there_are_four) {
    run("gdal_create -outsize 2 2 -bands 3 -burn 51 -burn 102 -burn 204 three.img");
    // Reads the file with a hook that replaces the proposed mapping, and checks that the hook is
    // told the number of bands.
    const auto mapped = [&](channel_mapping chosen) {
        return read("three.img", [&](channel_mapping& mapping, int count) {
            EXPECT_EQ(count, 3);
            mapping = chosen;
        });
    };
    // With no hook the first band is shown as grey.
    EXPECT_EQ(read("three.img")->get_colorref(1, 1), packed_color::grey(51));
    // Pairs are channel and role: band 3 with 204 becomes red, band 2 green and band 1 blue, which
    // reverses the order in the file.
    EXPECT_EQ(mapped({color_space::rgb, {{3, 0}, {2, 1}, {1, 2}}})->get_colorref(1, 1), (packed_color{204, 102, 51}));
    // Band 3 is magenta, so green is 255 - 204 = 51. Cyan and yellow have no band and count as no
    // ink, which leaves red and blue at 255. Band 1 goes to role 3, alpha, and 51 / 255 is 0.2.
    const auto inks = mapped({color_space::cmy, {{1, 3}, {3, 1}}});
    EXPECT_EQ(inks->get_colorref(1, 1), (packed_color{255, 51, 255}));
    EXPECT_FLOAT_EQ(inks->get_alpha(1, 1), 0.2f);

    run("gdal_create -outsize 2 2 -bands 4 -burn 255 -burn 0 -burn 0 -burn 0 four.img");
    // Four bands are taken as cyan, magenta, yellow and black: full cyan removes the red and
    // nothing else.
    EXPECT_EQ(read("four.img")->get_colorref(1, 1), (packed_color{0, 255, 255}));
}

TEST_F(gdal_images, the_georeference_survives_in_every_format) {
    run("gdal_create -outsize 4 2 -bands 3 -a_srs EPSG:32633 -a_ullr 500000 4000000 500040 3999980 source.tif");
    const auto picture = read("source.tif");
    // The origin is the centre of the top left pixel. Pixels are 10 metres wide and high, so it
    // lies 5 metres inside the corner on both axes.
    EXPECT_EQ(picture->coordsys()->origin_x(), 500005);
    EXPECT_EQ(picture->coordsys()->origin_z(), 3999995);

    image_provider provider(*picture);
    // Each base name is different, so a world file can be traced to the format that wrote it.
    for (const std::string extension : {"tif", "png", "jpg", "gif", "bmp"}) {
        const std::string name = extension + "." + extension;
        write_bitmap(image_output_ref(folder.path(name)), provider);
        // GDAL reports the outer corner, so the half pixel that was added on reading must be taken
        // off again on writing.
        EXPECT_THAT(info(name),
                    AllOf(HasSubstr("UTM zone 33N"), HasSubstr("Origin = (500000.0"), HasSubstr(",4000000.0")));
        // TIFF holds the georeference itself; the other formats get a world file beside them.
        EXPECT_EQ(files().contains(extension + ".wld"), extension != "tif") << name;
    }

    run(R"(gdal_create -outsize 4 2 -a_srs 'LOCAL_CS["site",UNIT["foot",0.3048]]' -a_ullr 0 2 4 0 local.tif)");
    // The unit is recognised although the coordinate system is a local one with no place on Earth.
    EXPECT_EQ(read("local.tif")->coordsys()->linear_unit(), measurement::find_unit("ft"));
}

TEST_F(gdal_images, adrg_needs_its_kind_of_name_and_a_place) {
    const auto write_adrg = [&](const char* name) {
        write_bitmap(image_output_ref(folder.path(name), data_format_id::adrg), ramp);
    };
    EXPECT_THAT([&] { write_adrg("a.gen"); },
                test::throws_text<general_error>("can't create GDAL dataset for writing"));
    // The name is now of the right kind, but the ramp has no coordinate system yet.
    EXPECT_THROW(write_adrg("ABCDEF01.gen"), general_error);
    EXPECT_THAT(files(), IsEmpty());

    // A geographic system in degrees, on a raster of the same 40 by 36 pixels as the ramp, so that
    // it can be lent to it.
    run("gdal_create -outsize 40 36 -a_srs EPSG:4326 -a_ullr 10 20 11 19 place.tif");
    const auto place = read("place.tif");
    ramp.coordsys = place->coordsys();
    write_adrg("ABCDEF01.gen");
    EXPECT_EQ(values_at("ABCDEF01.gen", "39 2"), "195 14 78");
}

TEST_F(gdal_images, an_exception_crosses_gdal_and_leaves_no_file) {
    // Throws past the halfway mark, when part of the picture has already been handled and there
    // may be a file to remove.
    progress_reporter cancelling([](float done) {
        if (done > 0.5f) throw user_cancelled_process();
    });
    const auto names = {"a.png", "a.jpg", "a.tif", "a.ppm", "a.bmp"};
    // The exception must come out with its own type, not turned into a general GDAL error.
    for (const char* name : names) EXPECT_THROW(write(name, nullptr, &cancelling), user_cancelled_process) << name;
    // Rows 0 to 19 are delivered and row 20 throws, so this failure comes from the source of the
    // pixels rather than from the progress report.
    ramp.color_at = [](int, int y) { return y < 20 ? _RGBcolor{} : throw code_error{7}; };
    for (const char* name : names) EXPECT_THROW(write(name), code_error) << name;
    EXPECT_THAT(files(), IsEmpty());
}

// The old file stays as it was, and the error names the file and the system's reason.
TEST_F(gdal_images, a_file_that_does_not_fit_is_an_error_that_leaves_the_old_one) {
    // Passing the size limit raises this signal, which ends the process by default. When it is
    // ignored, the write fails with an error code instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    for (const char* name : {"a.png", "a.jpg", "a.gif", "a.tif", "a.ppm", "a.bmp"}) {
        write(name);
        const std::string old = folder.read(name);
        // Nine tenths of the finished size lets the writing begin and fail near its end. The hard
        // limit stays as it was, since an ordinary process could not raise it again.
        const rlimit cramped{old.size() * 9 / 10, unlimited.rlim_max};
        setrlimit(RLIMIT_FSIZE, &cramped);
        std::string refusal;
        // Caught here, so that the limit is lifted again before the checks, whose own output may
        // go to a file.
        try {
            write(name);
        } catch (const exception& error) {
            refusal = error.what();
        }
        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_EQ(refusal, "can't write to file \"" + folder.path(name) + "\": File too large") << name;
        // Compared inside EXPECT_TRUE, so that a failure does not print the binary contents.
        EXPECT_TRUE(folder.read(name) == old) << name;
    }
    // The six pictures are there and nothing else, so the failed attempts left no partial file
    // under another name.
    EXPECT_THAT(files(), ElementsAre("a.bmp", "a.gif", "a.jpg", "a.png", "a.ppm", "a.tif"));
}

TEST_F(gdal_images, a_cut_file_is_an_error) {
    ramp.size = {600, 600};
    for (const char* name : {"a.png", "a.jpg", "a.gif", "a.tif", "a.ppm", "a.bmp"}) {
        write(name);
        const std::string bytes = folder.read(name);
        // Half of the bytes still has the start of the file, so the error may come as late as the
        // reading of the pixels.
        folder.write(name, bytes.substr(0, bytes.size() / 2));
        EXPECT_THROW(read(name), general_error) << name;
    }
    // The header promises 30000 * 30000 * 3 bytes, about 2.7 billion, but three follow. The probe
    // must answer false rather than trust the header.
    folder.write("boast.ppm", "P6\n30000 30000\n255\nabc");
    EXPECT_FALSE(whole_bitmap_io::create_reader(image_input_ref(folder.path("boast.ppm"))).probe());
}

}  // namespace
}  // namespace quorin
