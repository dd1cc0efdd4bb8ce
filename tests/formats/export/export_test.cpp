// Export: spreading the elevations onto the output's span, and the georeference of the file.
#include <gmock/gmock.h>

#include "document/doc.h"
#include "edits/edit_commands.h"
#include "formats/export/export_commands.h"
#include "formats/export/export_dataset.h"
#include "formats/gdal/gdal_fixture.h"
#include "formats/import/import_command.h"
#include "formats/import/test_formats.h"
#include "formats/io/msfdoc_dataset.h"
#include "foundation/errors/exceptions.h"
#include "georef/units/unit.h"
#include "settings/prefs.h"
#include "support/dialog_user.h"
#include "support/edits_fixture.h"
#include "support/throws_text.h"

namespace mesaform {
namespace {

using quorin::data_format_id;
using testing::ElementsAre;
using testing::ElementsAreArray;
using namespace test::ids;

// Checks export and conversion of elevations at two levels. The first fixture calls export_dataset
// on five samples in memory and reads what the test formats recorded under the output's path. The
// second runs the export and convert commands on real files: GDAL's tools turn a small grid into a
// source, scripted dialogs choose formats and paths, and the result is read back by an import or
// by GDAL. Scripts and answers are queued before the command that uses them, in the order in which
// it asks.
constexpr const char* geotiff_entry = "GeoTIFF (*.tif;*.tiff)";
constexpr const char* mesaform_entry = "Mesaform (*.ter)";

struct export_dataset_to : testing::Test {
    export_dataset_to() { test::register_test_formats(); }

    // 0, 25, 50, 100 and a void, in pixels.
    quorin::hf_format_info voids = test::format_with_voids(true);
    // This initialiser reads voids, and members are initialised in the order of their declaration,
    // so voids has to stay above it.
    test::memory_dataset source{5, 1, {0, 25, 50, 100, -9999}, voids};

    // Builds an output reference for a test format, with its parameters reset before it is handed
    // to export_dataset. The path serves as the key under which written_outputs keeps the result.
    quorin::hf_output_ref to(data_format_id format, const std::string& path) {
        quorin::hf_output_ref reference(quorin::pathspec(path), format);
        reference.reset_params();
        return reference;
    }

    // Gives the source a mapping in which elevation = sample * scale + base. With 0.5 and 100, the
    // sample 50 stands for 125 m. Without this call the elevations stay in pixels, which the
    // terrain format refuses.
    void in_metres(double scale, double base) {
        quorin::elevation_coordsys& mapping = *source.coordsys->elevation();
        mapping.set_units(quorin::measurement::meter());
        mapping.set_scale(scale);
        mapping.set_base(base);
    }

