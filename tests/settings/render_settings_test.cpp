// The raytracer settings and the attached shaders.
#include <gmock/gmock.h>

#include <array>

#include "item_file.h"
#include "settings/rendering/disk_render_settings.h"
#include "settings/rendering/raytracer_settings.h"
#include "support/message_recorder.h"

namespace mesaform {
namespace {

using test::item_file;

// Every byte gets the low byte of the value, so four bytes of 1 read back as the integer
// 0x01010101 in either byte order.
shader_settings block_of(std::size_t size, int value) {
    shader_settings block(size, "shader settings");
    block.fill(static_cast<std::byte>(value));
    return block;
}

// Makes "Snow 1.0" the only shader there is.
void install_snow_shader(std::size_t settings_size) {
    // The size is captured by copy because the lookup is called after this function has returned.
    // The blocks it hands out are filled with 9, which sets a shader's defaults apart from the 1s
    // that a test stores.
    set_shader_lookup([=](std::string_view name) {
        return name == "Snow 1.0" ? std::optional(block_of(settings_size, 9)) : std::nullopt;
    });
}

// Loading from an empty file yields the defaults, and building a second file from them writes them
// out under the prefix "rts_". A changed default and a renamed key therefore both fail here, and
// the key printed after the check tells which one it was.
TEST(raytracer_settings_test, an_empty_file_leaves_the_defaults_which_are_stored_under_their_keys) {
    item_file file(item_file().load<raytracer_settings>(), "rts_");
    // clang-format off
    const std::pair<std::string, int> integers[] = {
        {"skyshape", 0}, {"maxtrc", 5}, {"pmode", 0}, {"hfnormcomp", 3}, {"txlerp", 0}, {"txaa", 1},
        {"arealightgrid", 2}, {"shadows", 0}, {"hfnormsmooth", 1}, {"mask0_use", 0}, {"mask3_usedoc", 0},
        {"mask3_invert", 0}, {"shaders_bname0l", 0}, {"shaders_cname3l", 0}};
    const std::pair<std::string, float> floats[] = {
        {"skyrad", 1000}, {"skyang", 0}, {"skypuvsc", 100}, {"oz", 50}, {"gamma", 1}, {"tmlpct", 0}, {"tmhpct", 100},
        {"arealightrad", 5}};
    // clang-format on
    for (const auto& [key, value] : integers) EXPECT_EQ(file.get<int>("rts_" + key), value) << key;
    // The floats can be compared exactly because all of them are whole numbers that a float holds
    // without rounding.
    for (const auto& [key, value] : floats) EXPECT_EQ(file.get<float>("rts_" + key), value) << key;
    using position = std::array<float, 3>;
    // The three coordinates form one item of three floats, not three items.
    EXPECT_EQ(file.get<position>("rts_skypos"), (position{0, 50, 0}));
}

// A file may hold values that would overrun the raytracer's buffers or divide by zero.
TEST(raytracer_settings_test, values_outside_the_dialogs_ranges_load_as_their_defaults) {
    item_file file;
    // Each of the five values must fall back on its own default, the same ones that the empty file
    // above gives.
    file.put("txaa", 20).put("arealightgrid", 50).put("gamma", 0.0f).put("maxtrc", -1).put("oz", 0.5f);
    const auto loaded = file.load<raytracer_settings>();
    EXPECT_EQ(loaded.samples_per_side, 1);
    EXPECT_EQ(loaded.area_light_grid, 2);
    EXPECT_EQ(loaded.gamma, 1);
    EXPECT_EQ(loaded.max_trace_depth, 5);
    EXPECT_EQ(loaded.orthographic_width, 50);

    item_file in_range;
    // The numbers 9, 10 and 32 must still be accepted. The two tone ends are fine one by one, but
    // together they leave a range of 40 to 40, which is empty.
    in_range.put("txaa", 9).put("arealightgrid", 10).put("maxtrc", 32).put("tmlpct", 40.0f).put("tmhpct", 40.0f);
    const auto kept = in_range.load<raytracer_settings>();
    EXPECT_EQ(kept.samples_per_side, 9);
    EXPECT_EQ(kept.area_light_grid, 10);
    EXPECT_EQ(kept.max_trace_depth, 32);
    // Equal ends would map every colour to nothing.
    EXPECT_EQ(kept.tone_low_percent, 0);
    // Both ends go back together, to 0 and 100, while the other three values from the same file
    // stay. So a bad value costs its own setting and not the whole file.
    EXPECT_EQ(kept.tone_high_percent, 100);
}

// The switch of a mask survives storing and loading, but its path comes back empty.
TEST(raytracer_settings_test, a_mask_is_stored_without_its_file) {
    raytracer_settings settings;
    settings.mask(rendermask_use::hf_coloring).in_use = true;
    settings.mask(rendermask_use::hf_coloring).file.set_location("/maps/snow.mvs", quorin::data_format_id::mvs);
    const auto loaded = item_file(settings).load<raytracer_settings>();
    // The mask was set through hf_coloring and is read here by number, which also pins that use to
    // index 2.
    EXPECT_TRUE(loaded.masks[2].in_use);
    EXPECT_TRUE(loaded.masks[2].file.path().empty());
}

// Follows one shader through a copy, a store and two loads. The stored block is four bytes of 1,
// and what a load makes of it depends on the size that the installed lookup reports.
TEST(active_shaders_test, they_are_copied_and_stored_without_their_plugins_and_loaded_with_them) {
    const shader_attachment snow{"Snow 1.0", block_of(4, 1)};
    active_shaders shaders;
    shaders.assign(shader_kind::colorizer, shader_slot::heightfield, snow);
    active_shaders copy = shaders;
    // A copy of shaders that were just assigned counts as changed. Writing the copy to a file in
    // the next step clears that mark, so the order of these checks matters.
    EXPECT_TRUE(copy.changed());
    item_file file(copy);
    EXPECT_FALSE(copy.changed());
    // The colorizer of the heightfield slot is stored under number 2, and its four bytes of 1 are
    // read here as one integer.
    EXPECT_EQ(file.get<int>("cdata2"), 0x01010101);

    // Each call loads the file anew, so it meets the lookup that is installed at that moment. That
    // is how one file can give two results below.
    const auto loaded = [&] {
        return file.load<active_shaders>().attachment(shader_kind::colorizer, shader_slot::heightfield);
    };
    // The lookup's block has four bytes like the stored one, so the stored 1s win over the
    // lookup's 9s.
    install_snow_shader(4);
    EXPECT_EQ(loaded(), snow);
    install_snow_shader(8);
    EXPECT_EQ(loaded().settings, block_of(8, 9)) << "a block of another size gives way to the defaults";
}

// Slot 1 is the sky and slot 3 the water. Two of the three stored names are unknown to the lookup
// and come back empty, while the known one beside them is kept.
TEST(active_shaders_test, missing_shaders_are_detached_with_one_warning) {
    test::message_recorder boxes;
    install_snow_shader(0);
    const auto shaders = item_file()
                             .put_text("bname1", "Gone 1.0")
                             .put_text("cname1", "Snow 1.0")
                             .put_text("cname3", "Gone 2.0")
                             .load<active_shaders>();
    EXPECT_EQ(shaders.attachment(shader_kind::bumpmapper, shader_slot::sky).name, "");
    EXPECT_EQ(shaders.attachment(shader_kind::colorizer, shader_slot::sky).name, "Snow 1.0");
    EXPECT_EQ(shaders.attachment(shader_kind::colorizer, shader_slot::water).name, "");
    // A single matcher in ElementsAre demands exactly one message, although two shaders are
    // missing.
    EXPECT_THAT(boxes.texts(), testing::ElementsAre(testing::StartsWith("Some scene objects use shaders that aren't")));
}

// Covers what a stored disk render brings back: the format that goes with its path, and a
// shut_down that is off again although it was on when stored.
TEST(disk_render_settings_test, the_path_gives_the_format_and_shutting_down_is_forgotten) {
    disk_render_settings settings;
    settings.output.set_location("/renders/dawn.tga", quorin::data_format_id::tga);
    settings.partial = settings.shut_down = true;
    item_file file(settings);
    // The partial range was not touched, so y1 and y2 show its default, 1 to 768, which ends at
    // the default height.
    const std::pair<const char*, int> items[] = {{"w", 1024}, {"h", 768}, {"y1", 1}, {"y2", 768},
                                                 {"part", 1}, {"bu", 0},  {"min", 0}};
    for (const auto& [key, value] : items) EXPECT_EQ(file.get<int>(key), value) << key;

    const auto loaded = file.load<disk_render_settings>();
    EXPECT_EQ(loaded.output.format(), quorin::data_format_id::tga);
    EXPECT_FALSE(loaded.shut_down);

    // An ending that names no known format keeps the path as it was written, but leaves the output
    // unusable.
    const auto odd = item_file().put_text("f", "/renders/dawn.what").load<disk_render_settings>();
    EXPECT_EQ(odd.output.path().str(), "/renders/dawn.what");
    EXPECT_FALSE(odd.output.is_usable());
}

}  // namespace
}  // namespace mesaform
