// The registry of image formats, their references and their parameters.
#include <gmock/gmock.h>

#include "images/io/image_io_ref.h"
#include "images/io/memory_format.h"
#include "support/scratch_folder.h"

using namespace quorin;
using testing::ElementsAre;

namespace {

TEST(image_formats, lists_in_its_own_order_and_finds_by_id_before_extension) {
    using enum data_format_id;
    image_formats registry;
    // They are added in another order than the lists below give back, so the order comes from the
    // registry and not from the calls.
    for (const data_format_id id : {adrg, usgs_dem, tiff, qi, openexr})
        registry.add(std::make_unique<test::memory_format>(
            image_format_info{.id = id, .access = id == openexr ? access_mode::write_only : access_mode::read_only}));
    EXPECT_THAT(registry.readable_ids(), ElementsAre(qi, tiff, adrg, usgs_dem));
    EXPECT_THAT(registry.writable_ids(), ElementsAre(openexr));
    EXPECT_EQ(registry.find(png), nullptr);
    // A registered id wins over the extension, here qi over tif. With none the extension decides,
    // whatever the case of its letters, and one that no registered format has throws.
    EXPECT_EQ(registry.find_for_file("tif", qi).id, qi);
    EXPECT_EQ(registry.find_for_file("TIFF", none).id, tiff);
    EXPECT_THROW(registry.find_for_file("png", none), general_error);
    // This lookup does not depend on the registry above, to which fit was never added.
    EXPECT_EQ(image_formats::id_from_extension("FIT"), fit);
    EXPECT_THROW(image_formats::id_from_extension("jpe"), general_error);
}

// The path is stored before its extension is looked up, so after the exception the reference pairs
// the new path with the old format.
TEST(image_io_ref, an_unknown_extension_leaves_the_new_path_and_the_old_format) {
    image_input_ref reference("/pictures/a.JPEG");
    EXPECT_THROW(reference.set_pathspec("/pictures/b.xyz"), general_error);
    EXPECT_EQ(reference.format(), data_format_id::jpeg);
    EXPECT_EQ(reference.path().str(), "/pictures/b.xyz");
}

// Copying clones the parameters, so clearing them in the original leaves quality at 10 in the
// copy. An output reference without parameters is not usable.
TEST(image_io_ref, a_copy_has_its_own_parameters_and_needs_them) {
    image_output_ref reference("/pictures/a.mem", test::add_memory_format());
    dynamic_cast<test::memory_params&>(*reference.params()).quality = 10;
    const image_output_ref copy = reference;
    reference.set_params(nullptr);
    EXPECT_EQ(dynamic_cast<test::memory_params&>(*copy.params()).quality, 10);
    EXPECT_TRUE(copy.is_usable());
    EXPECT_FALSE(reference.is_usable());

    reference = copy;
    reference.set_pathspec("/pictures/a.png");
    EXPECT_EQ(dynamic_cast<test::memory_params*>(reference.params()), nullptr);
}

TEST(image_write_params, are_stored_as_a_header_alone) {
    const test::scratch_folder folder;
    test::memory_params params;
    diskfile file(folder.path("blob"), "wb");
    params.write(file);
    file.close();
    // One byte gives the length of the type name, 13, then come the name and ten more bytes, 24 in
    // all. The length is passed because the text contains zeros, at which it would otherwise end.
    EXPECT_EQ(folder.read("blob"), std::string("\x0dmemory_params\1\0\0\0\0\0\0\0\0\0", 24));

    params.bpp = 8;
    params.grayscale = true;
    file.open(folder.path("blob"), "rb");
    // Reading does not bring back the 24 bits of the written object: bpp and grayscale keep the
    // values set just before.
    params.read(file);
    EXPECT_EQ(params.description(), "Quality: 8 bpp (grayscale)\n");
}

TEST(channel_mapping, is_valid_when_nothing_is_out_of_range_or_used_twice) {
    using enum color_space;
    // Each pair is a channel, counted from 1, and the component it fills, counted from 0.
    // Component 4 is valid for cmyk but 5 is not, and neither side may occur twice. A default
    // mapping is valid, while one with a colour space and no pairs is not.
    const struct {
        channel_mapping mapping;
        int channels;
        bool valid;
    } cases[] = {
        {{}, 1, true},
        {{rgb, {{3, 0}, {2, 1}, {1, 2}, {4, 3}}}, 4, true},
        {{cmyk, {{1, 4}}}, 4, true},
        {{cmyk, {{1, 5}}}, 4, false},
        {{rgb, {{1, -1}}}, 4, false},
        {{rgb, {{2, 0}, {2, 1}}}, 4, false},
        {{rgb, {{1, 0}, {2, 0}}}, 4, false},
        {{rgb, {{0, 0}}}, 4, false},
        {{rgb, {{5, 0}}}, 4, false},
        {{rgb, {{100, 0}}}, 200, false},
        {{rgb, {}}, 4, false},
        {{color_space{7}, {{1, 0}}}, 4, false},
    };
    for (const auto& row : cases) EXPECT_EQ(row.mapping.is_valid(row.channels), row.valid) << &row - cases;
    EXPECT_FALSE(cases[0].mapping.has_alpha());
    EXPECT_TRUE(cases[1].mapping.has_alpha());
}

TEST(image_dataset, walks_its_window_by_rows_and_caches_their_alpha) {
    struct rows : image_dataset {
        void fetch_tile(image_tile& tile) override { tile.alpha().back() = static_cast<float>(tile.rect.top); }
    } source;
    source.window = {0, 5, 99, 20};
    source.layout = pixel_layout::rgb8;
    source.has_alpha = true;
    // A new tile starts again at the top, so both passes read rows 5 and 6. The first fills the
    // cache and the second finds both rows there, which makes the two hits.
    for (int pass = 0; pass < 2; ++pass) {
        image_tile tile;
        source.read_next_tile(tile);
        source.read_next_tile(tile);
        EXPECT_EQ(tile.rect, (int_rect{0, 6, 99, 6}));
        EXPECT_EQ(tile.bytes().size(), 300u);
        EXPECT_EQ(tile.alpha_row(6)[99], 6);
    }
    EXPECT_EQ(source.hit_count(), 2u);
}

TEST(image_dataset, channel_masks_share_sixteen_bits) {
    image_dataset source;
    source.set_channel_masks(0xF800, 0x07E0, 0x001F);
    // The three refused sets overlap, need more than 16 bits, or leave blue empty. A refused call
    // changes nothing: green keeps the six bits of 0x07E0, hence shift 5 and maximum 63.
    EXPECT_THROW(source.set_channel_masks(0x7C00, 0x03E0, 0x03FF), quorin::invalid_argument);
    EXPECT_THROW(source.set_channel_masks(0xFF0000, 0xFF00, 0xFF), quorin::invalid_argument);
    EXPECT_THROW(source.set_channel_masks(1, 2, 0), quorin::invalid_argument);
    EXPECT_EQ(source.masks().green.shift(), 5);
    EXPECT_EQ(source.masks().green.max(), 63u);
}

}  // namespace
