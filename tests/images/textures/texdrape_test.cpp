// Draping a texture over the terrain.
#include "images/textures/texdrape.h"

#include <gmock/gmock.h>

#include "georef/georef_support.h"
#include "images/textures/painted_bitmaps.h"
#include "images/textures/texdrape_text.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using test::is_pixel;
using testing::HasSubstr;
using testing::Optional;

// Loads a ramp whose colour tells the position, red for across and green for down, so that a
// looked-up pixel shows where the placement led. The tests change the placement and follow it
// through lookups, copies, archives and exported text. A lookup needs begin_lookup() first, with
// the number of heightfield points.
struct texdrape_test : testing::Test {
    texdrape_test() { map.load(file); }

    void place(const texture_placement& placement) {
        // Replaces just the placement and keeps the image. Fields not named by the caller return
        // to their defaults, and the transform must be computed anew after the assignment.
        static_cast<texture_placement&>(map) = placement;
        map.update_transform();
    }

    template <class Write>
    std::string written(Write write) {
        diskfile out(folder.path("text"), "wb");
        write(out);
        // The text must be flushed to disk before it is read back.
        out.close();
        return folder.read("text");
    }

    test::scratch_folder folder;
    image_input_ref file = test::saved(*test::ramps(), folder.path("ramps.tga"));
    texdrape map;
};

TEST_F(texdrape_test, lookups_follow_the_placement) {
    map.begin_lookup(101, 51, lookup_filter::bilinear);
    EXPECT_THAT(map.lookup_pixel(0, 0), Optional(is_pixel(0, 0, 0)));
    // 101 points span 100 steps, so the last point falls exactly on the image's far corner.
    EXPECT_THAT(map.lookup_pixel(100, 50), Optional(is_pixel(1, 1, 0)));
    EXPECT_TRUE(map.covers_heightfield());

    place({.offset_x = 0.25f, .scale_x = 0.5f});
    // The offset places the image's middle, so it covers 0 to 0.5 of the width. Column 25 is at
    // 0.25, the middle of the image, and gives red 0.5.
    EXPECT_THAT(map.lookup_pixel(25, 10), Optional(is_pixel(0.5f, 0.2f, 0)));
    EXPECT_FALSE(map.sample(60, 10));
    EXPECT_FALSE(map.covers_heightfield());
    map.tiled = true;
    // Column 60 is at 0.6, which is 1.2 images across; tiling wraps it to 0.2. Column -10 likewise
    // goes from -0.4 + 0.2 = -0.2 to 0.8.
    EXPECT_THAT(map.lookup_pixel(60, 10), Optional(is_pixel(0.2f, 0.2f, 0)));
    EXPECT_THAT(map.lookup_pixel(-10, 10), Optional(is_pixel(0.8f, 0.2f, 0)));
    EXPECT_NEAR(map.inverse_transform_uv({1, 0}).x, 0.5, 1e-6);

    // A quarter turn counterclockwise brings the image's right side to the heightfield's first rows.
    place({.angle = 90});
    EXPECT_THAT(map.lookup_pixel(50, 5), Optional(is_pixel(0.9f, 0.5f, 0)));

    map.set_angle(-90);
    EXPECT_EQ(map.angle, 270);
    // A scale of zero leaves nothing to divide by, so it is refused.
    EXPECT_THROW(place({.scale_z = 0}), code_error);
}

TEST_F(texdrape_test, an_inner_lookup_gives_the_outer_its_filter_back) {
    map.begin_lookup(101, 101, lookup_filter::bilinear);
    map.begin_lookup(101, 101, lookup_filter::nearest);
    // Column 35 falls at 0.35 * 5 = 1.75 between the image's columns, so the nearest is 2 with red
    // 0.4; row 25 falls at 1.25 and takes row 1.
    EXPECT_THAT(map.lookup_pixel(35, 25), Optional(is_pixel(0.4f, 0.2f, 0)));
    map.end_lookup();
    EXPECT_THAT(map.lookup_pixel(35, 25), Optional(is_pixel(0.35f, 0.25f, 0)));
}

TEST_F(texdrape_test, a_copy_shares_the_image_and_not_the_listeners) {
    struct : listener {
        void on_notify(int code, void*) override { count += code == event_code(texdrape_event::changed); }
        int count = 0;
    } watcher;
    map.add_listener(&watcher);
    texdrape copy;
    copy.assign(map);
    // The copy's notice must not reach the watcher, so only the one from map is counted.
    copy.notify_changed();
    map.notify_changed();
    EXPECT_EQ(watcher.count, 1);
    EXPECT_EQ(copy.image()->refcount, 2);
}

