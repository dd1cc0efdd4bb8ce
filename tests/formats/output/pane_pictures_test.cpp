// The map as a picture file: a pixel for each heixel, masked by the selection as alpha or as a colour.
#include <gdal.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "document/doc_state.h"
#include "formats/output/pane_pictures.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/strips.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/gdal_setup.h"
#include "images/codecs/codecs.h"
#include "images/io/image_io_ref.h"
#include "images/io/whole_bitmap_io.h"
#include "support/dialog_user.h"
#include "support/exact_undo.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "views/shading/hf_shading_context.h"
#include "views/shading/visualization.h"

namespace mesaform {
namespace {

class map_picture : public testing::Test {
protected:
    map_picture() {
        state.hf.resize(1025, 513);
        for (int z = 0; z < 513; ++z) {
            for (int x = 0; x < 1025; ++x) state.hf.set_elevation_raw(x, z, static_cast<float>((x * 7 + z * 3) % 50));
        }
        state.hf.update_range_quietly();
        state.selection.reset_to_heightfield();
        state.set_coordsys(quorin::raster_hf_coordsys());
    }

    // The bands and size of the file, and the alpha of one pixel.
    struct file_facts {
        int width = 0;
        int height = 0;
        int bands = 0;
        std::vector<std::uint8_t> alpha_row;
    };

    file_facts write_png(map_bitmap_provider& picture) {
        const std::string path = scratch.path("map.png");
        quorin::write_bitmap(quorin::image_output_ref(quorin::pathspec(path), quorin::data_format_id::png), picture);
        quorin::use_gdal_driver("PNG");
        GDALDatasetH file = GDALOpen(path.c_str(), GA_ReadOnly);
        if (!file) return {};
        file_facts facts{GDALGetRasterXSize(file), GDALGetRasterYSize(file), GDALGetRasterCount(file), {}};
        if (facts.bands == 4) {
            facts.alpha_row.resize(static_cast<std::size_t>(facts.width));
            EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(file, 4), GF_Read, 0, 10, facts.width, 1, facts.alpha_row.data(),
                                   facts.width, 1, GDT_Byte, 0, 0),
                      CE_None);
        }
        GDALClose(file);
        return facts;
    }

    test::scratch_folder scratch;
    doc_state state;
    hf_visualization land;
    water_visualization water;
};

TEST_F(map_picture, has_a_pixel_for_each_heixel_and_alpha_from_the_selection) {
    hf_shading_context shading(state, land, water);
    shading.begin();
    map_bitmap_provider plain(shading, state.selection, state.hf.size());
    const file_facts whole = write_png(plain);
    EXPECT_EQ(whole.width, 1025);
    EXPECT_EQ(whole.height, 513);
    EXPECT_EQ(whole.bands, 3);

    state.selection.select_shape({100, 0, 199, 512});
    state.selection.update_selection_quietly();
    map_bitmap_provider masked(shading, state.selection, state.hf.size());
    masked.mask_by_alpha();
    const file_facts with_alpha = write_png(masked);
    EXPECT_EQ(with_alpha.bands, 4);
    ASSERT_EQ(with_alpha.alpha_row.size(), 1025u);
    EXPECT_EQ(with_alpha.alpha_row[99], 0);
    EXPECT_EQ(with_alpha.alpha_row[100], 255);
    EXPECT_EQ(with_alpha.alpha_row[199], 255);
    EXPECT_EQ(with_alpha.alpha_row[200], 0);
}

TEST_F(map_picture, masked_by_colour_a_half_selected_heixel_lies_halfway) {
    state.selection.set_value(5, 5, 32768);
    state.selection.set_value(6, 5, 65535);
    state.selection.update_selection_quietly();
    hf_shading_context shading(state, land, water);
    shading.begin();
    map_bitmap_provider masked(shading, state.selection, state.hf.size());
    const quorin::_RGBcolor red{1, 0, 0};
    masked.mask_by_color(red, false);

    const quorin::_RGBcolor own = shading.shade_heixel(5, 5);
    const quorin::_RGBcolor half = masked.get_rgb(5, 5);
    const float t = 1 - 32768.0f / 65535;
    EXPECT_NEAR(half.r, own.r + (1 - own.r) * t, 1e-4);
    EXPECT_NEAR(half.g, own.g * (1 - t), 1e-4);
    EXPECT_NEAR(half.b, own.b * (1 - t), 1e-4);
    const quorin::_RGBcolor selected = masked.get_rgb(6, 5);
    const quorin::_RGBcolor selected_own = shading.shade_heixel(6, 5);
    EXPECT_FLOAT_EQ(selected.g, selected_own.g);
    const quorin::_RGBcolor outside = masked.get_rgb(7, 5);
    EXPECT_FLOAT_EQ(outside.r, 1);
    EXPECT_FLOAT_EQ(outside.g, 0);

    std::vector<quorin::_RGBcolor> row(3);
    masked.get_rgb_row(5, 5, row);
    EXPECT_FLOAT_EQ(row[0].g, half.g);
    EXPECT_FLOAT_EQ(row[2].r, 1);
}

