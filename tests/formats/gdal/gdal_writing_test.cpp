// Writing heightfields through GDAL, judged by GDAL's own programs.
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>
#include <map>

#include <cpl_error.h>

#include "document/doc_settings.h"
#include "document/file/doc_file.h"
#include "formats/gdal/gdal_dataset.h"
#include "formats/gdal/gdal_fixture.h"
#include "formats/gdal/gdal_hf_formats.h"
#include "formats/io/memory_dataset.h"
#include "formats/io/msfdoc_dataset.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "support/chunk_items.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using testing::HasSubstr;
using testing::Not;

// A state with these posts and elevation unit, in UTM zone 10 from (500015, 4999985) with posts 30 m apart.
void set_utm_document(mesaform::doc_state& state, const test::rows& posts, const char* unit = "m") {
    test::set_posts(state.hf, posts);
    state.selection.reset_to_heightfield();
    dem_coordsys system;
    system.set_utm_zone(10);
    system.set_raster_size(state.hf.size());
    // The position given is the centre of the first post. GDAL's files name the outer corner, half
    // a post away, so the tests expect an origin of (500000, 5000000) there.
    system.set_geotransform({500015, 30, 0, 4999985, 0, -30});
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(measurement::find_unit(unit));
    state.set_coordsys(system);
}

// One degree of longitude and latitude from 123° W 46° N, in 121 x 121 posts.
void set_dted_cell(mesaform::doc_state& state, int posts, float elevation, const char* unit = "m") {
    test::set_posts(state.hf, posts, posts, [elevation](int, int) { return elevation; });
    state.selection.reset_to_heightfield();
    dem_coordsys system;
    system.set_geographic_from_datum(system.datum_code());
    system.set_raster_size(state.hf.size());
    // The posts on both edges belong to the cell, so 121 of them leave 120 steps in the degree.
    const double step = 1.0 / (posts - 1);
    system.set_geotransform({-123, step, 0, 46, 0, -step});
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(measurement::find_unit(unit));
    state.set_coordsys(system);
}

// A driver of this session's GDAL with a layout of our choosing, beside the formats of the registry.
class test_format final : public GDAL_hf_format {
public:
    // by_copy is handed to the base class to choose between GDAL's two ways of writing: creating a
    // dataset and filling it, or copying a finished one.
    test_format(const char* driver, bool by_copy, GDALDataType type, int bands, unit_category category)
        : GDAL_hf_format({.id = data_format_id{9300},
                          .name = driver,
                          .access = access_mode::read_write,
                          .has_void_value = true,
                          .elev_unit_category = category,
                          .has_elev_coordsys = true,
                          .written_void_value = -32768},
                         driver, by_copy),
          type_(type),
          bands_(bands) {}

    // Ignores the parameters and imposes the type and band count given to the constructor.
    // Inserting into the map leaves an option that is already there as it is.
    void choose_output_layout(const hf_write_params*, bool, gdal_output_layout& layout) const override {
        layout.data_type = type_;
        layout.band_count = bands_;
        layout.options.insert(options.begin(), options.end());
    }

    // Extra creation options for the driver, to be filled in before the format writes.
    std::map<std::string, std::string> options;

private:
    GDALDataType type_;
    int bands_;
};

// Gives two ways to write the document in `state`. write() drives the datasets by hand, so a test
// can pass its own format, range and tile size; export_as() takes the path of a real export, with
// a registered format. Both leave the file in the scratch folder for GDAL's programs to judge.
class gdal_writing : public test::gdal_fixture {
protected:
    // Returns the dataset, closed.
    std::unique_ptr<hf_dataset> write(const hf_format& format, const std::string& name, value_range user_range = {},
                                      std::size_t tile_samples = 0) {
        mesaform::msfdoc_dataset source;
        source.attach(state);
        source.void_unselected = false;
        auto output = format.open(folder.path(name));
        // The size, window, coordinates and range are set before open(true), since the new file is
        // laid out from them. The window is taken from size(), so width and breadth come first.
        output->width = source.window.width();
        output->breadth = source.window.height();
        output->window = int_rect::of_size(output->size());
        output->adopt_coordsys(source.coordsys->clone());
        // A default range means that the caller gave none, and the document's own is used.
        output->user_range = user_range == value_range{} ? source.user_range : user_range;
        output->void_value = -32768;
        // Zero keeps the dataset's own limit.
        if (tile_samples) output->tile_sample_limit = tile_samples;
        output->open(true);
        write_hf_dataset(source, *output);
        // Closed here, so that the file is complete before another program reads it. The caller
        // can still ask the dataset about its layout.
        output->close();
        return output;
    }

