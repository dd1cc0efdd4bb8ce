// The preferences record: defaults, keys and odd items.
#include "settings/prefs.h"

#include <gmock/gmock.h>

#include <array>
#include <map>

#include "foundation/errors/exceptions.h"
#include "foundation/memory/copy_memory.h"
#include "foundation/memory/memory_manager.h"
#include "item_file.h"

namespace mesaform {
namespace {

using test::item_file;
using testing::ElementsAre;

// clang-format off
const std::map<std::string, int> default_flags{
    {"NLwarn", 1}, {"icqt", 0}, {"elevfmtw", 0}, {"cachenormals", 1}, {"elevate_how", 1}, {"fill", 0}, {"brushCont", 0},
    {"secondBtnReverses", 0}, {"anim", 1}, {"zoomfast", 1}, {"usememlimit", 0}, {"blendUsingHSV", 0}, {"sgp", 1},
    {"velauto", 1}, {"rsd_drawafter", 1}, {"rsd_waitbeforedrawing", 1}, {"browser_useBrowser", 0},
    {"map_showopanel", 1}, {"view_horzlayout", 1}, {"view_bufferedGL", 0}, {"file_reloaddocs", 1}, {"file_reloadtx", 1},
    {"file_reloadc", 1}, {"nav_rllid", 1}, {"nav_rre", 1}, {"nav_rie", 0}, {"nav_rpd", 0}, {"nav_rzam", 1},
    {"nav_rzas", 0}, {"nav_clu", 1}, {"ui_scf", 0}, {"progress_showpct", 0}, {"progress_showtime", 0},
    {"rsf_g_s_shadows", 0}, {"rse_g_s_shadows", 0}, {"rsn_g_s_shadows", 0}, {"rsmap_g_s_shadows", 0}};

// The test of single items stores each number plus one, so that value too must be one that loading
// accepts as it is.
const std::map<std::string, int> default_integers{
    {"caption_posxmain", 1}, {"caption_posxsub", 1}, {"caption_posymain", 2}, {"caption_posysub", 2},
    {"combine_how", 1}, {"resize_rs", 2}, {"resize_vm", 0}, {"terrace_steps", 20}, {"rotate_dir", 0}, {"slide_m", 0},
    {"clip_type", 1}, {"inv_w", 1}, {"blurm_dir", 0}, {"blurz_q", 100}, {"unsharpmask_s", 100}, {"cachesize", 11},
    {"maxundotime", 5}, {"bsRAMlimit", 256}, {"memcpymethod", 0}, {"selelevs_how", 0}, {"sel_snr_times", 1},
    {"sel_snr_effect", 0}, {"cmapsize", 2048}, {"bmpfmt", 7}, {"navmap_m_rWnd_left", 0}, {"navmap_m_rWnd_top", 0},
    {"navmap_m_rWnd_right", 3600}, {"navmap_m_rWnd_bottom", 3600}, {"exttools_count", 0}, {"hfexp_hffmt", 31},
    {"sceneexp_scenebig", 4194304}, {"view_bufferedGLlimit", 1025}, {"convert_hffmtfrom", 31}, {"convert_hffmtto", 29},
    {"import_ucat", 0}, {"import_snov", 1024}, {"import_hffmt", 31}, {"nav_arcsdp", 2}, {"ui_splitbarwidth", 5},
    {"ui_seltol", 3}, {"ui_wdgtscalingpct", 100}};

// The value type of a map decides how many bytes are asked for, so floats need a map apart from
// the integers, though both take four bytes and would not be told apart by size.
const std::map<std::string, float> default_floats{
    {"shadowbias", 2}, {"blurm_a", 0}, {"blurr_a", 45}, {"blurz_sclo", 100}, {"blurz_schi", 100}, {"undoRAMlimit", 1},
    {"maxsafedocsizemb", 512}, {"memlimitmb", 3000}, {"vellinear", 1}, {"velrot", 1}, {"inertia", 0},
    {"rsd_waittime", 1}};

// These items take eight bytes, so reading them as float would ask for the wrong size.
const std::map<std::string, double> default_doubles{
    {"interpolate_where", 0.5}, {"rotate_angle", 0}, {"selopacity_amt", 0}};

// Lengths and heights are kept as text with their unit, such as "40 px", and are read through
// get_text().
const std::map<std::string, std::string> default_texts{
    {"caption_strmain", ""}, {"caption_strsub", ""}, {"span_lo2", "0 px"}, {"span_hi2", "40 px"},
    {"resize_valx2", "100%"}, {"resize_valy2", "100%"}, {"resize_valz2", "100%"}, {"elevate_by2", "1 px"},
    {"slide_dx2", "0 px"}, {"slide_dz2", "0 px"}, {"slide_fh2", "0 px"}, {"clip_emlo", "0 px"}, {"clip_emhi", "100 px"},
    {"inv_o2", "0 px"}, {"blurm_d2", "1 px"}, {"blurg_kr2", "2 px"}, {"blurr_x2", "0 px"}, {"blurr_z2", "0 px"},
    {"blurz_x2", "0 px"}, {"blurz_z2", "0 px"}, {"unsharpmask_t2", "0.0 px"}, {"unsharpmask_r2", "2.0 px"},
    {"replace_from_lo", "0 px"}, {"replace_from_hi", "0 px"}, {"replace_to_lo", "0 px"}, {"replace_to_hi", "0 px"},
    {"strokewidth2", "1 px"}, {"strokeelev2", "1 px"}, {"fillelev2", "0 px"}, {"selelevs_elev1a", "0.0 px"},
    {"selelevs_elev2a", "1.0 px"}, {"selstroke_diam", "1.0 px"}, {"sel_snr_xamt2", "1 px"}, {"sel_snr_zamt2", "0 px"},
    {"selarea_NWx", "0 px"}, {"selarea_NWz", "0 px"}, {"selarea_SEx", "1 px"}, {"selarea_SEz", "1 px"},
    {"fldr0", ""}, {"fldrn8", ""}, {"browser_browserApp", ""}, {"browser_browserAppArgs", ""},
    {"sceneexp_dir-povray", ""}, {"sceneexp_dir-rib", ""}, {"sceneexp_dir-vrml", ""}, {"sceneexp_dir-polyray", ""},
    {"import_cmap", ""}};
// clang-format on

template <class T>
void expect_items(item_file& file, const std::map<std::string, T>& items) {
    // get() returns an optional, so a missing item fails the comparison just as a wrong value
    // does, and the key is printed with the failure.
    for (const auto& [key, value] : items) EXPECT_EQ(file.get<T>(key), value) << key;
}

TEST(prefs_test, an_empty_file_leaves_the_defaults_which_are_stored_under_their_keys) {
    // Two files are at work: an empty one is loaded into a fresh record, and that record is then
    // stored into `file`.
    item_file file(item_file().load<prefs>());
    expect_items(file, default_flags);
    expect_items(file, default_integers);
    expect_items(file, default_floats);
    expect_items(file, default_doubles);
    for (const auto& [key, text] : default_texts) EXPECT_EQ(file.get_text(key), text) << key;
    using rgb = std::array<float, 3>;
    // Each colour is one item of three floats. The type is spelled out because it cannot be
    // deduced from the braces.
    expect_items<rgb>(file, {{"lowpointcrgb", {0, 0.6f, 0}}, {"highpointcrgb", {1, 1, 1}}});
    // Only the presence of the item is checked: an optional that holds 0 would pass too.
    EXPECT_TRUE(file.get<std::uint16_t>("nk12"));
    EXPECT_EQ(file.get<int>("keybinds_size"), 0);
}

// This fails when two keys share a member.
TEST(prefs_test, each_item_is_kept_apart_from_all_others) {
    // Expects the defaults with one value changed. If two keys shared a member, the change would
    // also appear under the other key, or be lost when the other is stored, and the comparison of
    // the whole map would fail.
    const auto expect_only_change = [](const std::string& changed_key, const auto& defaults, auto changed_value) {
        auto expected = defaults;
        expected[changed_key] = changed_value;
        // One item goes into a file, is loaded over the defaults, and the whole record is stored
        // again into a second file.
        item_file stored(item_file().put(changed_key, changed_value).load(prefs{}));
        expect_items(stored, expected);
        // The copy method belongs to the process, not to the record. It is set back to 0, the
        // default of "memcpymethod", so that no loaded value carries over into the next round.
        quorin::set_memory_transfer_method(0);
    };
    // 1 - on turns each flag over, so a flag that is on by default is tested as off.
    for (const auto& [key, on] : default_flags) expect_only_change(key, default_flags, 1 - on);
    for (const auto& [key, number] : default_integers) expect_only_change(key, default_integers, number + 1);
    for (const auto& [key, number] : default_floats) expect_only_change(key, default_floats, number + 1);

    item_file texts;
    // Each text is its own key, so all of them differ and one file can test them together.
    for (const auto& [key, text] : default_texts) texts.put_text(key, key);
    item_file stored(texts.load<prefs>());
    for (const auto& [key, text] : default_texts) EXPECT_EQ(stored.get_text(key), key);
}

TEST(prefs_test, odd_items_load_harmlessly) {
    prefs before;
    before.browser.arguments = "--new-window";
    before.hf_import.colormap_name = "Alpine";
    // Loading starts from `before`, whose two texts show whether an overlong text empties the
    // member or leaves it.
    const prefs loaded = item_file()
                             .put("NLwarn", 2)
                             .put("cmapsize", 2'000'000'000)
                             .put("combine_how", 99)
                             .put_text("browser_browserAppArgs", std::string(81, 'a'))
                             .put_text("caption_strmain", std::string(500, 'a'))
                             .put_text("import_cmap", std::string(64, 'a'))
                             .load(before);
    // A flag of 2 counts as off, although the default is on.
    EXPECT_FALSE(loaded.warn_about_numlock);
    // Two billion is brought down to the largest size allowed.
    EXPECT_EQ(loaded.colors.colormap_size, 65536);
    EXPECT_EQ(loaded.filters.combine_how, quorin::merge_mode::add);
    // 81 characters are too many here, and the earlier "--new-window" is gone as well.
    EXPECT_EQ(loaded.browser.arguments, "");
    EXPECT_EQ(loaded.captions.main.text.size(), 500u);
    // Here the overlong text is passed over and the earlier name stays, unlike the browser
    // arguments.
    EXPECT_EQ(loaded.hf_import.colormap_name, "Alpine");
}

TEST(prefs_test, loading_puts_the_limits_and_the_angle_style_in_force) {
    const prefs loaded = item_file()
                             .put("undoRAMlimit", 1.5f)
                             .put("usememlimit", 1)
                             .put("memlimitmb", 1.0f)
                             .put("nav_arcsdp", 4)
                             .load<prefs>();
    // A reference to the one shared manager, so the checks further down see the limits that later
    // loads put in force.
    const auto& memory = quorin::memory_manager::instance();
    // 1.5 MB is 1.5 * 1048576 = 1572864 bytes; the fraction is not cut off.
    EXPECT_EQ(loaded.undo.undo_limit_bytes(), 1572864u);
    // The file asks for one megabyte, but the limit in force is two: 2048 * 1024 bytes still pass
    // and one more does not.
    EXPECT_TRUE(memory.can_allocate(2048 * 1024));
    EXPECT_FALSE(memory.can_allocate(2048 * 1024 + 1));
    EXPECT_EQ(current_geomeasure_prefs().arcsecond_decimals, 4);

    // 16385 MB is 16 GB and 1 MB. In 32 bits of bytes the 16 GB would vanish and leave one
    // megabyte, so a request for 8 GB shows whether the limit was kept.
    item_file().put("usememlimit", 1).put("memlimitmb", 16385.0f).load<prefs>();
    EXPECT_TRUE(memory.can_allocate(std::size_t{8} << 30)) << "the limit wrapped round to one megabyte";

    // Without "usememlimit" the default 0 holds, so the small limit is stored but not applied, and
    // a terabyte passes.
    item_file().put("memlimitmb", 1.0f).load<prefs>();
    EXPECT_TRUE(memory.can_allocate(std::size_t{1} << 40));
}

TEST(prefs_test, buffered_drawing_ends_at_the_square_of_its_limit) {
    view_prefs views;
    // While the setting is off, even the smallest size is refused.
    EXPECT_FALSE(views.use_buffered_gl(1));
    views.buffered_gl = true;
    // The default limit is 1025, and 1025 * 1025 = 1050625 is the last size accepted.
    EXPECT_TRUE(views.use_buffered_gl(1050625));
    EXPECT_FALSE(views.use_buffered_gl(1050626));
}

TEST(prefs_test, loading_drops_bindings_of_unknown_tools_and_of_keys_that_are_not_allowed) {
    // Just the first and the last may stay. '1' is not an allowed key, 'K' is already taken by
    // "nk0" in the same file, and the tools 29 and -1 are unknown, while 28 is still known.
    const std::array<tool_key_binding, 6> stored{{{3, 'Q'}, {4, '1'}, {5, 'K'}, {29, 'U'}, {-1, 'V'}, {28, 'Y'}}};
    const prefs loaded =
        item_file().put("nk0", std::uint16_t{'K'}).put("keybinds_size", 6).put("keybinds_data", stored).load<prefs>();
    // The kept bindings hold their stored order.
    EXPECT_THAT(loaded.tool_keys.bindings(), ElementsAre(stored[0], stored[5]));
}

TEST(tool_key_bindings_test, a_key_selects_one_tool) {
    tool_key_bindings keys;
    keys.add_binding({1, 'A'});
    keys.add_binding({2, 'B'});
    // 'A' already selects tool 1; the new binding takes the key away from it, which leaves tool 1
    // without any.
    keys.add_binding({3, 'A'});
    EXPECT_EQ(keys.find_tool('A'), 3);
    EXPECT_EQ(keys.find_tool('C'), std::nullopt);
    EXPECT_FALSE(keys.has_tool(1));
    using two_pairs = std::array<int, 4>;
    // The pairs are stored as plain integers, tool before key. The key is "data" without a prefix
    // because the list is stored on its own here, not as part of the preferences.
    EXPECT_EQ(item_file(keys).get<two_pairs>("data"), (two_pairs{2, 'B', 3, 'A'}));
}

TEST(tool_key_bindings_test, a_count_without_its_pairs_leaves_the_list) {
    tool_key_bindings keys;
    keys.add_binding({1, 'A'});
    // No "data" item goes with these counts. At eight bytes a pair, two billion would ask for
    // about 16 GB, so the count must not be trusted before the pairs are found.
    for (const int count : {0, -1, 2'000'000'000})
        EXPECT_EQ(item_file().put("size", count).load(keys).bindings(), keys.bindings());
}

TEST(tools_menu_test, entries_are_reordered_stored_and_loaded) {
    tool_command viewer;
    viewer.name = "Viewer";
    // The byte e9 followed by a slash is not valid UTF-8; the path must still come back byte for
    // byte.
    viewer.exe = "/opt/caf\xe9/view";
    viewer.args = "--fit";
    viewer.copy = true;
    tools_menu menu;
    menu.append({});
    menu.append(viewer);
    // The empty entry was added first, so the swap brings the viewer to index 0, where its stored
    // name is looked for below.
    menu.swap_with_previous(1);
    // The first entry has none before it and the last has none after it; with two entries, index 2
    // lies just past the end.
    EXPECT_THROW(menu.swap_with_previous(0), quorin::invalid_argument);
    EXPECT_THROW(menu.swap_with_next(1), quorin::invalid_argument);
    EXPECT_THROW(menu.get(2), quorin::range_error);

    item_file file(menu, "exttools_");
    EXPECT_EQ(file.get_text("exttools_0_name"), "Viewer");
    // The menu passed in already has two entries. The result has two, not four, so loading
    // replaces the list.
    EXPECT_THAT(file.load(menu, "exttools_").commands(), ElementsAre(viewer, tool_command{}));
}

TEST(tools_menu_test, loading_cuts_long_texts_and_an_absurd_count) {
    const auto menu = item_file()
                          .put("count", 2'000'000'000)
                          .put_text("0_name", std::string(70, 'n'))
                          .put_text("0_exe", "/" + std::string(299, 'e'))
                          .put_text("0_args", std::string(300, 'a'))
                          .put_text("0_dir", "/" + std::string(299, 'd'))
                          .load<tools_menu>();
    // The count is cut to 1000, and entries whose items are missing from the file are still made.
    EXPECT_EQ(menu.size(), 1000u);
    const tool_command& tool = menu.get(0);
    EXPECT_EQ(tool.name, std::string(64, 'n'));
    // The limit of 260 characters includes the slash, so 259 letters remain of the 299.
    EXPECT_EQ(tool.exe.str(), "/" + std::string(259, 'e'));
    EXPECT_EQ(tool.args, std::string(260, 'a'));
    EXPECT_EQ(tool.dir.str(), "/" + std::string(259, 'd'));
}

}  // namespace
}  // namespace mesaform
