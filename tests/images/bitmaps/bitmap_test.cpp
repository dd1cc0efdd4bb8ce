// The kinds of bitmap, and copying between them.
#include <gmock/gmock.h>

#include <filesystem>

#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/sample_bitmaps.h"
#include "support/scratch_folder.h"

using namespace quorin;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Pins down how each kind of bitmap lays out its pixels, and what survives when pictures are
// copied, blended or reallocated. Most tests get a picture from sized, which allocates it and
// hands over ownership, then write a few pixels and compare raw bytes through bytes_of. Pixels
// that a test leaves unwritten are expected to be zero, and several checks rely on that.
template <class Kind>
std::unique_ptr<Kind> sized(int width, int height) {
    auto picture = std::make_unique<Kind>();
    picture->allocate(width, height);
    return picture;
}

// Copies the bytes into a vector of their own, so that the matchers can compare and print them.
std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(bitmap, each_kind_stores_a_half_transparent_red_its_own_way) {
    struct {
        std::unique_ptr<bitmap> picture;
        int kind;
        std::vector<std::uint8_t> bytes;
        int raw;
    } cases[] = {
        {sized<bitmap8>(2, 2), 0, {0}, 0},
        {sized<bitmap8a>(2, 2), 1, {0, 0}, 0},
        {sized<bitmap16>(2, 2), 2, {0x00, 0x7C}, 0x7C00},
        {sized<bitmap16a>(2, 2), 3, {0x00, 0x7C, 0x00, 0x80}, 0x7C00},
        {sized<bitmap16gray>(2, 2), 4, {0xCD, 0x4C}, 19661},  // 0.3 of 65535
        {sized<bitmap16graya>(2, 2), 5, {0xCD, 0x4C, 0x00, 0x80}, 19661},
        {sized<bitmap24>(2, 2), 6, {0, 0, 255}, 0xFF0000},
        {sized<bitmap24a>(2, 2), 9, {255, 0, 0, 128}, 0xFF0000},
    };
    for (const auto& [picture, kind, bytes, raw] : cases) {
        SCOPED_TRACE(kind);
        // Red and green lie outside 0 to 1 and are clamped before they are stored, so the grey
        // kinds get 0.3 x 1. The two 8-bit kinds are expected to stay at zero.
        picture->set_rgba(1, 1, {{1.5f, -0.5f, 0, 0.5f}});
        EXPECT_EQ(static_cast<int>(picture->kind_code()), kind);
        // Rows are not padded, so pixel (1, 1) of a 2 x 2 picture starts after three pixels: at
        // byte 9 for three bytes each. The match covers the rest of the span, so nothing may
        // follow that pixel.
        EXPECT_THAT(bytes_of(picture->pixels().subspan(3 * bytes.size())), ElementsAreArray(bytes));
        EXPECT_EQ(picture->raw_range(), std::pair(0, raw));
        EXPECT_EQ(picture->alpha_equals(1), !picture->has_alpha());
    }
}

TEST(bitmap, sixteen_bit_kinds_take_colours_through_eight_bits_and_become_opaque) {
    const auto grey = sized<bitmap16graya>(1, 1);
    grey->set_rgb(0, 0, {0.5f, 0.5f, 0.5f});
    // 0.5 becomes the byte 128, and 128 x 257 = 32896. Straight to sixteen bits it would be about
    // 32768.
    EXPECT_EQ(grey->get_raw(0, 0), 32896);
    EXPECT_EQ(grey->get_alpha(0, 0), 1);

    const auto packed = sized<bitmap16>(1, 1);
    packed->set_masks(0xF800, 0x07E0, 0x001F);
    // An empty mask and one of nine bits are refused. The 5-6-5 masks stay in force, as the value
    // read below shows.
    EXPECT_THROW(packed->set_masks(0, 2, 4), quorin::invalid_argument);
    EXPECT_THROW(packed->set_masks(0xFF80, 2, 4), quorin::invalid_argument);
    packed->set_colorref(0, 0, {0, 255, 8});
    // Full green fills its six bits, 0x07E0. Blue 8 of 255 becomes 1 of 31.
    EXPECT_EQ(packed->get_raw(0, 0), 0x07E1);
    EXPECT_EQ(packed->get_rgb(0, 0), (_RGBcolor{0, 1, 1.0f / 31}));
}

TEST(bitmap, allocating_the_same_size_keeps_the_pixels) {
    bitmap24 picture;
    EXPECT_EQ(picture.describe(), "    File: ;\r\n    Refcount: 0; Depth: 24-bit; Dimensions: -1 x -1");
    picture.allocate(2, 1);
    picture.set_colorref(1, 0, {1, 2, 3});
    picture.allocate(2, 1);
    EXPECT_EQ(picture.get_colorref(1, 0), (packed_color{1, 2, 3}));
    EXPECT_THROW(picture.allocate(-1, 1), quorin::invalid_argument);
}