    // The range covers the four real samples and leaves out the void. A test that needs another
    // range or window changes it after this.
    void SetUp() override {
        source.open(false);
        source.void_value = -9999;
        source.user_range = {0, 100};
    }
};

TEST_F(export_dataset_to, a_picture_spreads_the_user_range_onto_the_span_and_voids_onto_its_low_end) {
    export_dataset(source, to(picture, "p"));
    const test::written_output& written = test::written_outputs().at("p");
    EXPECT_EQ(written.size, (quorin::int_size{5, 1}));
    // The range 0 to 100 is spread over 0 to 255, so 25 becomes 25 / 100 * 255 = 63.75. The void
    // has no level of its own and shares 0 with the lowest sample.
    EXPECT_THAT(written.samples, ElementsAre(0, 63.75, 127.5, 255, 0));
    EXPECT_FALSE(written.real_elevations);  // the category asks for raw levels
}

TEST_F(export_dataset_to, a_flat_source_goes_to_the_low_end_of_the_output) {
    // A range of no width would mean a division by zero when spreading it. All five samples go to
    // 0 instead, even the 100 that lies above the range.
    source.user_range = {50, 50};
    export_dataset(source, to(picture, "flat"));
    EXPECT_THAT(test::written_outputs().at("flat").samples, ElementsAre(0, 0, 0, 0, 0));
}

TEST_F(export_dataset_to, a_terrain_gets_real_elevations_once_with_a_plain_mapping) {
    in_metres(0.5, 100);
    export_dataset(source, to(terrain, "t"));
    const test::written_output& written = test::written_outputs().at("t");
    EXPECT_TRUE(written.real_elevations);
    // The mapping is applied to the samples: 25 * 0.5 + 100 = 112.5. The void does not pass
    // through it, which would give -4899.5, but comes out as the output's own void value.
    EXPECT_THAT(written.samples, ElementsAre(100, 112.5, 125, 150, -32767));
    EXPECT_EQ(written.user_range, (quorin::value_range{100, 150}));
    // The samples already are metres, so the written mapping has to be scale 1 and base 0. With
    // the source's mapping kept, a reader would apply it a second time and turn 112.5 into 156.25.
    EXPECT_EQ(written.coordsys->elevation()->scale(), 1);
    EXPECT_EQ(written.coordsys->elevation()->base(), 0);
}

TEST_F(export_dataset_to, a_window_with_its_own_georeference) {
    in_metres(1, 0);
    const double left_edge = source.coordsys->origin_x();
    const double spacing = source.coordsys->spacing_x();
    // The window names its first and last posts, both included: columns 1 to 2 of row 0 give a 2 x
    // 1 output with the samples 25 and 50. Its origin therefore moves one spacing from the
    // source's.
    source.window = {1, 0, 2, 0};
    export_dataset(source, to(terrain, "w"));
    const test::written_output& written = test::written_outputs().at("w");
    EXPECT_EQ(written.size, (quorin::int_size{2, 1}));
    EXPECT_THAT(written.samples, ElementsAre(25, 50));
    EXPECT_DOUBLE_EQ(written.coordsys->origin_x(), left_edge + spacing);
}

TEST_F(export_dataset_to, formats_that_cannot_take_the_source_refuse_it) {
    // in_metres is not called here, so the source still measures its elevations in pixels.
    EXPECT_THAT([&] { export_dataset(source, to(terrain, "x")); },
                test::throws_text<quorin::general_error>("chosen data format cannot export pixel elevations."));
    EXPECT_THAT([&] { export_dataset(source, to(undefined, "x")); },
                test::throws_text<quorin::general_error>(
                    "chosen data format incomplete -- it does not define a preferred elevation unit category"));
    // A refusal has to come before anything is written, so neither attempt may leave a record
    // under this path.
    EXPECT_FALSE(test::written_outputs().contains("x"));
}

// Registers the test formats and the format commands up front, so that run_command can find
// "file.export" and "file.convert". The base fixture brings the scratch folder and the GDAL tools.
struct export_commands : test::gdal_fixture {
    export_commands() {
        test::register_test_formats();
        test::add_format_commands();
    }
    ~export_commands() override { preferences().hf_import = import_prefs; }  // some tests lower the threshold

    // Imports a file the way a user would: it fills in the import dialog, answers yes to the
    // question that follows and returns the new document. The dialog and the answer must be queued
    // before choose_source runs. The texts of this exchange stay with the user, so a test that
    // compares texts exactly has to clear them first.
    std::shared_ptr<doc> imported(const std::string& format, const std::string& path) {
        user.expect("Import Elevation Data",
                    [=](test::dialog_driver& dialog) { dialog.set("Format", format).set("Path", path).ok(); });
        user.will_answer(quorin::answer::yes);
        import_job job;
        job.choose_source(import_reference());
        return read_imported_document(job);
    }

    test::dialog_user user;
    // Copied while the fixture is built, before a test body can change the preferences. The
    // destructor puts it back, as the preferences outlive the test.
    const decltype(preferences().hf_import) import_prefs = preferences().hf_import;
};

TEST_F(export_commands, export_a_georeferenced_document_that_imports_again_the_same) {
    grid_file({{12.5, 8848, 40}, {-3, 7, 100}});
    // The corners given to -a_ullr are the outer edges of the raster: 90 m over 3 columns and 60 m
    // over 2 rows make posts 30 m apart.
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 500090 4999940 posts.asc utm.tif");
    const auto document = imported(geotiff_entry, folder.path("utm.tif"));

    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", mesaform_entry).set("Path", folder.path("copy.ter")).ok();
    });
    test::run_command("file.export", *document);
    // The document remembers where it was exported to, as an attachment.
    EXPECT_EQ(document->attachment<export_destination>().reference.path().str(), folder.path("copy.ter"));

