// Masks as image files.
#include "images/masks/intensity_map_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "georef/coordsys/simple_coordsys.h"
#include "images/bitmaps/bitmap_provider.h"
#include "images/io/image_io_ref.h"
#include "images/io/memory_format.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

using namespace quorin;
using test::stored_image;
using testing::ElementsAre;

namespace {

// Is written in one step, from the picture's bytes.
class whole_dataset : public test::memory_dataset {
public:
    // With this flag set, saving hands the picture to commit in one call and store_tile has no
    // part in it.
    whole_dataset() { written_whole = true; }
    void commit(bitmap_provider& picture, progress_reporter*) override {
        // Just the first row is stored, so this serves masks that are one row high.
        stored_image.bytes.resize(width);
        picture.get_index_row(0, 0, stored_image.bytes);
    }
};

class intensity_map_files : public testing::Test {
protected:
    // Loading needs a file at the path, and an empty one will do because the pixels come from
    // stored_image.
    intensity_map_files() { diskfile(file.path(), "wb").close(); }

    test::scratch_folder folder;
    image_output_ref file{pathspec(folder.path("mask.img")), test::add_memory_format()};
};

// The map is 3 by 2 and the image 4 by 1, so they share the first three cells of the top row, and
// the image's 9 falls outside. Replace clears the cells beyond the image, while the other modes
// leave them at 100. Add keeps the larger value; subtract keeps the smaller of the map's value and
// 255 minus the image's, so 200 gives 55.
TEST_F(intensity_map_files, combines_the_part_that_map_and_image_share) {
    stored_image = {.size = {4, 1}, .layout = pixel_layout::grey8, .bytes = {0, 200, 255, 9}};
    const std::pair<selection_mode, std::vector<int>> cases[] = {
        {selection_mode::replace, {0, 200, 255, 0, 0, 0}},
        {selection_mode::add, {100, 200, 255, 100, 100, 100}},
        {selection_mode::subtract, {100, 55, 0, 100, 100, 100}},
    };
    for (const auto& [mode, expected] : cases) {
        intensity_map8 map;
        map.allocate(3, 2);
        std::ranges::fill(map.values(), 100);
        load(map, file, mode, true);
        EXPECT_THAT(map.values(), testing::ElementsAreArray(expected));
    }
}

TEST_F(intensity_map_files, a_new_map_has_the_depth_of_the_image_and_holds_its_luminance) {
    // Luminance weighs red 0.3, green 0.59 and blue 0.11, so magenta gives 0.41. The 8-bit map
    // rounds 0.11 * 255 to 28, which is why its expected value is 28 / 255. The two bytes of the
    // packed pixel form 0xF800, all red.
    const struct {
        pixel_layout layout;
        std::vector<std::uint8_t> pixel;
        int bits;
        float intensity;
    } cases[] = {
        {pixel_layout::rgb8, {255, 0, 255}, 32, 0.41f},
        {pixel_layout::rgb16, {0, 0, 255, 255, 0, 0}, 32, 0.59f},
        {pixel_layout::hsv8, {85, 255, 255}, 32, 0.59f},  // a third of the circle is green
        {pixel_layout::packed_rgb, {0x00, 0xF8}, 16, 0.3f},
        {pixel_layout::indexed8, {1}, 8, 28 / 255.0f},  // the palette's blue
    };
    for (const auto& [layout, pixel, bits, intensity] : cases) {
        stored_image = {.size = {1, 1}, .layout = layout, .bytes = pixel};
        stored_image.palette[1] = {0, 0, 1};
        const auto map = load_intensity_map(file);
        EXPECT_EQ(map->bits(), bits);
        EXPECT_NEAR(map->get(0, 0), intensity, 1e-4) << static_cast<int>(layout);
    }
    stored_image = {.size = {1, 1}, .layout = pixel_layout::reserved_2_bytes, .bytes = {0, 0}};
    EXPECT_THAT([&] { load_intensity_map(file); }, test::throws_text<enum_error>("bad enum 22"));
}

TEST_F(intensity_map_files, a_saved_mask_comes_back_with_its_georeference_and_a_grey_palette) {
    mask_map16 mask, loaded;
    mask.allocate(3, 3);
    // The values sit at both ends and around the middle of the range, where a detour through fewer
    // bits or a rounding error would change them.
    mask.set_from_words(std::vector<std::uint16_t>{0, 1, 2, 32767, 32768, 40000, 65533, 65534, 65535});
    local_hf_coordsys georef;
    georef.set_raster_size(mask.size());
    georef.set_spacing_x(30);
    mask.set_georef(&georef);
    // Two bits give a palette of four greys, so entry 2 is 2/3 and entry 3 is white. The mask's
    // values still come back with all their 16 bits.
    file.write_params()->bpp = 2;

    save(mask, file);
    load(loaded, file, selection_mode::replace, false);
    EXPECT_THAT(loaded.values(), testing::ElementsAreArray(mask.values()));
    EXPECT_FLOAT_EQ(stored_image.palette[2].g, 2 / 3.0f);
    EXPECT_EQ(stored_image.palette[3].r, 1);
    ASSERT_TRUE(stored_image.coordsys);
    stored_image.coordsys->set_raster_size(mask.size());
    EXPECT_EQ(stored_image.coordsys->spacing_x(), 30);
}

TEST_F(intensity_map_files, a_format_written_whole_takes_the_high_bytes_of_16_bit_maps_only) {
    // add_memory_format can only register memory_dataset, so this format is added by hand, under
    // an id well above those that it hands out.
    const image_format_info info{.id = static_cast<data_format_id>(2000), .access = access_mode::read_write};
    image_formats::instance().add(std::make_unique<codec_format<whole_dataset, test::memory_params>>(info));
    file.select_format(info.id);

    intensity_map8 bytes;
    bytes.allocate(2, 1);
    // An 8-bit map is refused for such a format, and the refusal must leave the file that was
    // there.
    EXPECT_THROW(save(bytes, file), code_error);
    EXPECT_TRUE(file.path().exists());

    mask_map16 mask;
    mask.allocate(2, 1);
    // The high byte is taken without rounding: 0x00FF becomes 0, although it is nearer to 1, and
    // 0xAB00 becomes 0xAB.
    mask.set_from_words(std::vector<std::uint16_t>{0x00FF, 0xAB00});
    save(mask, file);
    EXPECT_THAT(stored_image.bytes, ElementsAre(0, 0xAB));
}

TEST_F(intensity_map_files, our_own_formats_keep_the_bytes_of_a_mask) {
    intensity_map8 mask;
    mask.allocate(3, 2);
    std::ranges::copy(std::vector<std::uint8_t>{0, 1, 127, 128, 254, 255}, mask.values().begin());
    const std::pair<const char*, int> cases[] = {{"a.tga", 8}, {"a.tga", 24}, {"a.qi", 8},
                                                 {"a.qi", 24}, {"a.mvs", 8},  {"a.mvs", 16}};
    // Names repeat with another depth, so a later save overwrites an earlier file. No format id is
    // given for either direction, which leaves the extension to choose it.
    for (const auto& [name, bpp] : cases) {
        image_output_ref output(folder.path(name));
        output.write_params()->bpp = bpp;
        save(mask, output);
        const auto loaded = load_intensity_map(image_input_ref(folder.path(name)));
        ASSERT_EQ(loaded->size(), mask.size()) << name << " " << bpp;
        // The six cells are visited row by row: i = 4 is column 1 of row 1. Each must come back
        // the same even when the file stores more bits than the mask has.
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(loaded->get(i % 3, i / 3), mask.get(i % 3, i / 3)) << name << " " << bpp;
    }
}

}  // namespace