// The rows are coloured on the other cores while the file is written: the file is the same byte for byte on any
// number of them, in every form of the file and masked either way.
TEST_F(map_picture, is_the_same_file_on_one_core_and_on_many) {
    state.selection.select_shape({100, 40, 700, 400});
    state.selection.update_selection_quietly();
    hf_shading_context shading(state, land, water);
    shading.begin();
    struct form {
        const char* name;
        quorin::data_format_id format;
        int bpp = 24;
        bool compressed = false;
        bool bottom_up = false;
        bool alpha = false;
    };
    using enum quorin::data_format_id;
    const form forms[] = {
        {"plain", tga},
        {"bottom-up", tga, 24, false, true},
        {"compressed", tga, 24, true},
        {"alpha", tga, 24, false, false, true},
        {"floats", openexr},
    };
    for (const form& each : forms) {
        SCOPED_TRACE(each.name);
        const auto file_on = [&](int strips) {
            const quorin::forced_strip_count count(strips);
            map_bitmap_provider picture(shading, state.selection, state.hf.size());
            if (each.alpha) {
                picture.mask_by_alpha();
            } else {
                picture.mask_by_color({1, 0, 0}, true);
            }
            const quorin::pathspec file(scratch.path("map" + std::to_string(strips)));
            quorin::image_output_ref output(file, each.format);
            if (auto* options = dynamic_cast<quorin::TGA_write_params*>(output.write_params())) {
                options->bpp = each.bpp;
                options->compressed = each.compressed;
                options->bottom_up = each.bottom_up;
            }
            quorin::write_bitmap(output, picture);
            std::ifstream read(file.native(), std::ios::binary);
            return std::vector<char>(std::istreambuf_iterator<char>(read), {});
        };
        const std::vector<char> one = file_on(1);
        EXPECT_GT(one.size(), 100000u);
        for (const int strips : {2, 7, 32}) EXPECT_TRUE(file_on(strips) == one) << strips;
    }
}

