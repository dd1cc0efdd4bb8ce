// File > Import: from a file or a URL, into a new document.
#include <gdal.h>
#include <gmock/gmock.h>

#include <array>
#include <fstream>
#include <limits>
#include <sstream>

#include "document/doc.h"
#include "document/open_documents.h"
#include "formats/dialogs/import_subarea_dialog.h"
#include "formats/gdal/gdal_fixture.h"
#include "formats/import/import_command.h"
#include "formats/import/test_formats.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/file_helpers.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/strips.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "georef/coordsys/dem_coordsys.h"
#include "settings/prefs.h"
#include "support/dialog_user.h"
#include "support/loopback_server.h"
#include "support/throws_text.h"
#include "views/main_window_services.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::data_format_id;
using testing::ElementsAre;

constexpr const char* geotiff_entry = "GeoTIFF (*.tif;*.tiff)";

// Keeps each imported document in a window of its own.
struct kept_windows : main_window_services {
    kept_windows() { set_main_window(this); }
    ~kept_windows() override {
        views.clear();
        set_main_window(nullptr);
    }

    view* open_document_window(std::shared_ptr<doc> document) override {
        documents.push_back(document);
        auto shown = std::make_unique<view>(*document);
        shown->resize(400, 300);
        shown->initial_update();
        views.push_back(std::move(shown));
        return views.back().get();
    }

    std::vector<std::shared_ptr<doc>> documents;
    std::vector<std::unique_ptr<view>> views;
};

// Serves one file over HTTP to every client, or answers with another status.
struct file_server : test::loopback_server {
    explicit file_server(const std::string& body, int status = 200)
        : loopback_server(test::always(test::http_head(status, body.size()) + body)) {}
};

struct import_command : test::gdal_fixture {
    import_command() {
        test::register_test_formats();
        test::add_format_commands();
    }

    // The Import dialog with this source, and OK to the question.
    void choose(const std::string& format, const std::string& path, bool asked = true) {
        user.expect("Import Elevation Data",
                    [=](test::dialog_driver& dialog) { dialog.set("Format", format).set("Path", path).ok(); });
        if (asked) user.will_answer(quorin::answer::yes);
    }

    // The whole of a GeoTIFF in the folder, ready to read.
    void open_whole_geotiff(import_job& job, const char* name) {
        job.format = &quorin::hf_formats::instance().get(data_format_id::tiff);
        job.set_base(job.format->open(quorin::pathspec(folder.path(name))));
        job.base->open(false);
        job.base->read_info();
        job.base->window = quorin::int_rect::of_size(job.base->size());
    }

    std::string utm_geotiff() {
        grid_file({{12.5, -32768, 40}, {-32768, 7, 100}});
        run("gdal_translate -q -ot Float32 -a_srs EPSG:32610 -a_ullr 500000 5000000 500090 4999940 "
            "-a_nodata -32768 posts.asc utm.tif");
        return folder.path("utm.tif");
    }

    test::dialog_user user;
    kept_windows windows;
};

TEST_F(import_command, makes_a_document_of_a_utm_geotiff_with_its_voids_unselected) {
    const std::string path = utm_geotiff();
    choose(geotiff_entry, path);
    test::run_command("file.import");
    ASSERT_EQ(windows.documents.size(), 1U);
    EXPECT_EQ(user.texts().front(), "Dataset: " + path +
                                        "\n\nDimensions: 3 x 2 px\nCoordinate system: Geographic\nPixel type: float32\n"
                                        "\nProceed with import?");

    const doc& document = *windows.documents.front();
    EXPECT_EQ(document.title(), "Import of utm.tif");
    EXPECT_FALSE(document.is_modified());
    EXPECT_EQ(test::real_rows_of(document), (test::rows{{12.5, 7, 40}, {7, 7, 100}}));
    EXPECT_EQ(test::values_of(document.selection), (test::mask_rows{{65535, 0, 65535}, {0, 65535, 65535}}));
    EXPECT_DOUBLE_EQ(document.coordsys()->origin_x(), 500015);
    EXPECT_DOUBLE_EQ(document.coordsys()->origin_z(), 4999985);
    EXPECT_EQ(quorin::as_dem(*document.coordsys())->utm_zone(), 10);

    // The format and the path are remembered.
    EXPECT_EQ(preferences().hf_import.source.format, data_format_id::tiff);
    EXPECT_EQ(preferences().hf_import.source.path.str(), path);

    // The same file again gets a title of its own.
    for (const char* title : {"Import of utm.tif (2)", "Import of utm.tif (3)"}) {
        user.expect("Import Elevation Data", [](test::dialog_driver& dialog) {
            EXPECT_EQ(dialog.text("Format"), geotiff_entry);
            dialog.ok();
        });
        user.will_answer(quorin::answer::yes);
        test::run_command("file.import");
        EXPECT_EQ(windows.documents.back()->title(), title);
    }
}