    void export_as(data_format_id format, const std::string& name) {
        mesaform::export_document_heightfield(state, hf_output_ref(folder.path(name), format));
    }

    mesaform::doc_state state;
};

TEST_F(gdal_writing, binary_terrain_keeps_the_georeference_and_the_elevations) {
    set_utm_document(state, {{12.25, -3.5, 40}, {0, 1234.5678, 8848}});
    write(test_format("BT", false, GDT_Float32, 1, unit_category::real_only), "utm.bt");
    const std::string described = info("utm.bt");
    EXPECT_THAT(described, HasSubstr("Origin = (500000.000000000000000,5000000.000000000000000)"));
    EXPECT_THAT(described, HasSubstr("Pixel Size = (30.000000000000000,-30.000000000000000)"));
    EXPECT_THAT(described, HasSubstr("UTM zone 10N"));
    // Places are column and row, the order in which values_at takes them.
    const std::vector<std::pair<int_point, double>> expected = {{{0, 0}, 12.25}, {{1, 0}, -3.5},      {{2, 0}, 40},
                                                                {{0, 1}, 0},     {{1, 1}, 1234.5678}, {{2, 1}, 8848}};
    for (const auto& [place, elevation] : expected)
        EXPECT_NEAR(std::stod(values_at("utm.bt", place.x, place.y)), elevation, 0.01) << place.x << "," << place.y;
}

// Metres, feet and survey feet are written as they are. The yard is not among the units kept, so
// its elevations are converted: 100 x 0.9144 = 91.44.
TEST_F(gdal_writing, real_elevations_in_other_units_become_metres) {
    struct unit_case {
        const char* unit;
        const char* written_unit;
        double written;
    };
    for (const auto& [unit, written_unit, written] :
         {unit_case{"sft", "sft", 100}, {"ft", "ft", 100}, {"m", "m", 100}, {"yd", "m", 91.44}}) {
        set_utm_document(state, {{100, 100}, {100, 100}}, unit);
        const auto output = write(test_format("BT", false, GDT_Float32, 1, unit_category::real_only), "units.bt");
        // A cast to a reference throws if the dataset is of another class, which fails the test
        // instead of reading through a null pointer.
        const auto& gdal = dynamic_cast<const GDAL_dataset&>(*output);
        EXPECT_EQ(gdal.elevation_unit_label(), written_unit) << unit;
        EXPECT_NEAR(std::stod(values_at("units.bt", 1, 1)), written, 1e-4) << unit;
    }
}

// The document runs from 1 to 2 km, and the options have to give that range in the unit of the
// written elevations, as 1000 and 2000.
TEST_F(gdal_writing, creation_options_carry_the_user_range_in_metres) {
    test::set_posts(state.hf, {{1, 2}, {1.5, 1}});
    state.selection.reset_to_heightfield();
    local_hf_coordsys system;
    system.set_raster_size(state.hf.size());
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(measurement::find_unit("km"));
    state.set_coordsys(system);

    const auto output = write(test_format("Terragen", false, GDT_Float32, 1, unit_category::real_only), "km.ter");
    const auto& options = dynamic_cast<const GDAL_dataset&>(*output).output_layout().options;
    EXPECT_EQ(options.at("MINUSERPIXELVALUE"), "1000.00000000000000000000");
    EXPECT_EQ(options.at("MAXUSERPIXELVALUE"), "2000.00000000000000000000");
    EXPECT_EQ(options.at("WORLDFILE"), "TRUE");
    // This driver's samples are scaled, so the raw value is not the elevation. gdallocationinfo
    // gives the real one on its "Descaled" line, and sed keeps what follows the colon.
    const std::string descaled = "grep Descaled | sed 's/.*: //'";
    EXPECT_NEAR(std::stod(run("gdallocationinfo km.ter 1 0 | " + descaled)), 2000, 0.02);
    EXPECT_NEAR(std::stod(run("gdallocationinfo km.ter 0 1 | " + descaled)), 1500, 0.02);
}