    const auto again = imported(mesaform_entry, folder.path("copy.ter"));
    EXPECT_EQ(test::real_rows_of(*again), (test::rows{{12.5, 8848, 40}, {-3, 7, 100}}));
    // The document's origin is the centre of the first post, half a spacing in from the outer
    // corner: 500000 + 15 and, below, 5000000 - 15.
    EXPECT_DOUBLE_EQ(again->coordsys()->origin_x(), 500015);
    EXPECT_DOUBLE_EQ(again->coordsys()->origin_z(), 4999985);
    EXPECT_DOUBLE_EQ(again->coordsys()->spacing_x(), 30);
    EXPECT_STREQ(again->coordsys()->elevation()->units().abbreviation, "m");

    // Opened as a document, the file says the same.
    doc opened;
    opened.open(quorin::pathspec(folder.path("copy.ter")));
    EXPECT_EQ(test::real_rows_of(opened), (test::rows{{12.5, 8848, 40}, {-3, 7, 100}}));
    EXPECT_DOUBLE_EQ(opened.coordsys()->origin_x(), 500015);
    EXPECT_DOUBLE_EQ(opened.coordsys()->origin_z(), 4999985);
    EXPECT_DOUBLE_EQ(opened.coordsys()->spacing_x(), 30);
    EXPECT_STREQ(opened.coordsys()->elevation()->units().abbreviation, "m");
}

TEST_F(export_commands, export_asks_about_flat_data_and_refuses_a_floating_piece) {
    grid_file({{3, 3}, {3, 5}});
    run("gdal_translate -q -ot Float32 posts.asc flat.tif");
    const auto document = imported(geotiff_entry, folder.path("flat.tif"));
    // Drops the texts of the import, so that ElementsAre sees just what the export says.
    user.clear();
    // Selects the top row, both of whose posts are 3. The heightfield as a whole still has its 5,
    // so the question has to be about the selected area.
    test::set_values(document->selection, {{65535, 65535}, {0, 0}});
    document->selection.update_selection();
    // No ends the command before its dialog opens, which is why no export dialog is scripted in
    // this test.
    user.will_answer(quorin::answer::no);
    test::run_command("file.export", *document);
    EXPECT_THAT(user.texts(), ElementsAre("The selected area is flat. Export anyway?"));

    user.clear();
    // Turns the 5 into a 3, so that the whole heightfield is flat. The range has to be updated
    // after the change, and the selection is emptied so that the question is about the
    // heightfield.
    document->hf.set_elevation(1, 1, 3);
    document->hf.update_range();
    test::set_values(document->selection, {{0, 0}, {0, 0}});
    document->selection.update_selection();
    user.will_answer(quorin::answer::no);
    test::run_command("file.export", *document);
    EXPECT_THAT(user.texts(), ElementsAre("The heightfield is flat. Export anyway?"));

    user.clear();
    test::set_values(document->selection, {{65535, 0}, {0, 0}});
    document->selection.update_selection();
    // The heightfield is still flat here, yet the error is the sole text: the check for a floating
    // selection comes before the question about flat data.
    document->selection.float_in_place();
    test::run_command("file.export", *document);
    EXPECT_THAT(user.texts(), ElementsAre("Error occurred: cannot export with a floating selection present"));
}

TEST_F(export_commands, convert_writes_real_elevations_of_a_scaled_source) {
    grid_file({{0, 10}, {20, 600}});
    // Samples stay whole numbers in the file, with elevation = sample * 0.5 + 100. So 10 means 105
    // and 600 means 400, which is what the converted file must hold.
    run("gdal_translate -q -ot Int16 -a_scale 0.5 -a_offset 100 posts.asc scaled.tif && gdal_edit.py -units m "
        "scaled.tif");
    user.expect("Choose Format from which to Convert", [&](test::dialog_driver& dialog) {
        dialog.set("Format", geotiff_entry).set("Path", folder.path("scaled.tif")).ok();
    });
    user.will_answer(quorin::answer::yes);
    user.expect("Convert Elevation Data To", [&](test::dialog_driver& dialog) {
        // Names the source itself as the target. The dialog refuses and stays open, and the same
        // script then gives it another path.
        dialog.set("Format", mesaform_entry).set("Path", folder.path("scaled.tif"));
        EXPECT_THAT(dialog.refusal(), testing::HasSubstr("it may be the pathspec of the source dataset"));
        dialog.set("Path", folder.path("real.ter")).ok();
    });
    test::run_command("file.convert");

    const auto converted = imported(mesaform_entry, folder.path("real.ter"));
    EXPECT_EQ(test::real_rows_of(*converted), (test::rows{{100, 105}, {110, 400}}));
}