// A sample that is no number or infinite is a void whatever the file declares: it takes the lowest of the others and is
// left unselected, and the user is told how many there were, but for those that the file declares as its voids.
TEST_F(import_command, takes_samples_that_are_no_number_or_infinite_as_voids) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::array<float, 6> posts;
        bool declares_nan;
        const char* told;
    } cases[] = {
        {"unvoided.tif",
         {12.5f, nan, 40, infinity, 7, -infinity},
         false,
         "3 samples of the imported data had no valid elevation (not a number, or infinite). They were taken as "
         "voids: given the lowest elevation of the others, and left unselected."},
        {"nanvoided.tif",
         {12.5f, nan, 40, nan, 7, -infinity},
         true,
         "1 sample of the imported data had no valid elevation (not a number, or infinite). It was taken as a void: "
         "given the lowest elevation of the others, and left unselected."},
    };
    for (auto [name, posts, declares_nan, told] : cases) {
        SCOPED_TRACE(name);
        const std::string path = folder.path(name);
        GDALDatasetH file = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 3, 2, 1, GDT_Float32, nullptr);
        ASSERT_NE(file, nullptr);
        GDALRasterBandH band = GDALGetRasterBand(file, 1);
        if (declares_nan) {
            ASSERT_EQ(GDALSetRasterNoDataValue(band, nan), CE_None);
        }
        ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, 3, 2, posts.data(), 3, 2, GDT_Float32, 0, 0), CE_None);
        GDALClose(file);
        EXPECT_EQ(info(name).find("NoData") != std::string::npos, declares_nan);

        const std::size_t before = windows.documents.size();
        user.clear();
        choose(geotiff_entry, path);
        test::run_command("file.import");
        ASSERT_EQ(windows.documents.size(), before + 1);
        EXPECT_THAT(user.texts(), testing::Contains(told));
        const doc& document = *windows.documents.back();
        EXPECT_EQ(test::real_rows_of(document), (test::rows{{12.5, 7, 40}, {7, 7, 7}}));
        EXPECT_EQ(test::values_of(document.selection), (test::mask_rows{{65535, 0, 65535}, {0, 65535, 0}}));
        EXPECT_EQ(document.hf.range(), (quorin::float_range{7, 40}));
    }
}

TEST_F(import_command, forgets_nothing_and_makes_nothing_when_the_user_declines) {
    const std::string path = utm_geotiff();
    preferences().hf_import.source = {data_format_id::binary_terrain, quorin::pathspec("/before.bt")};
    user.expect("Import Elevation Data",
                [&](test::dialog_driver& dialog) { dialog.set("Format", geotiff_entry).set("Path", path).ok(); });
    user.will_answer(quorin::answer::cancel);
    test::run_command("file.import");
    EXPECT_TRUE(windows.documents.empty());
    EXPECT_EQ(preferences().hf_import.source.path.str(), "/before.bt");
}

