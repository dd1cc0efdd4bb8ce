// The view aspects: stored members, versions and comparisons.
#include "settings/styles/view_aspects.h"

#include <gmock/gmock.h>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "support/scratch_folder.h"

namespace mesaform {
namespace {

using testing::HasSubstr;
using testing::Not;

// Gives each test a scratch folder and the path of one style file in it, which the tests write and
// read back.
struct view_aspects_test : testing::Test {
    // Loads a style file that holds just these 32-bit items.
    view_aspects loaded(int version, std::initializer_list<std::pair<const char*, int>> items) {
        quorin::chunkfile file(path, "wb");
        file.write_header("rsty", version);
        for (const auto& [name, value] : items) file.put_int32(name, value);
        // The file is closed before the same path is opened for reading, so that all items have
        // reached it.
        file.close();
        view_aspects style;
        // The flag gives the direction: false reads the file into the style, true writes the style
        // to the file.
        style.exchange_file(path, false);
        return style;
    }

    test::scratch_folder folder;
    // The folder must be declared before this member, since members are initialized in order of
    // declaration and the path is made from the folder.
    quorin::pathspec path = folder.path("style.mrs");
};

TEST_F(view_aspects_test, a_file_keeps_the_stored_members_under_their_keys) {
    view_aspects style;
    style.general.solidity = solidity_kind::solid_and_wireframe;
    style.general.cullbf = false;
    // The three objects are switched on because the comparison skips the values of hidden ones.
    // Without this, a lost Os, atten or cursor colour would go unnoticed below.
    style.objects.shown = {.water = true, .fog = true, .cursor = true};
    style.objects.water.Os = 0.125f;
    style.objects.fog.atten = fog_attenuation::exponential;
    style.objects.cursor.c = {0, 0.5f, 0};
    style.exchange_file(path, true);

    view_aspects copy;
    // The changed style must first differ from a fresh one, so that the equality after loading can
    // only come from the file.
    EXPECT_FALSE(copy == style);
    copy.exchange_file(path, false);
    EXPECT_TRUE(copy == style);

    // The header is the signature and the version byte 1. Then comes the first item, whose name
    // length is 0x0a, the ten letters of "g_solidity". The escape ends before the g, since that is
    // no hexadecimal digit.
    EXPECT_THAT(folder.read("style.mrs"), testing::StartsWith("rsty\x01\x0ag_solidity"));
    quorin::chunkfile file(path, "rb");
    file.read_header("rsty");
    const std::pair<const char*, int> items[] = {
        {"g_acpc", 1},         {"g_s_shadows", 4},       {"g_w_offsg", 4},       {"o_wtr_Os", 4},
        {"o_wtr_stepx", 4},    {"o_bkgnd_sky_crgb", 12}, {"o_hf_wire_crgb", 12}, {"o_brtcle_c_crgb", 12},
        {"o_refshapes_do", 4}, {"o_cam_track", 4}};
    // An item must match in name and size, which pins the stored types too: one byte for g_acpc,
    // and 12 bytes for a colour of three floats.
    for (const auto& [name, size] : items) EXPECT_TRUE(file.seek_item(name, size)) << name;
}

// A code without a meaning leaves the default in place and does not stop the items after it from
// being read.
TEST_F(view_aspects_test, ignores_codes_out_of_range_and_refuses_newer_files) {
    const view_aspects style = loaded(
        1, {{"g_solidity", 3}, {"g_s_lighting", -1}, {"o_hf_wirestyle", 4}, {"o_fog_atten", 99}, {"o_fog_do", 1}});
    view_aspects expected;
    // The fog is switched on by the one valid item. This also makes its attenuation count in the
    // comparison, so the code 99 would show if it had been taken over.
    expected.objects.shown.fog = true;
    EXPECT_TRUE(style == expected);
    // The version number alone is enough for the refusal, as the file holds no items.
    EXPECT_THROW(loaded(2, {}), quorin::bad_fileversion);
}

// Version 0 has keys and meanings of its own. For example, wireframe_clr 1 turns constwclr off,
// and solid_shading 3 becomes the lighting level "better".
TEST_F(view_aspects_test, converts_files_of_version_0) {
    const view_aspects style = loaded(
        0,
        {{"drawsolid", 1}, {"wireframe_useHSR", 1}, {"wireframe_clr", 1}, {"backplane", 5000}, {"solid_shading", 3}});
    EXPECT_EQ(style.general.solidity, solidity_kind::solid_and_wireframe);
    EXPECT_EQ(style.general.farp, 5000);
    EXPECT_EQ(style.general.solid.lighting, lighting_level::better);
    EXPECT_FALSE(style.objects.hf.constwclr);
    EXPECT_EQ(style.objects.hf.subsectdiam, 64u);
    // A file without drawsolid means wireframe, which differs from the solid default of a new
    // style. A missing item therefore has a meaning here.
    EXPECT_EQ(loaded(0, {}).general.solidity, solidity_kind::wireframe);
}

TEST_F(view_aspects_test, a_value_is_compared_only_while_it_shows) {
    using change = void (*)(view_aspects&);
    // Each pair holds a change to a value and the switch that makes this value show. The lambdas
    // capture nothing, so they convert to plain function pointers.
    const std::pair<change, change> value_and_switch[] = {
        {[](auto& s) { s.general.solid.shadowbr = 0; }, [](auto& s) { s.general.solid.shadows = true; }},
        {[](auto& s) { s.general.wireframe.linewidth = 2; },
         [](auto& s) { s.general.solidity = solidity_kind::wireframe; }},
        {[](auto& s) { s.objects.hf.adsctr = 0; }, [](auto& s) { s.objects.hf.alod = true; }},
        {[](auto& s) {
             s.objects.fog.c = {1, 0, 0};
         },
         [](auto& s) { s.objects.shown.fog = true; }},
        {[](auto& s) { s.objects.water.stepx = 2; }, [](auto& s) { s.objects.shown.water = true; }},
        {[](auto& s) { s.objects.camera.orientation.up.x = 1; }, [](auto& s) { s.objects.shown.camera = true; }},
    };
    for (const auto& [change_value, switch_on] : value_and_switch) {
        view_aspects plain;
        view_aspects changed;
        change_value(changed);
        // The value already differs here, but it is hidden, so the two styles count as equal.
        EXPECT_TRUE(plain == changed);
        // Both styles get the switch, so the difference found afterwards can come from the value
        // alone.
        switch_on(plain);
        switch_on(changed);
        EXPECT_FALSE(plain == changed);
    }
}

TEST_F(view_aspects_test, describes_what_is_shown_in_two_columns) {
    view_aspects style;
    // A tab parts the two columns, indentation shows the nesting, and lines end in a carriage
    // return and a line feed.
    EXPECT_THAT(style.describe(), testing::StartsWith("General Render Settings\r\n\r\n"
                                                      "    Representation:\tSolid\r\n"
                                                      "    Cull backfacing polygons:\tTRUE\r\n"
                                                      "    Clipping planes:\tAutomatic\r\n"
                                                      "    Solidity:\r\n"
                                                      "        Lighting:\tQuick\r\n"));
    // With the other objects hidden, the background ends the text. A newly shown brush reticle
    // comes after it, as the last check expects.
    EXPECT_THAT(style.describe(),
                testing::EndsWith("\r\n\r\n    Background:\r\n\r\n        Color:\trgb <0.29, 0.78, 0.96>\r\n"));
    EXPECT_THAT(style.describe(), Not(HasSubstr("Wireframing:")));

    style.general.acpc = false;
    style.general.solid.lighting = lighting_level::better;
    style.objects.hf.wirestyle = wire_style::z_lines;
    style.objects.shown.brush_reticle = true;
    EXPECT_THAT(style.describe(), HasSubstr("        Lighting:\tBetter\r\n"));
    EXPECT_THAT(style.describe(), HasSubstr("Wireframe style:\tZ-axis lines only\r\n"));
    // With acpc off, the planes are given as numbers, with a comma between the thousands.
    EXPECT_THAT(style.describe(), HasSubstr("Clipping planes:\t0.5 to 3,000\r\n"));
    EXPECT_THAT(style.describe(),
                testing::EndsWith("        Color:\trgb <1.00, 1.00, 0.00>\r\n        Opacity:\t25%\r\n"));
}

}  // namespace
}  // namespace mesaform