TEST_F(export_commands, convert_refuses_a_flat_source) {
    grid_file({{3, 3}, {3, 3}});
    run("gdal_translate -q -ot Float32 posts.asc flat.tif");
    user.expect("Choose Format from which to Convert", [&](test::dialog_driver& dialog) {
        dialog.set("Format", geotiff_entry).set("Path", folder.path("flat.tif")).ok();
    });
    user.will_answer(quorin::answer::yes);
    user.expect("Convert Elevation Data To", [&](test::dialog_driver& dialog) {
        dialog.set("Format", mesaform_entry).set("Path", folder.path("flat.ter")).ok();
    });
    test::run_command("file.convert");
    // Takes the last text, as the questions asked on the way are recorded before it. The refusal
    // comes after both dialogs were accepted, so the next check makes sure that no target file was
    // left behind.
    EXPECT_EQ(user.texts().back(), "Error occurred: source heightfield is flat.");
    EXPECT_FALSE(quorin::pathspec(folder.path("flat.ter")).exists());
}

constexpr const char* bt_entry = "Binary Terrain (*.bt)";

TEST_F(export_commands, save_a_state_as_a_terragen_terrain) {
    grid_file({{0, 120}, {35.5, 300}});
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 500060 4999940 posts.asc utm.tif");
    const auto document = imported(geotiff_entry, folder.path("utm.tif"));
    // Calls the export directly, without a dialog. The format is given explicitly because the
    // extension .ter belongs to Mesaform's documents too.
    export_document_heightfield(*document,
                                quorin::hf_output_ref(folder.path("scene.ter"), quorin::data_format_id::terragen));
    const auto again = imported("Terragen Terrain (*.ter;*.terrain)", folder.path("scene.ter"));
    const test::rows read = test::real_rows_of(*again);
    const test::rows expected{{0, 120}, {35.5, 300}};
    // Terragen files hold 16-bit steps under a scale, so elevations come back rounded and are
    // compared within 0.01.
    for (std::size_t y = 0; y < expected.size(); ++y)
        EXPECT_THAT(read[y], testing::Pointwise(testing::FloatNear(0.01F), expected[y]));
}

TEST_F(export_commands, export_binary_terrain_that_gdal_reads_with_the_same_corner_and_elevations) {
    grid_file({{12.5, -32768, 40}, {-32768, 7, 100}});
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 500090 4999940 -a_nodata -32768 "
        "posts.asc utm.tif");
    const auto document = imported(geotiff_entry, folder.path("utm.tif"));
    // The selection's box is the whole, so the voids go out at the lowest elevation that they were given.
    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", bt_entry).set("Path", folder.path("utm.bt")).ok();
    });
    test::run_command("file.export", *document);

    const std::string described = info("utm.bt");
    // GDAL reports the outer corner of the first post, so this is 500000 and not the 500015 that
    // the document holds as its origin.
    EXPECT_THAT(described, testing::HasSubstr("Origin = (500000.000000000000000,5000000.000000000000000)"));
    EXPECT_THAT(described, testing::HasSubstr("Pixel Size = (30.000000000000000,-30.000000000000000)"));
    EXPECT_THAT(described, testing::HasSubstr("UTM zone 10N"));
    // Each entry is column, row and elevation. The voids of the source are at (1, 0) and (0, 1),
    // and both are expected as 7, the lowest of the real elevations.
    const std::pair<std::pair<int, int>, double> posts[] = {{{0, 0}, 12.5}, {{1, 0}, 7}, {{2, 0}, 40},
                                                            {{0, 1}, 7},    {{1, 1}, 7}, {{2, 1}, 100}};
    for (const auto& [at, elevation] : posts)
        EXPECT_NEAR(std::stod(values_at("utm.bt", at.first, at.second)), elevation, 0.01) << at.first << at.second;
}