// Without ground coordinates there is nothing to put into a world file, so that option is missing,
// while the range is still passed on in the document's raw elevations.
TEST_F(gdal_writing, a_raster_system_is_written_without_a_georeference) {
    test::set_posts(state.hf, {{0, 50}, {100, 25}});
    state.selection.reset_to_heightfield();
    state.set_coordsys(raster_hf_coordsys());
    const auto output = write(test_format("GTiff", false, GDT_Float32, 1, unit_category::raw), "raster.tif");
    const auto& options = dynamic_cast<const GDAL_dataset&>(*output).output_layout().options;
    EXPECT_EQ(options.count("WORLDFILE"), 0U);
    EXPECT_EQ(options.at("MINUSERPIXELVALUE"), "0.00000000000000000000");
    EXPECT_THAT(info("raster.tif"), Not(HasSubstr("Coordinate System is:\nPROJCRS")));
    EXPECT_THAT(info("raster.tif"), Not(HasSubstr("Origin")));
    EXPECT_EQ(values_at("raster.tif", 0, 1), "100");
}

// A half moves away from zero on both sides, 12.5 to 13 and -12.5 to -13, and what 16 bits cannot
// hold stops at the ends, 32767 and -32768.
TEST_F(gdal_writing, integers_of_the_create_path_are_rounded_half_away_from_zero) {
    set_utm_document(state, {{12.5, -12.5, -12}, {0.4, 40000, -40000}});
    write(test_format("GTiff", false, GDT_Int16, 1, unit_category::real_only), "int.tif");
    // The outer loop runs over the columns, so the values come column by column: 12.5 and 0.4,
    // then -12.5 and 40000, then -12 and -40000.
    EXPECT_EQ(run("for x in 0 1 2; do for y in 0 1; do gdallocationinfo -valonly int.tif $x $y; done; done | xargs"),
              "13 0 -13 32767 -12 -32768\n");
}

TEST_F(gdal_writing, narrow_blocks_are_written_several_to_a_tile) {
    // Each post tells its own place: 316 is column 16 of row 3. A block put in the wrong position
    // would show in the values.
    test::set_posts(state.hf, 40, 20, [](int x, int y) { return static_cast<float>(100 * y + x); });
    state.selection.reset_to_heightfield();
    state.set_coordsys(raster_hf_coordsys());
    test_format tiled("GTiff", false, GDT_Float32, 1, unit_category::raw);
    tiled.options = {{"TILED", "YES"}, {"BLOCKXSIZE", "16"}, {"BLOCKYSIZE", "16"}};
    // One block to a tile, two side by side, and all six of them (3 across and 2 down).
    for (const std::size_t blocks : {1, 2, 6}) {
        // The limit is counted in samples, and a block has 16 x 16 = 256 of them.
        write(tiled, "tiled.tif", {}, blocks * 16 * 16);
        EXPECT_THAT(info("tiled.tif"), HasSubstr("Block=16x16"));
        // The points lie on both sides of the block edges at column 16, column 32 and row 16, and
        // in the blocks that the raster fills only in part.
        EXPECT_EQ(run("for p in '0 0' '15 0' '16 3' '31 15' '32 15' '39 16' '17 19'; do gdallocationinfo -valonly "
                      "tiled.tif $p; done | xargs"),
                  "0 15 316 1531 1532 1639 1917\n")
            << blocks;
    }
}