TEST(bitmap, any_kind_copies_into_rgba_with_a_georeference_of_its_own) {
    auto indexed = sized<bitmap8a>(1, 3);
    indexed->palette[7] = {10, 20, 30};
    indexed->set_index(0, 0, 7);
    indexed->set_alpha(0, 0, 0.2f);
    auto system = heightfield_coordsys::create(coordsys_kind::local);
    system->enable_elevation_mapping(true);
    indexed->set_coordsys(std::move(system));

    bitmap24a copy;
    copy.assign(*indexed);
    // Changing the source after the copy shows that the copy shares neither its pixels nor its
    // raster size, which stays 1 x 3.
    indexed->allocate(9, 9);
    copy.flip_rows();
    // Flipping moves the first row to the last. Index 7 has been looked up in the palette, and the
    // alpha is 0.2 x 255 = 51.
    EXPECT_THAT(bytes_of(copy.row(2)), ElementsAre(10, 20, 30, 51));
    EXPECT_THAT(bytes_of(copy.row(0)), ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(copy.coordsys()->raster_size(), (int_size{1, 3}));
    EXPECT_EQ(copy.coordsys()->elevation(), nullptr);
}

TEST(bitmap, copies_to_a_dib_as_much_as_fits) {
    const auto indexed = sized<bitmap8a>(3, 2);
    indexed->palette[5] = {1, 2, 3};
    indexed->set_index(1, 1, 5);
    dib indexes;
    ASSERT_TRUE(indexed->make_dib(indexes));
    indexed->copy_to_dib(indexes);
    EXPECT_EQ(indexes.get_pixel8(1, 1), 5);
    // This one is narrower and taller than the bitmap and holds colours, so indexes go through the
    // palette and column 2 is dropped.
    dib narrow(2, 5);
    indexed->copy_to_dib(narrow);
    EXPECT_EQ(narrow.get_pixel24(1, 1), (packed_color{1, 2, 3}));

    const auto colors = sized<bitmap24>(3, 2);
    colors->set_colorref(1, 1, {4, 5, 6});
    colors->set_colorref(2, 1, packed_color::white());
    colors->copy_to_dib(narrow);
    // Two pixels of three bytes, blue first, and two bytes of padding. The white pixel of column 2
    // must not spill into that padding.
    EXPECT_THAT(bytes_of({narrow.row(1), 8}), ElementsAre(0, 0, 0, 6, 5, 4, 0, 0));
    EXPECT_FALSE(bitmap24a().make_dib(narrow));
}

TEST(bitmap, blends_onto_a_dib_cut_to_both_pictures) {
    const auto icon = sized<bitmap24a>(9, 1);
    icon->set_rgba(6, 0, {{1, 0, 0, 1}});
    icon->set_rgba(7, 0, {{1, 0, 0, 0.5f}});
    icon->set_rgba(8, 0, {{1, 0, 0, 0}});
    dib picture(5, 2);
    picture.fill(packed_color::grey(101));
    // The target starts at -5 and the icon at column 1, so picture column x shows icon column x +
    // 6: columns 0, 1 and 2 get the opaque, half and clear pixels.
    icon->blend_onto_dib(picture, pixel_rect::at(-5, 0, 50, 50), {1, 0});
    EXPECT_EQ(picture.get_pixel24(0, 0), (packed_color{255, 0, 0}));
    EXPECT_EQ(picture.get_pixel24(1, 0), (packed_color{178, 50, 50}));  // -50.5 rounds down
    // These lie under the clear pixel, past the icon's last column and below its only row.
    for (const int_point untouched : {int_point{2, 0}, {3, 0}, {0, 1}})
        EXPECT_EQ(picture.get_pixel24(untouched.x, untouched.y), packed_color::grey(101));
}

TEST(bitmap, notices_that_its_source_was_written_or_removed) {
    const test::scratch_folder folder;
    const std::string path = folder.write("a.png", "old");
    bitmap24 picture;
    bool error = false;
    EXPECT_FALSE(picture.source_changed(error));
    picture.set_source(image_input_ref(path));
    EXPECT_FALSE(picture.source_changed(error));

    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    EXPECT_TRUE(picture.source_changed(error) && !error);
    // A change is reported once; asking again compares with the newer time.
    EXPECT_FALSE(picture.source_changed(error));
    std::filesystem::remove(path);
    EXPECT_TRUE(picture.source_changed(error) && error);
    picture.watch_source = false;
    EXPECT_FALSE(picture.source_changed(error));
}

}  // namespace
