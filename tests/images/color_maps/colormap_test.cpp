// Colour maps: their entries, tables and spans.
#include "images/color_maps/colormap.h"

#include <gmock/gmock.h>

#include "foundation/archive/chunkfile.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/exceptions.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"

using namespace quorin;
using testing::ElementsAre;

namespace {

constexpr _RGBcolor black{0, 0, 0}, white{1, 1, 1}, red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};

// Red, green and blue at these positions.
colormap rainbow(double low, double middle, double high, bool real_units) {
    colormap map;
    map.set_name("Rainbow");
    map.set_real_units(real_units);
    map.add_entry(red, low);
    map.add_entry(green, middle);
    map.add_entry(blue, high);
    return map;
}

// Copies the floats out, so the result stays as it was when the map changes afterwards.
std::vector<_RGBcolor> table_of(const colormap& map) {
    return {map.float_table().begin(), map.float_table().end()};
}

// Returns the message of the text_error, or an empty string if the entry was taken. A taken entry
// stays in the map, so successive calls build on each other.
std::string refusal(colormap& map, double position) {
    try {
        map.add_entry(red, position);
        return {};
    } catch (const text_error& error) {
        return error.what();
    }
}

TEST(colormap, entries_begin_at_zero_and_ascend_to_one) {
    colormap map;
    // The map is still empty here, so the range is checked before the rule about the first entry.
    EXPECT_EQ(refusal(map, 1.2), "Color map entry position out of 0 ... 1 range.");
    EXPECT_EQ(refusal(map, 0.5), "First color map entry must have a position of zero.");
    EXPECT_EQ(refusal(map, 0), "");
    // The position must exceed the last one: the zero accepted just above makes a second zero a
    // duplicate.
    EXPECT_EQ(refusal(map, 0), "Entry positions must be unique and defined in ascending order.");
}

TEST(colormap, the_table_follows_the_entries_and_the_blending_flag) {
    bool hsv = false;
    colormap map;
    // The map keeps the pointer and reads the flag through it later, so the flag is declared first
    // and outlives the map.
    map.set_blending_source(&hsv);
    map.set_two_color_ramp(black, white);
    // Three slots lie at 0, 0.5 and 1, so slot 1 is the midpoint of the ramp.
    EXPECT_EQ(map.get_color_table(3)[1], (_RGBcolor{0.5f, 0.5f, 0.5f}));
    map.set_two_color_ramp(red, green);
    map.get_color_table(3);
    // The midpoint is (0.5, 0.5, 0). Its bytes run blue, green, red, and 127.5 rounds up to 128.
    EXPECT_THAT(map.byte_table()[1], ElementsAre(0, 128, 128));
    hsv = true;
    // No entry has changed, yet the table must be rebuilt: halfway between the hues 0 and 120
    // degrees lies 60, a full yellow.
    EXPECT_EQ(map.get_color_table(3)[1], (_RGBcolor{1, 1, 0}));
    // A copy does not take over the blending source, so it blends in RGB although the flag is
    // still set.
    EXPECT_FALSE(colormap(map).blends_using_hsv());
}

TEST(colormap, make_usable_spreads_a_span_over_the_slots) {
    colormap map = rainbow(-100, 0, 100, true);
    // The two slots sit on the ends of the span. Position 50 is halfway from green at 0 to blue at
    // 100.
    EXPECT_TRUE(map.make_usable(50, 100, 2));
    EXPECT_THAT(table_of(map), ElementsAre(_RGBcolor{0, 0.5f, 0.5f}, blue));
    // False means that the table already fitted the same span and slot count.
    EXPECT_FALSE(map.make_usable(50, 100, 2));
    // A span of no width gives each slot the colour at that one position.
    EXPECT_TRUE(map.make_usable(100, 100, 2));
    EXPECT_THAT(table_of(map), ElementsAre(blue, blue));
    map.get_color_table(3);
    EXPECT_THAT(table_of(map), ElementsAre(red, green, blue));

    // 101 lies beyond the last entry at 100, so the map is replaced by a nameless ramp from
    // quarter grey to white, without real units.
    EXPECT_TRUE(map.make_usable(0, 101, 2));
    EXPECT_THAT(table_of(map), ElementsAre(_RGBcolor{0.25f, 0.25f, 0.25f}, white));
    EXPECT_TRUE(map.name().empty() && !map.has_real_units());
}

TEST(colormap, a_table_of_the_whole_map_is_not_taken_for_an_earlier_span) {
    colormap map = rainbow(0, 0.5, 1, false);
    map.make_usable(0.5, 1, 3);
    map.get_color_table(2);
    // The span equals the earlier one and the slot count equals that of the whole-map table, so
    // comparing either with stale values would wrongly keep red and blue.
    EXPECT_TRUE(map.make_usable(0.5, 1, 2));
    EXPECT_THAT(table_of(map), ElementsAre(green, blue));
}

TEST(colormap, compares_and_shows_its_entries) {
    colormap map, near, far;
    map.set_two_color_ramp(black, red);
    near.set_two_color_ramp({0.002f, 0.002f, 0.002f}, red);
    // The channel differences from black add up to 0.006 in both near and far, so a plain sum
    // could not tell them apart.
    far.set_two_color_ramp({0.003f, 0.003f, 0}, red);
    EXPECT_TRUE(map == colormap(map) && map != near);
    EXPECT_TRUE(map.nearly_equals(near));
    EXPECT_FALSE(map.nearly_equals(far));

    EXPECT_EQ(map.get_int_at("count"), 2);
    EXPECT_EQ(map.get_float_at("1/pos"), 1);
    EXPECT_EQ(map.get_float_at("1/color/red"), 1);
    // Entries count from zero, so "2" is one past the end. A number must fill the whole name,
    // which rules out "1x".
    for (const char* name : {"2", "-1", "1x", ""}) EXPECT_THROW(map.find_child(name), unfindable_object);
    EXPECT_EQ(map.describe(),
              "Colormap '':\n\tPoints: 2\n\t\tPosition: 0.000000, color: 000000\n"
              "\t\tPosition: 1.000000, color: FF0000\n");
}