// Binary Terrain's blocks are columns and a bitmap's are rows. A source read from a file, whose tiles lie the other
// way, is still read only once.
TEST_F(gdal_writing, a_file_source_is_read_once_whatever_way_its_blocks_lie) {
    // source_tiles is the number of fetches that reading the source exactly once takes: 300 rows,
    // or 300 x 30 = 9000 blocks of 10 x 10. The values are those expected at three points of the
    // written file.
    struct block_case {
        const char* driver;
        GDALDataType type;
        int source_block;  // 0 for rows
        int source_tiles;
        const char* values;
    };
    const hf_format_info source_format = test::format_with_voids(false);
    constexpr int columns = 3000;
    constexpr int rows = 300;
    for (const auto& [driver, type, source_block, source_tiles, values] :
         {block_case{"BT", GDT_Float32, 0, rows, "2999 299300 6234"},
          block_case{"BMP", GDT_Byte, 10, (columns / 10) * (rows / 10), "183 87 215"}}) {
        std::vector<float> posts(static_cast<std::size_t>(columns) * rows);
        // Bytes repeat after 256, so the post at (2999, 0) is 2999 - 11 x 256 = 183. The real
        // elevations are x + 1000 y, which gives 299300 at (300, 299).
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x)
                posts[static_cast<std::size_t>(y) * columns + x] =
                    static_cast<float>(type == GDT_Byte ? (x + y) % 256 : x + 1000 * y);
        }
        test::memory_dataset source(columns, rows, std::move(posts), source_format);
        source.block = source_block;
        source.user_range = {0, 255};
        source.open(false);

        const test_format format(driver, false, type, 1, unit_category::raw);
        const std::string name = std::string("rows.") + driver;
        // The same steps as in write(), which cannot be used here because it reads from the
        // document.
        auto output = format.open(folder.path(name));
        output->width = columns;
        output->breadth = rows;
        output->window = int_rect::of_size(output->size());
        output->adopt_coordsys(source.coordsys->clone());
        output->user_range = source.user_range;
        output->open(true);
        write_hf_dataset(source, *output);
        output->close();

        // A writer that followed its own blocks without keeping what it had read would fetch the
        // source's tiles over and over, and the count would be higher.
        EXPECT_EQ(source.fetches, source_tiles) << driver;
        EXPECT_EQ(
            run("for p in '2999 0' '300 299' '1234 5'; do gdallocationinfo -valonly " + name + " $p; done | xargs"),
            std::string(values) + "\n")
            << driver;
    }
}

// Unlike the create path, a half goes up here whatever its sign: 12.5 becomes 13 and -12.5 becomes
// -12. 40000 stops at the 16-bit end.
TEST_F(gdal_writing, dted_rounds_up_from_a_half_and_writes_metres) {
    set_dted_cell(state, 121, 0);
    state.hf.post(0, 0) = 12.5F;
    state.hf.post(1, 0) = -12.5F;
    state.hf.post(2, 0) = -12;
    state.hf.post(3, 0) = 40000;
    // The posts were changed one by one, so the range that the heightfield keeps has to be brought
    // up to date before the export.
    state.hf.update_range_quietly();
    export_as(data_format_id::dted, "cell.dt0");
    EXPECT_EQ(run("for x in 0 1 2 3; do gdallocationinfo -valonly cell.dt0 $x 0; done | xargs"), "13 -12 -12 32767\n");

    set_dted_cell(state, 121, 1000, "ft");
    export_as(data_format_id::dted, "feet.dt0");
    // 1000 ft are 304.8 m, which rounds to 305.
    EXPECT_EQ(values_at("feet.dt0", 60, 60), "305");
    // The corner lies half a post outside the degree: 1/240 = 0.0041667 to the west and to the
    // north.
    EXPECT_THAT(info("feet.dt0"), HasSubstr("Origin = (-123.004166666666663,46.004166666666663)"));
}