// A file that the format cannot open keeps the dialog open on the path, saying why, and makes nothing.
TEST_F(import_command, refuses_a_file_that_its_format_cannot_open) {
    const std::string damaged = folder.write("cut.tif", "II*\0 not a whole file");
    const std::string unknown = folder.write("posts.xyz", "1 2 3");
    preferences().hf_import.source = {data_format_id::binary_terrain, quorin::pathspec("/before.bt")};
    user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
        for (const std::string& path : {damaged, unknown}) {
            EXPECT_EQ(dialog.set("Path", path).refusal(), "can't create GDAL read dataset") << path;
            EXPECT_TRUE(dialog.has_focus("Path"));
        }
        EXPECT_THAT(dialog.set("Path", folder.path("gone.bt")).refusal(), testing::HasSubstr("not found"));
        dialog.cancel();
    });
    test::run_command("file.import");
    EXPECT_TRUE(windows.documents.empty());
    EXPECT_EQ(preferences().hf_import.source.path.str(), "/before.bt");
}

// With Binary Terrain left chosen, a .tif is read as the one listed format whose files those are.
TEST_F(import_command, reads_a_file_with_the_one_format_that_claims_its_extension) {
    const std::string path = utm_geotiff();
    // The reference outlives a document: what an earlier import chose is what the dialog offers next.
    import_reference().set_location(quorin::pathspec("/before.bt"), data_format_id::binary_terrain);
    user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
        ASSERT_THAT(dialog.text("Format"), testing::StartsWith("Binary Terrain"));
        dialog.set("Path", path).ok();
    });
    user.will_answer(quorin::answer::yes);
    test::run_command("file.import");
    ASSERT_EQ(windows.documents.size(), 1U);
    EXPECT_EQ(test::real_rows_of(*windows.documents.front()), (test::rows{{12.5, 7, 40}, {7, 7, 100}}));
    EXPECT_EQ(preferences().hf_import.source.format, data_format_id::tiff);
    EXPECT_EQ(preferences().hf_import.source.path.str(), path);
}

TEST_F(import_command, downloads_a_url_into_the_downloads_folder) {
    utm_geotiff();
    std::ifstream file(folder.path("utm.tif"), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const file_server server(bytes.str());
    const quorin::pathspec taken = downloads_folder() / "~0.tmp";
    ASSERT_TRUE(quorin::make_folders(downloads_folder().str()));
    std::ofstream(taken.str()) << "kept";

    choose(geotiff_entry, server.address("utm.tif"));
    test::run_command("file.import");
    ASSERT_EQ(windows.documents.size(), 1U);
    EXPECT_EQ(test::real_rows_of(*windows.documents.front()), (test::rows{{12.5, 7, 40}, {7, 7, 100}}));
    EXPECT_TRUE((downloads_folder() / "~1.tmp").exists());
    EXPECT_EQ(windows.documents.front()->title(), "Import of ~1.tmp");
}

TEST_F(import_command, says_when_a_download_fails) {
    const file_server server("gone", 404);
    choose(geotiff_entry, server.address("n45.tif"), false);
    test::run_command("file.import");
    EXPECT_TRUE(windows.documents.empty());
    EXPECT_EQ(user.texts().back(),
              "Error occurred: There was a problem downloading the data, or the download was cancelled.");
}

TEST_F(import_command, refuses_a_downloaded_zip) {
    const std::string zip = folder.write("n45 w123.zip", "PK");
    user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
        dialog.set("Format", geotiff_entry).set("Path", "file://" + folder.path("n45%20w123.zip")).ok();
    });
    test::run_command("file.import");
    EXPECT_TRUE(windows.documents.empty());
    EXPECT_EQ(user.texts().back(), "Error occurred: the .zip file was downloaded, but must be extracted manually.");
}