TEST(colormap, the_preview_rises_from_the_bottom) {
    dib picture(3, 6);
    drawing_context context(picture);
    rainbow(0, 0.5, 1, false).draw_preview(context, {0, 0, 2, 4}, 3);
    EXPECT_EQ(picture.color_at(1, 4), (packed_color{255, 0, 0}));
    EXPECT_EQ(picture.color_at(1, 1), (packed_color{0, 255, 0}));
    // Column 2 stays black because the right edge of the rectangle is not painted.
    EXPECT_EQ(picture.color_at(2, 1), packed_color::black());
}

TEST(colormap, is_written_for_two_renderers) {
    const test::scratch_folder folder;
    const bool hsv = true;
    colormap map = rainbow(0, 0.25, 1, false);
    diskfile file(folder.path("map"), "wb");
    // Positions 0 to 1 are stretched to -128 to 128, so 0.25 becomes 0.25 * 256 - 128 = -64. Each
    // line spans two neighbouring entries, so three entries give two lines.
    map.write_polyray_color_map(file, "");
    // Set between the two writes, so that the note on HSV blending appears in the second one.
    map.set_blending_source(&hsv);
    map.write_pov_color_map(file, " ");
    file.close();
    EXPECT_EQ(folder.read("map"),
              "color_map(\r\n"
              "\t[ -128.000, -64.000, <1.000, 0.000, 0.000>, <0.000, 1.000, 0.000> ]\r\n"
              "\t[ -64.000, 128.000, <0.000, 1.000, 0.000>, <0.000, 0.000, 1.000> ]\r\n"
              ") // color_map\r\n"
              " // Note: Mesaform was using HSV color blending, but POV-Ray uses RGB blending.\r\n"
              " color_map {\r\n"
              " \t[ 0.000 color <1.000, 0.000, 0.000> ]\r\n"
              " \t[ 0.250 color <0.000, 1.000, 0.000> ]\r\n"
              " \t[ 1.000 color <0.000, 0.000, 1.000> ]\r\n"
              " } // color_map\r\n");
}

TEST(colormap, povray_accepts_it) {
    const test::scratch_folder folder;
    diskfile file(folder.path("scene.pov"), "wb");
    file.puts("sphere { 5 * z, 1 pigment { gradient y\n");
    rainbow(0, 0.25, 1, false).write_pov_color_map(file, "");
    file.puts("} }\n");
    file.close();
    // The picture is tiny and neither shown nor saved, since the exit status alone tells whether
    // the scene parses and renders. Errors are sent to the output to appear in a failure.
    const auto result = test::run_shell("cd '" + folder.path() + "' && povray +Iscene.pov +W2 +H2 -D -F 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
}

// What the map is after loading from a file that `write` has filled.
colormap loaded(colormap map, const std::function<void(chunkfile&)>& write) {
    const test::scratch_folder folder;
    chunkfile file(folder.path("map"), "wb");
    file.write_header("test", 1);
    write(file);
    file.close();
    file.open(folder.path("map"), "rb");
    file.read_header("test");
    // The map still holds what the caller passed, so a refused load shows up as that map
    // unchanged.
    map.load(file, "cm_");
    return map;
}

TEST(colormap, returns_from_its_archive_with_or_without_real_units) {
    const colormap real = rainbow(-10, 5, 4000, true), plain = rainbow(0, 0.1, 1, false);
    EXPECT_EQ(loaded(plain, [&](chunkfile& file) { real.store(file, "cm_"); }), real);
    EXPECT_EQ(loaded(real, [&](chunkfile& file) { plain.store(file, "cm_"); }), plain);
}

TEST(colormap, loads_packed_colours_and_refuses_unsound_entries) {
    const auto items = [](int count, std::array<double, 3> positions, bool real_units) {
        // Captures by value, because the writer runs after items has returned.
        return [=](chunkfile& file) {
            // Red is in the low byte, so these are red, green and blue, as in rainbow.
            const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
            // The count is stored apart from the arrays, so it can claim more entries than they
            // hold.
            file.put_int32("cm_len", count);
            file.put_item("cm_colors", sizeof colors, colors);
            file.put_item("cm_pos", sizeof positions, positions.data());
            file.put_bool("cm_real", real_units);
        };
    };
    const colormap real = rainbow(1, 2, 3, true), plain = rainbow(0, 0.1, 1, false);
    EXPECT_EQ(loaded(real, items(3, {0, 0.1, 1}, false)), plain);
    // Without real units the first position must be 0, so 0.1 makes load keep the old map.
    EXPECT_EQ(loaded(real, items(3, {0.1, 0.5, 1}, false)), real);
    // The repeated 5 breaks the ascending order, which holds for real units too.
    EXPECT_EQ(loaded(plain, items(3, {5, 5, 6}, true)), plain);
    // The count far exceeds the three stored entries and must be refused rather than believed.
    EXPECT_EQ(loaded(plain, items(2'000'000'000, {4, 5, 6}, true)), plain);
}

}  // namespace