TEST_F(gdal_writing, dted_refuses_what_is_no_whole_cell) {
    // The cell covers a whole degree, but 2000 posts are no DTED spacing: level 1 has 1201 rows to
    // the degree.
    set_dted_cell(state, 2000, 10);
    EXPECT_THAT([&] { export_as(data_format_id::dted, "wrong.dt1"); },
                test::throws_text<general_error>("The source does not appear to be a properly formatted cell."));
}

// Three bytes take one packed level, one byte takes an entry of the palette.
TEST_F(gdal_writing, copies_pack_a_level_into_three_bytes_or_use_an_opaque_grey_palette) {
    set_utm_document(state, {{40, 0}, {100, 40}});
    write(test_format("PNG", true, GDT_Byte, 3, unit_category::raw), "rgb.png", {0, 100});
    // 40 is 0.4 of the range to 100, and 0.4 x 16777215 = 6710886 is 0x666666, so the three bytes
    // are 102 alike.
    EXPECT_EQ(values_at("rgb.png", 0, 0), "102 102 102");
    EXPECT_EQ(values_at("rgb.png", 0, 1), "255 255 255");

    write(test_format("PNG", true, GDT_Byte, 1, unit_category::raw), "grey.png", {0, 255}, 2);  // a row at a time
    // The palette runs from opaque black to opaque white, with the index as the grey, so a stored
    // byte can be read as a brightness. 102 is 0.4 of 255.
    EXPECT_THAT(info("grey.png"), HasSubstr("0: 0,0,0,255"));
    EXPECT_THAT(info("grey.png"), HasSubstr("255: 255,255,255,255"));
    EXPECT_EQ(values_at("grey.png", 0, 0), "102");
    EXPECT_EQ(values_at("grey.png", 0, 1), "255");
    EXPECT_EQ(values_at("grey.png", 1, 1), "102");
}

TEST_F(gdal_writing, an_old_file_that_cannot_be_replaced_is_a_file_that_cannot_be_created) {
    // As in a folder without write permission, which root does not have: the file is there and refuses to be written.
    set_utm_document(state, {{1, 2}, {3, 4}});
    for (const bool by_copy : {false, true}) {
        const test_format format(by_copy ? "GTiff" : "BT", by_copy, GDT_Float32, 1, unit_category::real_only);
        // The absolute name comes through the scratch folder unchanged, as the expected message
        // shows. What follows the colon is left open, since the reason differs with the way of
        // writing.
        EXPECT_THAT([&] { write(format, "/proc/self/status"); },
                    testing::Throws<cant_create_file>(testing::Property(
                        &cant_create_file::what, testing::StartsWith("can't create file \"/proc/self/status\": "))))
            << by_copy;
    }
}