TEST_F(import_command, spreads_the_levels_of_a_png_over_the_span) {
    grid_file({{100, 150}, {200, 100}});
    run("gdal_translate -q -ot Byte -of PNG posts.asc levels.png");
    for (const bool whole_range : {true, false}) {
        user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
            dialog.set("Format", "PNG bitmap (*.png)").set("Path", folder.path("levels.png"));
            EXPECT_TRUE(dialog.visible("Span"));
            EXPECT_EQ(dialog.text("Span"), "0");
            EXPECT_EQ(dialog.text("Span to"), "10");
            dialog.set("Span", "10").set("Span to", "0").set("From max. possible", whole_range).ok();
        });
        user.will_answer(quorin::answer::yes);
        test::run_command("file.import");
    }
    ASSERT_EQ(windows.documents.size(), 2U);
    // The format can hold 0 to 255, so its whole range goes onto the span (a level l becomes l × 10 / 255); or else
    // only the levels that occur.
    const test::rows whole = test::rows_of(windows.documents[0]->hf);
    const auto level = [](float l) { return testing::FloatNear(l * 10 / 255, 1e-4F); };
    EXPECT_THAT(whole[0], ElementsAre(level(100), level(150)));
    EXPECT_THAT(whole[1], ElementsAre(level(200), level(100)));
    EXPECT_EQ(test::rows_of(windows.documents[1]->hf), (test::rows{{0, 5}, {10, 0}}));
}

TEST_F(import_command, spreads_the_levels_of_a_picture_onto_the_span) {
    import_job job;
    job.set_base(std::make_unique<quorin::hf_dataset>());
    job.base->data_range = {0, 255};
    job.span = {.low = 10, .high = 0, .from_data_range = true};  // typed the wrong way round
    job.base->use_data_range = true;
    const quorin::float_range read{100, 200};
    const quorin::float_range whole = import_target_range(job, read);
    EXPECT_NEAR(whole.min, 100 * 10 / 255.0, 1e-5);  // 0 to 255 spread onto 0 to 10
    EXPECT_NEAR(whole.max, 200 * 10 / 255.0, 1e-5);

    job.base->use_data_range = false;
    EXPECT_EQ(import_target_range(job, read), (quorin::float_range{0, 10}));
    // A reader that declared no range maps as if the box were off, rather than dividing by nothing.
    job.base->use_data_range = true;
    job.base->data_range = {};
    EXPECT_EQ(import_target_range(job, read), (quorin::float_range{0, 10}));
}

// The confirmation names the type that the file stores, as gdalinfo does, not the floats that reading turns it into.
TEST_F(import_command, names_the_sample_type_that_the_file_stores) {
    grid_file({{1, 2}, {3, 4}});
    for (const char* type : {"Byte", "Int16", "UInt16", "Int32", "UInt32", "Float32", "Float64", "CInt16"}) {
        SCOPED_TRACE(type);
        run(std::string("gdal_translate -q -ot ") + type + " posts.asc typed.tif");
        const std::string stated =
            run("gdalinfo typed.tif | sed -n 's/.*Type=\\([A-Za-z0-9]*\\),.*/\\1/p' | tr -d '\\n'");
        ASSERT_EQ(stated, type);
        choose(geotiff_entry, folder.path("typed.tif"), false);
        user.will_answer(quorin::answer::cancel);
        test::run_command("file.import");
        std::string named = stated;
        std::ranges::transform(named, named.begin(), [](char c) { return quorin::to_lower(c); });
        EXPECT_THAT(user.texts().back(), testing::HasSubstr("\nPixel type: " + named + "\n"));
    }
    EXPECT_TRUE(windows.documents.empty());
}

// A georeference whose pixels have no size is damaged, and the dialog says so, keeping the path.
TEST_F(import_command, says_that_pixels_of_no_size_are_a_damaged_georeference) {
    grid_file({{1, 2}, {3, 4}});
    run("gdal_translate -q -a_srs EPSG:32633 -a_ullr 500000 4000000 500000 4000000 posts.asc flat.tif");
    ASSERT_THAT(info("flat.tif"), testing::HasSubstr("Pixel Size = (0.000000000000000,0.000000000000000)"));
    user.expect("Import Elevation Data", [&](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.set("Format", geotiff_entry).set("Path", folder.path("flat.tif")).refusal(),
                  "the file's georeference gives its pixels a size of 0 x 0, but a pixel's width and height must each "
                  "be a number other than 0");
        EXPECT_TRUE(dialog.has_focus("Path"));
        dialog.cancel();
    });
    test::run_command("file.import");
    EXPECT_TRUE(windows.documents.empty());
}