// Each pixel of a plain file is the colour of its heixel, v x 255 + 0.5 truncated, stored blue first; the rows run
// over more than one write.
TEST_F(map_picture, stores_the_colour_of_each_heixel) {
    hf_shading_context shading(state, land, water);
    shading.begin();
    map_bitmap_provider picture(shading, state.selection, state.hf.size());
    const quorin::pathspec file(scratch.path("map.tga"));
    quorin::write_bitmap(quorin::image_output_ref(file, quorin::data_format_id::tga), picture);
    std::ifstream read(file.native(), std::ios::binary);
    const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(read), {});
    constexpr std::size_t header = 18;
    ASSERT_EQ(bytes.size(), header + 1025u * 513 * 3);
    const auto level = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5); };
    int wrong = 0;
    for (int y = 0; y < 513; y += 4) {
        for (int x = 0; x < 1025; ++x) {
            const quorin::_RGBcolor color = picture.get_rgb(x, y);
            const unsigned char* stored = &bytes[header + (static_cast<std::size_t>(y) * 1025 + x) * 3];
            wrong += stored[0] != level(color.b) || stored[1] != level(color.g) || stored[2] != level(color.r);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A map of more rows than the cores may colour ahead of the writer, in colours with alpha (the largest pixels), and so
// wide that the ring holds five bands of its six: the rows written make room for those after them, the file is
// the same on any number of cores, and a stop while the cores wait for room ends them all, leaves the old file as it
// was and gives back all the memory.
TEST_F(map_picture, larger_than_the_rows_made_ahead_is_the_same_file_and_stops_at_once) {
    constexpr int width = 65535;  // the widest Targa
    constexpr int height = 96;
    state.hf.resize(width, height);
    for (int z = 0; z < height; ++z) {
        for (int x = 0; x < width; ++x) state.hf.set_elevation_raw(x, z, static_cast<float>((x * 7 + z * 3) % 50));
    }
    state.hf.update_range_quietly();
    state.selection.reset_to_heightfield();
    state.selection.select_shape({100, 40, 60000, 90});
    state.selection.update_selection_quietly();
    hf_shading_context shading(state, land, water);
    shading.begin();
    const quorin::pathspec file(scratch.path("map.tga"));
    const auto write_on = [&](int strips, quorin::progress_reporter* progress) {
        const quorin::forced_strip_count count(strips);
        map_bitmap_provider picture(shading, state.selection, state.hf.size());
        picture.mask_by_alpha();
        quorin::write_bitmap(quorin::image_output_ref(file, quorin::data_format_id::tga), picture, progress);
        std::ifstream read(file.native(), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(read), {});
    };
    const std::vector<char> one = write_on(1, nullptr);
    ASSERT_EQ(one.size(), 18u + std::size_t{width} * height * 4);
    for (const int strips : {7, 32}) EXPECT_TRUE(write_on(strips, nullptr) == one) << strips;

    // The user stops the write at its first report, by when the other cores have filled the ring and wait for room.
    quorin::progress_reporter stopping([](float) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        throw quorin::user_cancelled_process();
    });
    const std::size_t in_use = quorin::memory_manager::instance().total_bytes();
    for (const int strips : {7, 32}) {
        EXPECT_THROW(write_on(strips, &stopping), quorin::user_cancelled_process) << strips;
        std::ifstream read(file.native(), std::ios::binary);
        EXPECT_TRUE(std::vector<char>(std::istreambuf_iterator<char>(read), {}) == one) << strips;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << strips;
        EXPECT_EQ(quorin::memory_manager::instance().total_bytes(), in_use) << strips;
    }
}

// Rows made ahead are a large buffer, which the user's memory limit may refuse: the file is then written as it would be
// on one core.
TEST_F(map_picture, is_written_whole_where_the_memory_limit_leaves_no_room_for_rows_ahead) {
    hf_shading_context shading(state, land, water);
    shading.begin();
    const quorin::pathspec file(scratch.path("map.tga"));
    const auto write_on = [&](int strips) {
        const quorin::forced_strip_count count(strips);
        map_bitmap_provider picture(shading, state.selection, state.hf.size());
        quorin::write_bitmap(quorin::image_output_ref(file, quorin::data_format_id::tga), picture);
        std::ifstream read(file.native(), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(read), {});
    };
    const std::vector<char> one = write_on(1);
    quorin::memory_manager& memory = quorin::memory_manager::instance();
    memory.set_limit_kb(static_cast<unsigned>(memory.total_bytes() / 1024 + 256));
    std::vector<char> seven;
    EXPECT_NO_THROW(seven = write_on(7));
    memory.set_limit_kb(0);
    EXPECT_TRUE(seven == one);
}

// A write that the user stops ends at once, with the cores that colour ahead, and leaves no file.
TEST_F(map_picture, stopped_write_leaves_no_file) {
    hf_shading_context shading(state, land, water);
    shading.begin();
    const quorin::forced_strip_count count(7);
    map_bitmap_provider picture(shading, state.selection, state.hf.size());
    const quorin::pathspec file(scratch.path("map.tga"));
    quorin::progress_reporter stopping([](float fraction) {
        if (fraction > 0.3f) throw quorin::user_cancelled_process();
    });
    EXPECT_THROW(quorin::write_bitmap(quorin::image_output_ref(file, quorin::data_format_id::tga), picture, &stopping),
                 quorin::user_cancelled_process);
    EXPECT_FALSE(file.exists());
}

}  // namespace
}  // namespace mesaform

namespace mesaform {
namespace {

TEST(map_pane_export_dialog, keeps_the_choice_of_method_and_switch) {
    test::dialog_user user;
    masked_map_settings settings;
    user.expect("Export Masked Map Image", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(dialog.checked("As alpha channel"));
        dialog.press("Directly within the image as color");
        dialog.ok();
    });
    ASSERT_TRUE(run_map_pane_export_dialog(settings));
    EXPECT_EQ(settings.method, map_masking::as_color);
    EXPECT_TRUE(settings.include_mask);

    user.expect("Export Masked Map Image", [](test::dialog_driver& dialog) {
        dialog.set("Include mask", false);
        EXPECT_FALSE(dialog.enabled("As alpha channel"));
        dialog.ok();
    });
    ASSERT_TRUE(run_map_pane_export_dialog(settings));
    EXPECT_FALSE(settings.include_mask);

    user.expect_cancel("Export Masked Map Image");
    EXPECT_FALSE(run_map_pane_export_dialog(settings));
}

}  // namespace
}  // namespace mesaform