TEST_F(export_commands, a_cropped_document_exports_with_the_corner_of_its_selection) {
    // 40 x 60 posts 30 m apart, each x + 100 y, so that a post tells where it came from.
    test::rows posts(60, std::vector<float>(40));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 40; ++x) posts[y][x] = static_cast<float>(x + 100 * y);
    }
    grid_file(posts);
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 501200 4998200 posts.asc utm.tif");
    const auto document = imported(geotiff_entry, folder.path("utm.tif"));
    // The fixture registers just the format commands; "edit.crop" below needs these as well.
    add_edit_commands(quorin::commands());
    // Exports the document in its present state under the given name. Each call queues its own
    // dialog and runs the command at once, so the script is used up while the captured name is
    // still alive.
    const auto export_to = [&](const std::string& name) {
        user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
            dialog.set("Format", bt_entry).set("Path", folder.path(name)).ok();
        });
        test::run_command("file.export", *document);
    };
    export_to("whole.bt");

    // The box is first column, first row, last column, last row, with both ends included: columns
    // 10 to 29 and rows 20 to 49 make 20 x 30 posts.
    test::select(*document, {10, 20, 29, 49});
    test::run_command("edit.crop", *document);
    export_to("cropped.bt");

    const std::string whole = info("whole.bt");
    EXPECT_THAT(whole, testing::HasSubstr("Size is 40, 60"));
    EXPECT_THAT(whole, testing::HasSubstr("Origin = (500000.000000000000000,5000000.000000000000000)"));
    // 10 posts of 30 m east and 20 south of the whole's corner.
    const std::string cropped = info("cropped.bt");
    EXPECT_THAT(cropped, testing::HasSubstr("Size is 20, 30"));
    EXPECT_THAT(cropped, testing::HasSubstr("Origin = (500300.000000000000000,4999400.000000000000000)"));
    EXPECT_THAT(cropped, testing::HasSubstr("Pixel Size = (30.000000000000000,-30.000000000000000)"));
    // The value proves which post was written: column 10 of row 20 holds 10 + 100 * 20 = 2010. The
    // opposite corner, column 29 of row 49, holds 29 + 4900 = 4929. A shifted or flipped crop
    // would change both.
    EXPECT_EQ(values_at("cropped.bt", 0, 0), "2010");
    EXPECT_EQ(values_at("cropped.bt", 19, 29), "4929");
}

TEST_F(export_commands, export_a_selected_area_with_voids_outside_the_selection) {
    grid_file({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 500090 4999910 posts.asc utm.tif");
    const auto document = imported(geotiff_entry, folder.path("utm.tif"));
    // Selects the 5, the 6 and the 8. Their bounding box is columns 1 to 2 and rows 1 to 2, so the
    // output is 2 x 2 and its corner lies one 30 m post east and south of the source's.
    test::set_values(document->selection, {{0, 0, 0}, {0, 65535, 65535}, {0, 65535, 0}});
    document->selection.update_selection();
    user.expect("Export Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", bt_entry).set("Path", folder.path("part.bt")).ok();
    });
    test::run_command("file.export", *document);
    const std::string described = info("part.bt");
    EXPECT_THAT(described, testing::HasSubstr("Size is 2, 2"));
    EXPECT_THAT(described, testing::HasSubstr("Origin = (500030.000000000000000,4999970.000000000000000)"));
    EXPECT_EQ(values_at("part.bt", 0, 0), "5");
    EXPECT_EQ(values_at("part.bt", 1, 0), "6");
    EXPECT_EQ(values_at("part.bt", 0, 1), "8");
    // The source has 9 here. The post lies inside the box but is not selected, so it is written as
    // a void.
    EXPECT_EQ(values_at("part.bt", 1, 1), "-32768");
}

TEST_F(export_commands, convert_a_terragen_terrain_to_binary_terrain_in_metres) {
    grid_file({{0, 100}, {250, 300}});
    // The two options tell GDAL which elevations to spread over the file's 16-bit range; 0 to 300
    // covers the grid exactly.
    run("gdal_translate -q -of Terragen -co MINUSERPIXELVALUE=0 -co MAXUSERPIXELVALUE=300 posts.asc hills.ter");
    user.expect("Choose Format from which to Convert", [&](test::dialog_driver& dialog) {
        dialog.set("Format", "Terragen Terrain (*.ter;*.terrain)").set("Path", folder.path("hills.ter")).ok();
    });
    user.will_answer(quorin::answer::yes);
    user.expect("Convert Elevation Data To", [&](test::dialog_driver& dialog) {
        dialog.set("Format", bt_entry).set("Path", folder.path("hills.bt")).ok();
    });
    test::run_command("file.convert");
    const std::pair<std::pair<int, int>, double> posts[] = {{{0, 0}, 0}, {{1, 0}, 100}, {{0, 1}, 250}, {{1, 1}, 300}};
    for (const auto& [at, elevation] : posts)
        EXPECT_NEAR(std::stod(values_at("hills.bt", at.first, at.second)), elevation, 0.01) << at.first << at.second;
}