// Typed corners are post centres. The file's pixels are 10 m from a corner at 581910, 4000000, so the centre of its
// last post lies 4095.5 pixels on, at 622865, 3959045; half a pixel further is the file's edge, and rounds past it.
TEST_F(import_command, takes_typed_corners_at_the_centres_of_the_posts) {
    run("gdal_create -q -of GTiff -outsize 4096 4096 -ot Int16 -burn 100 -a_srs EPSG:32617 "
        "-a_ullr 581910 4000000 622870 3959040 utm.tif");
    ASSERT_THAT(info("utm.tif"), testing::HasSubstr("Origin = (581910.000000000000000,4000000.000000000000000)"));
    struct kept_threshold {
        ~kept_threshold() { preferences().hf_import.subarea_threshold = threshold; }
        std::int32_t threshold = preferences().hf_import.subarea_threshold;
    } kept;
    preferences().hf_import.subarea_threshold = 1000;
    import_job job;
    open_whole_geotiff(job, "utm.tif");
    const auto edit = [&](test::dialog_driver& dialog, const std::function<void(test::dialog_driver&)>& typing) {
        user.expect("Edit Section Extent", typing);
        dialog.press("Edit");
    };
    user.expect("Import Subsection of GeoTIFF: utm.tif", [&](test::dialog_driver& dialog) {
        edit(dialog, [](test::dialog_driver& typed) {
            typed.set("Mode", "Southeast corner:");
            for (const char* beyond : {"622870 m", "622865"}) {  // a bare number counts pixels
                EXPECT_EQ(typed.set("SE x", beyond).refusal(), "The specified extents extend past the heightfield.")
                    << beyond;
            }
            typed.set("NW x", "581915 m").set("NW z", "3999995 m").set("SE x", "622865 m").set("SE z", "3959045 m");
            typed.ok();
        });
        EXPECT_EQ(dialog.text("Size"), "4096 x 4096 px");
        // What the dialog fills in for the whole file is taken back as it stands.
        edit(dialog, [](test::dialog_driver& typed) {
            EXPECT_EQ(typed.text("SE x"), "622865 m");
            EXPECT_EQ(typed.text("SE z"), "3959045 m");
            typed.ok();
        });
        EXPECT_EQ(dialog.text("Size"), "4096 x 4096 px");
        edit(dialog, [](test::dialog_driver& typed) { typed.set("SE x", "622855 m").set("SE z", "3959055 m").ok(); });
        EXPECT_EQ(dialog.text("Size"), "4095 x 4095 px");
        // Sizes count posts of 10 m: from the post at 1000, 1000, 2000 x 1000 of them end at 2999, 1999.
        edit(dialog, [](test::dialog_driver& typed) {
            typed.set("Mode", "Size:");
            EXPECT_EQ(typed.text("SE x"), "40950 m");
            EXPECT_EQ(typed.text("SE z"), "40950 m");
            EXPECT_EQ(typed.set("NW x", "581925 m").set("SE x", "40960 m").refusal(),
                      "The specified extents extend past the heightfield.");
            typed.set("NW x", "591915 m").set("NW z", "3989995 m").set("SE x", "20000 m").set("SE z", "10000 m");
            typed.ok();
        });
        dialog.ok();
    });
    job.choose_subarea();
    const quorin::int_rect chosen{1000, 1000, 2999, 1999};
    EXPECT_EQ(job.base->window, chosen);
    // In ground units the corners are those posts' centres, and the size runs between them.
    EXPECT_THAT(import_hf_subarea_dialog::describe(chosen, subarea_units::ground, *job.base->coordsys),
                ElementsAre("591915.000, 3989995.000 m", "611905.000, 3980005.000 m", "19990.000 x 9990.000 m"));
}