TEST_F(texdrape_test, is_archived_with_its_image) {
    place({.use_cs = true, .tiled = true, .angle = 30, .offset_x = 0.1f, .offset_z = 0.2f, .scale_x = 3, .scale_z = 4});
    texdrape loaded;
    test::store_and_load(map, loaded);
    // The same pointer, not just an equal picture: loading goes through the shared store and finds
    // the bitmap already there.
    EXPECT_EQ(loaded.image(), map.image());
    EXPECT_EQ(loaded.uv_transform(), map.uv_transform());
    EXPECT_TRUE(loaded.tiled && loaded.use_cs);

    test::store_and_load(texdrape(), loaded);
    EXPECT_EQ(loaded.image(), nullptr);
    // An empty texture brings no placement along, so the earlier one stays.
    EXPECT_EQ(loaded.uv_transform(), map.uv_transform());

    test::written_file older([&](chunkfile& out) {
        const auto length = static_cast<std::uint16_t>(file.path().str().size());
        out.put_bool("tx_exists", true);
        // The length is 16 bits wide to match the 2 bytes written, and the name follows without a
        // closing zero.
        out.put_item("tx_namelen", 2, &length);
        out.put_item("tx_src", length, file.path().c_str());
    });
    loaded.load(older.file, "tx_");
    EXPECT_EQ(loaded.image(), map.image());
}

TEST_F(texdrape_test, fits_a_georeferenced_image_across_units) {
    // Six points 10 ft apart across and 20 ft apart down leave five steps each way.
    auto feet = test::placed<local_hf_coordsys>({0, 10, 0, 0, 0, 20}, {6, 6});
    feet.set_linear_unit(measurement::find_unit("ft"));
    const auto picture = test::ramps();
    picture->set_coordsys(feet.clone());
    const auto metres = test::placed<local_hf_coordsys>({0, 1, 0, 0, 0, 1}, {101, 51});

    // Tiling and the turn are set so that the fit has something to clear; use_cs must be on before
    // the load.
    place({.use_cs = true, .tiled = true, .angle = 45});
    map.load(test::saved(*picture, folder.path("placed.qi")), &metres);
    // The picture spans 5 × 10 ft = 15.24 m of the 100 m across and 5 × 20 ft = 30.48 m of the 50 m down, with its
    // middle at 7.62 m and 15.24 m: fractions of the heightfield.
    EXPECT_NEAR(map.offset_x, 0.0762, 1e-5);
    EXPECT_NEAR(map.offset_z, 0.3048, 1e-5);
    EXPECT_NEAR(map.scale_x, 0.1524, 1e-5);
    EXPECT_NEAR(map.scale_z, 0.6096, 1e-5);
    EXPECT_FALSE(map.tiled || map.angle != 0);

    const auto degrees = test::on_earth("EPSG:4326");
    // Feet and metres convert into each other, but local lengths do not match degrees, nor do
    // degrees match a projected system.
    EXPECT_TRUE(texdrape::coordsys_compatible(&feet, metres));
    EXPECT_FALSE(texdrape::coordsys_compatible(&feet, degrees));
    EXPECT_FALSE(texdrape::coordsys_compatible(&degrees, test::on_earth("EPSG:32633")));
}

TEST_F(texdrape_test, states_its_placement_as_text) {
    EXPECT_EQ(written([&](diskfile& out) { write_vrml_texture_coordinates(out, map); }),
              "TextureCoordinates [ 0.0000 0.0000  1.0000 0.0000  0.0000 1.0000  1.0000 1.0000 ]\r\n");

    place({.angle = 90, .offset_x = 0.25f, .offset_z = 0.125f, .scale_x = 20, .scale_z = 0.5f});
    // The text holds the inverse scale, 1 / 20 = 0.05 and 1 / 0.5 = 2 with its sign turned, and
    // the angle in radians.
    EXPECT_EQ(written([&](diskfile& out) { write_vrml_texture_transform(out, map, " ", true); }),
              " textureTransform TextureTransform\r\n {\r\n \tcenter      -0.5 -0.5\r\n \trotation    1.5708\r\n"
              " \tscale       0.0500 -2.0000\r\n \ttranslation 0.2500 0.3750\r\n }\r\n");
    EXPECT_THAT(written([&](diskfile& out) { write_pov_transform(out, map); }), HasSubstr("<0.2500, 0, 0.1250>"));
    // The z offset is counted from the other side here, 1 - 0.125 = 0.875, unlike in the transform
    // above.
    EXPECT_THAT(written([&](diskfile& out) { write_povray_texture(out, map); }), HasSubstr("<0.2500, 0, 0.8750>"));

    std::string report;
    map.describe(report);
    EXPECT_THAT(report, HasSubstr("   XZ Scale:\t2,000%, 50%\r\n   XZ Offset:\t25%, 12.5%\r\n"));

    map.release_image();
    // Never opened, so the missing image must be noticed before anything is written.
    diskfile unused;
    EXPECT_THAT([&] { write_povray_texture(unused, map); }, test::throws_text<text_error>("texdrape invalid"));
}

TEST_F(texdrape_test, povray_takes_the_texture_block_and_the_converted_image) {
    const image_output_ref target(folder.path("converted.tga"));
    // The returned string is not needed; what counts is the file named text that this leaves in
    // the folder.
    written([&](diskfile& out) {
        for (const bool uv_mapping : {false, true}) {
            out.puts("sphere { 0, 1");
            write_povray_texture(out, map, {.target = &target, .convert = true, .uv_mapping = uv_mapping});
            out.puts("}\n");
        }
    });
    // Runs the real program in the folder, with display and picture output off and a tiny 4 x 4
    // frame, as only the parsing of both spheres matters.
    test::shell_output("cd " + folder.path() + " && mv text scene.pov && povray -D -F +W4 +H4 scene.pov");
    EXPECT_TRUE(target.path().exists());
}

}  // namespace
}  // namespace quorin