TEST_F(export_commands, convert_a_sub_area_with_its_own_corner) {
    // Low enough for a grid of 4 x 3 to bring up the choice of a section, which the other small
    // sources do not. The fixture's destructor restores the preference.
    preferences().hf_import.subarea_threshold = 3;
    grid_file({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 500120 4999910 posts.asc utm.tif");
    user.expect("Choose Format from which to Convert", [&](test::dialog_driver& dialog) {
        dialog.set("Format", geotiff_entry).set("Path", folder.path("utm.tif")).ok();
    });
    user.will_answer(quorin::answer::yes);
    // Pressing Edit opens the extent dialog while this one is still open, so the script queued
    // next runs in the middle of this one, and ok follows when it has closed.
    user.expect("", [](test::dialog_driver& dialog) { dialog.press("Edit").ok(); });
    user.expect("Edit Section Extent", [](test::dialog_driver& typed) {
        // The corners count posts from zero and are both included: columns 1 to 3 and rows 1 to 2
        // give 3 x 2 posts, from the 6 to the 12. The output's corner moves 30 m each way.
        typed.set("Mode", "Southeast corner:").set("NW x", "1 px").set("NW z", "1 px");
        typed.set("SE x", "3 px").set("SE z", "2 px").ok();
    });
    user.expect("Convert Elevation Data To", [&](test::dialog_driver& dialog) {
        dialog.set("Format", bt_entry).set("Path", folder.path("part.bt")).ok();
    });
    test::run_command("file.convert");
    const std::string described = info("part.bt");
    EXPECT_THAT(described, testing::HasSubstr("Size is 3, 2"));
    EXPECT_THAT(described, testing::HasSubstr("Origin = (500030.000000000000000,4999970.000000000000000)"));
    EXPECT_EQ(values_at("part.bt", 0, 0), "6");
    EXPECT_EQ(values_at("part.bt", 2, 1), "12");
}

TEST_F(export_commands, convert_takes_the_range_of_every_sample_and_not_the_overview_s) {
    // Wider than the overview, which then reads only some columns, and misses the one peak.
    preferences().hf_import.subarea_threshold = 3;
    // The shell writes a grid of 2000 columns and 2 rows that is zero except for a single 1000 in
    // column 1 of the first row. The backslashes are doubled so that printf, and not the C++
    // compiler, makes the line breaks.
    run("(printf 'ncols 2000\\nnrows 2\\nxllcorner 0\\nyllcorner 0\\ncellsize 1\\n0 1000'; "
        "for i in $(seq 3999); do printf ' 0'; done) > line.asc && "
        "gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 560000 4999940 line.asc line.tif && "
        "gdal_edit.py -units m line.tif");
    user.expect("Choose Format from which to Convert", [&](test::dialog_driver& dialog) {
        dialog.set("Format", geotiff_entry).set("Path", folder.path("line.tif")).ok();
    });
    user.will_answer(quorin::answer::yes);
    user.expect("", [](test::dialog_driver& dialog) {
        // The whole source is offered as the section: its last column is 1999 and its last row 1,
        // counted from zero. The script accepts it unchanged.
        EXPECT_EQ(dialog.text("SE corner"), "1999, 1 px");
        dialog.ok();
    });
    user.expect("Convert Elevation Data To", [&](test::dialog_driver& dialog) {
        dialog.set("Format", bt_entry).set("Path", folder.path("line.bt")).ok();
    });
    test::run_command("file.convert");
    // The peak must survive at full height. A range taken from columns of zeros alone would run
    // from 0 to 0, and conversion refuses a flat source.
    EXPECT_EQ(values_at("line.bt", 1, 0), "1000");
    EXPECT_EQ(values_at("line.bt", 0, 0), "0");
    EXPECT_EQ(values_at("line.bt", 1999, 1), "0");
}

}  // namespace
}  // namespace mesaform