// The other drivers are given no old file to add to: a file of the name is gone before the new one is begun.
TEST_F(gdal_writing, an_export_over_an_earlier_file_of_another_driver_leaves_the_new_one_alone) {
    // The second document is smaller than the first, so anything kept of the old file would show
    // in the size.
    for (const bool by_copy : {false, true}) {
        SCOPED_TRACE(by_copy);
        const test_format format(by_copy ? "GTiff" : "BT", by_copy, GDT_Float32, 1, unit_category::real_only);
        const std::string name = by_copy ? "again.tif" : "again.bt";
        set_utm_document(state, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        write(format, name);
        set_utm_document(state, {{10, 20}, {30, 40}});
        write(format, name);
        const std::string described = info(name);
        EXPECT_THAT(described, HasSubstr("Size is 2, 2"));
        // GDAL lists the further pictures of a TIFF as subdatasets, so a picture added behind the
        // old one would be seen here.
        EXPECT_THAT(described, Not(HasSubstr("SUBDATASET")));
        EXPECT_NEAR(std::stod(values_at(name, 1, 1)), 40, 0.01);
    }
}

// The category of the format is checked against the document's unit: DTED stores real heights, so
// elevations in pixels are refused. A format that names no category cannot be exported to at all.
TEST_F(gdal_writing, refuses_what_the_unit_category_rules_out) {
    set_utm_document(state, {{1, 2}, {3, 4}}, "px");
    EXPECT_THAT([&] { export_as(data_format_id::dted, "pixels.dt0"); },
                test::throws_text<general_error>("chosen data format cannot export pixel elevations."));
    EXPECT_THAT([&] { export_as(data_format_id::ogc_wcs, "service.xml"); },
                test::throws_text<general_error>(
                    "chosen data format incomplete -- it does not define a preferred elevation unit category"));
}

TEST_F(gdal_writing, a_mesaform_export_opens_and_imports_with_the_same_real_elevations) {
    set_utm_document(state, {{0, 8848, 120.5}, {-11, 3000, 1}}, "ft");
    export_as(data_format_id::mesaform, "peak.ter");

    mesaform::doc_state opened;
    // Given a plain raster system first, so that the UTM system checked below must have come from
    // the file.
    opened.set_coordsys(raster_hf_coordsys());
    mesaform::doc_settings settings;
    ASSERT_TRUE(mesaform::read_document(folder.path("peak.ter"), opened, settings));
    // The same file is read a second time through GDAL, and both results have to agree with the
    // document that was written.
    auto imported = open(data_format_id::mesaform, "peak.ter");
    mesaform::doc_state read;
    read_hf_dataset(*imported, read);

    for (const mesaform::doc_state* copy : {&opened, &read}) {
        ASSERT_EQ(copy->hf.size(), state.hf.size());
        const heightfield_coordsys& system = *copy->coordsys();
        // Ends the test before the next line would follow a null pointer.
        ASSERT_NE(as_dem(system), nullptr);
        EXPECT_EQ(as_dem(system)->utm_zone(), 10);
        EXPECT_DOUBLE_EQ(system.origin_x(), 500015);
        EXPECT_DOUBLE_EQ(system.origin_z(), 4999985);
        EXPECT_DOUBLE_EQ(system.spacing_x(), 30);
        EXPECT_STREQ(system.elevation()->units().abbreviation, "ft");
        // Compared as real elevations, because the copies may hold their posts with another scale
        // and base than the document.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(system.elevation()->to_real(copy->hf.elevation(x, y)),
                            state.elevation_mapping()->to_real(state.hf.elevation(x, y)), 1e-3);
    }
}