// A document that the machine, or the user's memory limit, cannot hold is refused with both figures before a sample is
// read: 100,000 x 100,000 posts need at least 12 bytes each, 111.76 GB; 4000 x 4000 need 183.11 MB.
TEST_F(import_command, refuses_what_memory_cannot_hold_before_reading_it) {
    struct kept_preferences {
        ~kept_preferences() {
            preferences().memory = memory;
            preferences().hf_import.subarea_threshold = threshold;
        }
        memory_settings memory = preferences().memory;
        std::int32_t threshold = preferences().hf_import.subarea_threshold;
    } kept;
    preferences().hf_import.subarea_threshold = 1000000;  // no sub-area step
    run("gdal_create -q -of GTiff -outsize 100000 100000 -ot Int16 -co TILED=YES -co SPARSE_OK=YES huge.tif");
    run("gdal_create -q -of GTiff -outsize 4000 4000 -ot Int16 -co TILED=YES -co SPARSE_OK=YES large.tif");
    const double machine = std::stod(run("echo $(( $(getconf _PHYS_PAGES) * $(getconf PAGESIZE) ))"));
    ASSERT_LT(machine, 111.76 * (1 << 30));
    const std::string machine_text = quorin::format_number(machine / (1 << 30), 2, ',') + " GB";

    choose(geotiff_entry, folder.path("huge.tif"));
    test::run_command("file.import");
    EXPECT_EQ(user.texts().back(), "Error occurred: This import needs at least 111.76 GB of memory, more than the " +
                                       machine_text + " of physical memory that this machine has.");

    preferences().memory.use_limit = true;
    preferences().memory.limit_mb = 100;
    choose(geotiff_entry, folder.path("large.tif"));
    test::run_command("file.import");
    EXPECT_EQ(
        user.texts().back(),
        "Error occurred: This import needs at least 183.11 MB of memory, more than the memory limit of 100 MB set "
        "in the preferences.");
    EXPECT_TRUE(windows.documents.empty());

    // Under the limit, it is read.
    preferences().memory.limit_mb = 200;
    choose(geotiff_entry, folder.path("large.tif"));
    test::run_command("file.import");
    ASSERT_EQ(windows.documents.size(), 1U);
    EXPECT_EQ(windows.documents.front()->hf.width(), 4000);
}

// Once the samples are read, a large source still takes seconds to become a document, with the bar full. Escape then
// stops the import too, and leaves nothing behind: it is heard after each step, here after the first that follows
// the read's own last report.
TEST_F(import_command, stops_on_escape_while_the_read_samples_become_a_document) {
    run("gdal_create -q -of GTiff -outsize 300 200 -ot Int16 -burn 5 -a_nodata -1 some.tif");
    import_job job;
    job.format = &quorin::hf_formats::instance().get(data_format_id::tiff);
    job.set_base(job.format->open(quorin::pathspec(folder.path("some.tif"))));
    job.base->open(false);
    job.base->read_info();
    job.base->window = quorin::int_rect::of_size(job.base->size());

    int reports_of_all_done = 0;
    quorin::progress_reporter escape_after_the_read([&](float fraction) {
        if (fraction == 1 && ++reports_of_all_done == 2) throw quorin::user_cancelled_process();
    });
    const std::size_t held_before = quorin::memory_manager::instance().total_bytes();
    const std::size_t open_before = open_documents().size();
    EXPECT_THROW(read_imported_document(job, &escape_after_the_read), quorin::user_cancelled_process);
    EXPECT_EQ(reports_of_all_done, 2);
    EXPECT_EQ(quorin::memory_manager::instance().total_bytes(), held_before);
    EXPECT_EQ(open_documents().size(), open_before);
}