// An import reads our documents as the document reader does: a file cut between two items or inside one is refused,
// and elevations that are not numbers take the lowest of the others.
TEST_F(gdal_writing, a_mesaform_import_refuses_a_cut_document_and_fills_elevations_that_are_not_numbers) {
    set_utm_document(state, {{5, 8, 9}, {7, 6, 4}});
    export_as(data_format_id::mesaform, "whole.ter");
    std::string bytes = folder.read("whole.ter");

    const auto starts = test::item_starts(bytes);
    // Gives the place of the named item. If it is missing, the expectation fails and the end of
    // the file is returned, so that the end iterator is not dereferenced.
    const auto start_of = [&](const std::string& name) {
        const auto found = std::ranges::find(starts, name, &std::pair<std::string, std::size_t>::first);
        EXPECT_NE(found, starts.end()) << name;
        return found == starts.end() ? bytes.size() : found->second;
    };
    for (const std::size_t cut : test::cuts_of_items(bytes)) {
        folder.write("cut.ter", bytes.substr(0, cut));
        EXPECT_THAT([&] { open(data_format_id::mesaform, "cut.ter"); },
                    test::throws_text<general_error>("can't create GDAL read dataset"))
            << "cut at " << cut;
        // The exception has one text for whatever GDAL could not open. The actual reason is found
        // in GDAL's last error, which has to be read before another GDAL call replaces it.
        EXPECT_STREQ(CPLGetLastErrorMsg(), "unexpected end of file encountered") << "cut at " << cut;
    }

    // One byte, the 7 of the name and 4 more stand before the posts, so the first begins 12 bytes
    // into the item.
    const std::size_t first_post = start_of("hf_data") + 1 + std::string("hf_data").size() + 4;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Posts count row by row, 3 to a row, so these are (0, 0), (1, 1) and (2, 1). They held 5, 6
    // and 4, the three lowest, so the fill must be 7, the lowest of what is left, and not a
    // minimum remembered from before the damage.
    for (const auto& [post, damage] : {std::pair{0, nan}, {4, infinity}, {5, -infinity}})
        bytes.replace(first_post + post * sizeof(float), sizeof(float), reinterpret_cast<const char*>(&damage),
                      sizeof(float));
    folder.write("damaged.ter", bytes);
    auto imported = open(data_format_id::mesaform, "damaged.ter");
    mesaform::doc_state read;
    read_hf_dataset(*imported, read);
    const test::rows expected = {{7, 8, 9}, {7, 7, 7}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(read.elevation_mapping()->to_real(read.hf.elevation(x, y)), expected[y][x], 1e-3)
                << x << "," << y;
}

// An export over an earlier one that does not get to its end, because the disk fills or the process is killed halfway,
// leaves the earlier file whole and nothing beside it.
TEST_F(gdal_writing, a_mesaform_export_that_stops_halfway_leaves_the_old_file_and_nothing_else) {
    set_dted_cell(state, 513, 100);
    export_as(data_format_id::mesaform, "old.ter");
    const std::string old = folder.read("old.ter");
    set_dted_cell(state, 513, 200);
    // Lists what is in the folder, so that a leftover of the unfinished export would appear beside
    // the old file.
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.push_back(entry.path().filename().string());
        return found;
    };
    // Past half of the file, a write fails, or the process stops there until it is killed.
    const auto export_halfway = [&](void (*on_exceeding)(int)) {
        // A forked child has none of the worker threads that earlier tests started: it works on one core, alone.
        cpu_set_t one_core;
        CPU_ZERO(&one_core);
        CPU_SET(::sched_getcpu(), &one_core);
        ::sched_setaffinity(0, sizeof one_core, &one_core);
        // A write past the file size limit raises SIGXFSZ, which would kill the process by
        // default. Ignored, it lets the write fail with an error; with a handler, it stops the
        // process at that point. It has to be set before the limit.
        std::signal(SIGXFSZ, on_exceeding);
        // The new document has as many posts as the old one, so half the old file's size falls in
        // the middle of the new.
        const rlimit half{old.size() / 2, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &half);
        // The exit code tells the parent how the export ended: 1 for an exception, 0 for success.
        // Leaving by _exit keeps the child from going on with the rest of the tests.
        try {
            export_as(data_format_id::mesaform, "old.ter");
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    };

    const pid_t failing = ::fork();
    ASSERT_NE(failing, -1);
    // The child does not come back from this call, as both of its ends are an _exit.
    if (failing == 0) export_halfway(SIG_IGN);
    int status = 0;
    ASSERT_EQ(::waitpid(failing, &status, 0), failing);
    // The export must report the failed write by an exception; a normal end with code 0 would mean
    // that the loss went unnoticed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the failure was not reported";
    EXPECT_THAT(names(), testing::ElementsAre("old.ter"));
    EXPECT_TRUE(folder.read("old.ter") == old);

    const pid_t killed = ::fork();
    ASSERT_NE(killed, -1);
    // The process stops itself inside the write that passed the limit, so the parent can look at
    // the folder in the middle of the export.
    if (killed == 0) export_halfway([](int) { ::raise(SIGSTOP); });
    // WUNTRACED makes the wait return for a child that is stopped and not ended. Without it the
    // test would hang here.
    ASSERT_EQ(::waitpid(killed, &status, WUNTRACED), killed);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the export ran to its end";
    // The old file must be whole even while the new one is half written, so the export cannot be
    // writing over it.
    EXPECT_TRUE(folder.read("old.ter") == old);
    ::kill(killed, SIGKILL);
    // Waits until the process is gone. SIGKILL gives it no chance to tidy up, so a partial file
    // that had a name in the folder would still be there for the check below.
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    EXPECT_THAT(names(), testing::ElementsAre("old.ter"));
    EXPECT_TRUE(folder.read("old.ter") == old);
}

}  // namespace
}  // namespace quorin