// The pass over the void map and the new journal's copies of the mask and the grid take seconds of their own for a
// large source: the first hears Escape after about every million posts, 4 times over these 4.8 million, each copy after
// each batch of rows, and a stop at any of those points leaves nothing behind.
TEST_F(import_command, hears_escape_within_each_pass_over_the_void_map) {
    run("gdal_create -q -of GTiff -outsize 16 300000 -ot Int16 -burn 5 -a_nodata -1 tall.tif");
    // Rows shared out among threads report as often as the calling thread happens to take a batch: one strip makes the
    // checks the same in every run.
    const quorin::forced_strip_count one_strip(1);
    const std::size_t posts = std::size_t{16} * 300000;
    const std::size_t mask_bytes = posts * sizeof(std::uint16_t);
    const std::size_t posts_bytes = posts * sizeof(float);
    const std::size_t open_before = open_documents().size();
    int heard_in_mask_copy = 0;
    int heard_in_grid_copy = 0;
    const auto read_counting = [&](int stop_at) {
        import_job job;
        open_whole_geotiff(job, "tall.tif");
        int reports_of_all_done = 0;
        quorin::progress_reporter escape([&](float fraction) {
            if (fraction != 1) return;
            // The new document has its grid and mask, and its journal copies the mask first.
            const doc* made = open_documents().size() > open_before ? *std::prev(open_documents().end()) : nullptr;
            if (made && made->hf.size() == quorin::int_size{16, 300000}) {
                const std::size_t copied = made->journal.initial_memory();
                if (copied < mask_bytes) {
                    ++heard_in_mask_copy;
                } else if (copied < mask_bytes + posts_bytes) {
                    ++heard_in_grid_copy;
                }
            }
            if (++reports_of_all_done == stop_at) throw quorin::user_cancelled_process();
        });
        std::shared_ptr<doc> made = read_imported_document(job, &escape);
        return reports_of_all_done;
    };
    const int heard = read_counting(0);
    ASSERT_GE(heard, 4);
    EXPECT_GE(heard_in_mask_copy, 1);
    EXPECT_GE(heard_in_grid_copy, 1);

    const std::size_t held_before = quorin::memory_manager::instance().total_bytes();
    for (int stop_at = 1; stop_at <= heard; ++stop_at) {
        EXPECT_THROW(read_counting(stop_at), quorin::user_cancelled_process) << stop_at;
        EXPECT_EQ(quorin::memory_manager::instance().total_bytes(), held_before) << stop_at;
        EXPECT_EQ(open_documents().size(), open_before) << stop_at;
    }
}

// The document takes the read's mask instead of a fresh one: at most the read's grid and mask and the journal's copy of
// both are held at once, 12 bytes a post, so that a limit a mask short of the old 14 still lets the import through.
TEST_F(import_command, document_takes_the_read_mask_without_a_second_one) {
    constexpr int width = 16;
    constexpr int breadth = 300000;
    run("gdal_create -q -of GTiff -outsize 16 300000 -ot Int16 -burn 5 -a_nodata -1 tall.tif");
    import_job job;
    open_whole_geotiff(job, "tall.tif");
    quorin::memory_manager& memory = quorin::memory_manager::instance();
    const std::size_t posts = std::size_t{width} * breadth;
    const std::size_t allowance = 1 << 20;  // the default content that a new document starts with, and the file's
    memory.set_limit_kb(static_cast<unsigned>((memory.total_bytes() + 13 * posts + allowance) / 1024));
    std::shared_ptr<doc> made;
    EXPECT_NO_THROW(made = read_imported_document(job, nullptr));
    memory.set_limit_kb(0);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->selection.size(), (quorin::int_size{width, breadth}));
    EXPECT_EQ(made->selection.uniform_value(), quorin::mask_map16::full_value);
    EXPECT_FALSE(made->journal.can_undo());
}

TEST(import_title, names_the_kind_of_import) {
    import_job job;
    const std::pair<std::pair<float, bool>, const char*> cases[] = {
        {{1.0F, false}, "Import of a.tif"},
        {{1.0F, true}, "Partial import of a.tif"},
        {{0.5F, false}, "Downsampled import of a.tif"},
        {{0.5F, true}, "Downsampled partial import of a.tif"},
    };
    for (const auto& [settings, title] : cases) {
        job.downsample_factor = settings.first;
        job.partial = settings.second;
        EXPECT_EQ(import_title(job, "a.tif"), title);
    }
}

}  // namespace
}  // namespace mesaform
