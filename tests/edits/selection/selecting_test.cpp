// The edits that make or change the selection mask.
#include <filesystem>

#include "document/document_hooks.h"
#include "edits/selection/wand_settings.h"
#include "foundation/memory/memory_manager.h"
#include "settings/prefs.h"
#include "support/edits_fixture.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"

namespace {

using namespace mesaform;
using quorin::command_result;
using test::dialog_driver;
using test::macro;
using test::mask_rows;
using test::picture;
using testing::HasSubstr;

using selecting = test::edits_fixture;
using selection_files = test::edits_fixture;
using test::full;

// On ground whose elevation is ten times the column.
void set_up_slope(doc& document, const mask_rows& weights) {
    std::vector<float> slope;
    // Column 2 lies at 20 m, column 3 at 30 m, alike in all rows. The width comes from the first
    // row of weights, so there must be at least one row.
    for (std::size_t column = 0; column < weights.front().size(); ++column) slope.push_back(10.0f * column);
    test::set_terrain(document, test::rows(weights.size(), slope), weights);
}

mask_rows weights_of(const picture& drawn) {
    mask_rows weights;
    for (const std::string& line : drawn) {
        weights.emplace_back();
        for (const char cell : line) weights.back().push_back(cell == '#' ? full : 0);
    }
    return weights;
}

// The mask type is a picture where pixels are either fully selected or not at all, and rows of
// numbers where the strength matters.
template <class Mask>
struct mask_case {
    std::string lines;
    Mask before;
    Mask after;
    std::string description;
};

void expect_mask(const mask_case<mask_rows>& each) {
    SCOPED_TRACE(each.lines);
    // A new document for each case keeps selections and journal entries of earlier cases out. The
    // macro is run here for its result and once more below, on another fresh slope, for its undo.
    doc document;
    set_up_slope(document, each.before);
    macro(each.lines)(document);
    EXPECT_EQ(test::values_of(document.selection), each.after);
    // Matching the ending lets a case quote just the part that matters, such as "search below",
    // and an empty description matches anything.
    EXPECT_THAT(document.journal.edit_at(document.journal.position()).description, testing::EndsWith(each.description));
    test::expect_exact_undo({macro(each.lines)}, [&each](doc& fresh) { set_up_slope(fresh, each.before); });
}

TEST_F(selecting, shapes_of_the_mask) {
    // The rectangle runs to column 9 while the masks have three columns. The mask is clipped at
    // its edge, but the description still gives the 9 x 1 pixels that were asked for.
    const std::string area = R"( from "1 px" "0 px" to "9 px" "0 px")";
    // The limits are given high to low on purpose of order not mattering, and both are included:
    // 10, 20 and 30 m are columns 1 to 3.
    const std::string range = R"(select_elevs from "30 m" to "10 m")";
    const picture dot{".....", ".....", "..#..", ".....", "....."};
    const picture block{".....", ".###.", ".###.", ".###.", "....."};
    // Padding adds the four direct neighbours and no diagonals, so a dot becomes a plus. Growing
    // measures its tolerance from the pixels selected at the start: from 20 m, 10 m reaches
    // columns 1 and 3 but does not go on to 0 m. An even stroke of 2 px takes the extra pixel to
    // the left and above. While a piece floats, subtracting elevations works on the piece's own
    // mask, but select_all selects the whole terrain. A move "to" places the left top corner of
    // the selection's bounds, and pixels pushed over the edge are lost.
    const mask_case<picture> cases[] = {
        {"select" + area,
         {"#..", "#.."},
         {".##", "..."},
         "Select rectangular area, mode = replace, rect = (1 px, 0 px) - (9 px, 0 px); 9 x 1 pixels"},
        {"select" + area + " style add", {"#..", "#.."}, {"###", "#.."}},
        {"select" + area + " style subtract", {"##.", "##."}, {"#..", "##."}},
        {R"(select_ellipse from "0 px" "0 px" to "4 px" "4 px")",
         dot,
         {".###.", "#####", "#####", "#####", ".###."},
         "Select elliptical area, mode = replace, rect = (0 px, 0 px) - (4 px, 4 px); 5 x 5 pixels"},
        {range, {"#...."}, {".###."}, "Select heightfield elevations from 30 m to 10 m, mode = replace"},
        {range + " style add", {"#...."}, {"####."}},
        {range + " style subtract", {"##.##"}, {"#...#"}},
        {"selection_float\n" + range + " style subtract", {"...##"}, {".#"}},
        {"selection_float\nselect_all", {".#."}, {"###"}, "Select All of heightfield"},
        {"select_none", {".#."}, {"..."}, "Select none of heightfield"},
        {"selection_rectify", {"#..", "##.", "..."}, {"##.", "##.", "..."}, "Rectify selection"},
        {"selection_pad", dot, {".....", "..#..", ".###.", "..#..", "....."}, "Pad selection"},
        {"selection_pad", {"#..", "..."}, {"##.", "#.."}},
        {"selection_shrink", block, dot, "Shrink selection"},
        {"selection_equalize", {"..."}, {"..."}},
        {R"(selection_grow tolerance "10 m")",
         {"..#.."},
         {".###."},
         "Grow selection, tolerance = 10 m, search above and below"},
        {R"(selection_grow tolerance "20 m" above false)", {"..#.."}, {"###.."}, "search below"},
        {R"(selection_stroke linewidth "1 px")",
         block,
         {".....", ".###.", ".#.#.", ".###.", "....."},
         "Select stroke, width = 1 px"},
        {R"(selection_stroke linewidth "2 px")", {"#...", "....", "...#"}, {"#...", "..##", "..##"}},
        {R"(selection_stroke linewidth "5 px")", {"#......"}, {"###...."}},
        {"selection_float\nselection_stroke linewidth \"1 px\"", dot, dot},
        {R"(selection_move by "2 px" "0 px")", {".#.#"}, {"...#"}, "Move Selection Marquee"},
        {R"(selection_move to "0 px" "1 px")", {".#.#", "...."}, {"....", "#.#."}},
    };
    for (const auto& each : cases)
        expect_mask({each.lines, weights_of(each.before), weights_of(each.after), each.description});
}

TEST_F(selecting, strengths_of_the_mask) {
    // Equalizing scales the strongest pixel to 65535, so 2000 of 10000 becomes 13107. Opacity
    // replaces the level of any selected pixel, even 9, with one minus the opacity: 0.25 gives
    // 49151. The blur weighs a pixel 0.3366 and each side neighbour 0.3317; at the ends the
    // missing weight is shared out again, 0.3317 / 0.6683 = 0.4963. Feathering falls by distance /
    // (radius + 1) raised to gamma: at distance 1, radius 1 and gamma 2 that is 1 - 0.5 * 0.5 =
    // 0.75, hence 750 of 1000.
    const mask_case<mask_rows> cases[] = {
        {"selection_invert", {{0, 1000, full}}, {{full, 64535, 0}}, "Invert heightfield selection"},
        {"selection_equalize", {{0, 2000, 10000}}, {{0, 13107, full}}, "Equalize heightfield selection"},
        {"selection_blur", {{0, 10000, 0}}, {{4963, 3366, 4963}}, "Blur heightfield selection"},
        {"selection_set_opacity 0.25", {{0, 9, full}}, {{0, 49151, 49151}}, "Change selection mask opacity to 25%"},
        {"selection_set_opacity 1", {{0, 9, full}}, {{0, 0, 0}}},
        // Feathering ends with a blur: of 65535, 49151, 32768, 16384, 0 here, and of 1000, 750, 0 below.
        {R"(selection_feather radius "3 px")",
         {{full, 0, 0, 0, 0}},
         {{57403, 49151, 32768, 16384, 8132}},
         "Feather heightfield selection, radius = 3 px, gamma = 1.00"},
        {R"(selection_feather radius "1 px" gamma 2)", {{1000, 0, 0}}, {{876, 584, 372}}},
    };
    for (const auto& each : cases) expect_mask(each);
}

TEST_F(selecting, bad_macro_lines) {
    expect_rejected({
        {"selection_set_opacity 1.5", "rangecheck error"},
        {"selection_set_opacity -0.1", "rangecheck error"},
        {R"(selection_feather radius "2 px")", "there is no selection, or it is not of a uniform opacity"},
        {"select_visible from moon", "symbolic constant (enum) error"},
        {"select_visible", "there is no view to take the camera or the light from"},
    });
    // Without a uniform selection the feather is refused for that reason, as above, so one is
    // needed before its radius limits can be tested.
    test::select(document, {2, 2, 5, 5});
    expect_rejected({{R"(selection_feather radius "0 px")", "range error"},
                     {R"(selection_feather radius "65536 px")", "The feather radius can be at most 65535 pixels."}});
    EXPECT_THAT(messages_of_macro(R"(selection_stroke linewidth "0 px")"), testing::Contains(HasSubstr("range error")));
    // The bounds include both corners, so the selection is 4 x 4 = 16 pixels, and the refused
    // stroke has left them all.
    EXPECT_EQ(document.selection.count_nonzero(), 16u);
}

TEST_F(selecting, area_dialog_remembers_only_what_was_carried_through) {
    const auto type_edges = [](dialog_driver& dialog) {
        // This runs for both openings of the dialog. The second time it shows that the edges typed
        // before the cancelled integration were not remembered.
        EXPECT_EQ(dialog.text("West"), "0 px");
        dialog.set("West", "2 px").set("North", "3 px").set("East", "6 px").set("South", "4 px").ok();
    };
    user.expect("Select Area", type_edges);
    user.expect_cancel("Integrate Selection");
    run("selection.area");
    EXPECT_FALSE(document.journal.can_undo());

    // One pixel outside the typed area makes the adding visible: 5 x 2 new pixels and this one
    // give 11, with bounds that reach back to 0, 0.
    test::select(document, {0, 0, 0, 0});
    user.expect("Select Area", type_edges);
    user.expect("Integrate Selection", [](dialog_driver& dialog) { dialog.set("Mode", "Add to it").ok(); });
    const std::string log = log_of("selection.area");
    EXPECT_THAT(log, HasSubstr("select_area_dialog::DoDataExchange(Closing)\n"
                               "\tm_NW[0] = 2 px\n\tm_NW[1] = 3 px\n\tm_SE[0] = 6 px\n\tm_SE[1] = 4 px\n"));
    EXPECT_THAT(log, HasSubstr("integrate_selection_dialog::DoDataExchange(Closing)\n\tm_eSelAddMode = 1\n"));
    EXPECT_EQ(document.selection_bounds(), (quorin::int_rect{0, 0, 6, 4}));
    EXPECT_EQ(document.selection.count_nonzero(), 11u);
    EXPECT_EQ(preferences().selection_dialogs.area_south_east.x.text, "6 px");
    EXPECT_EQ(preferences().selection_dialogs.integrate_mode, quorin::selection_mode::add);
}

TEST_F(selecting, elevations_then_grow_then_stroke) {
    set_up_slope(document, weights_of({"#......"}));
    // Of the slope, just column 2 at 20 m lies between 15 and 25 m. The integration is accepted as
    // it stands and replaces the old mask, so column 0 is dropped.
    user.expect("Select Elevations", [](dialog_driver& dialog) { dialog.set("From", "15 m").set("To", "25 m").ok(); });
    user.expect_ok("Integrate Selection");
    EXPECT_THAT(log_of("selection.elevations"), HasSubstr("(Closing)\n\tm_emElev1 = 15 m\n\tm_emElev2 = 25 m\n"));
    EXPECT_EQ(test::picture_of(document.selection), picture{"..#...."});

    // The grow command opens no dialog here and takes its tolerance and direction from these
    // settings. From 20 m upward by 20 m it reaches 40 m, which is columns 2 to 4.
    magic_wand_settings() = {elev_measure("20 m"), wand_search::above};
    run("selection.grow");
    EXPECT_EQ(test::picture_of(document.selection), picture{"..###.."});

    // A stroke of 3 px reaches one pixel to either side of the selected columns 2 to 4, giving 1
    // to 5.
    user.expect("Create Selection by Stroking",
                [](dialog_driver& dialog) { dialog.set("Stroke diameter", "3 px").ok(); });
    EXPECT_THAT(log_of("selection.stroke"), HasSubstr("(Closing)\n\tm_gmDiameter = 3 px\n"));
    EXPECT_EQ(test::picture_of(document.selection), picture{".#####."});
}

TEST_F(selecting, transparency_is_remembered_as_opacity) {
    set_up_slope(document, {{0, full}});
    user.expect("Change Selection Mask Opacity", [](dialog_driver& dialog) {
        EXPECT_THAT(dialog.set("to", 101).refusal(), HasSubstr("0 to 100"));
        dialog.set("Set the", "transparency").set("to", 20).ok();
    });
    EXPECT_THAT(log_of("selection.opacity"), HasSubstr("(Closing)\n\tm_dOpacity = 20.000000\n\tm_nType = 1\n"));
    // A transparency of 20% is stored as a fifth of the full level, 65535 / 5 = 13107.
    EXPECT_EQ(document.selection.get_value(1, 0), 13107);

    // The dialog opens again in terms of opacity, so the 20 typed as transparency has to come back
    // as 100 - 20 = 80.
    user.expect("Change Selection Mask Opacity", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Set the"), "opacity");
        EXPECT_EQ(dialog.text("to"), "80");
    });
    run("selection.opacity");
}

TEST_F(selecting, feather_dialog) {
    set_up_slope(document, {{1000, 0, 0}});
    user.expect("Feather Selection Marquee", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Feather radius"), "4 px");
        EXPECT_THAT(dialog.set("Feather radius", "0.2 px").refusal(), HasSubstr("the feather radius is too low"));
        dialog.set("Feather radius", "1 px").set("Gamma", 2).ok();
    });
    run("selection.feather");
    EXPECT_EQ(test::values_of(document.selection), (mask_rows{{876, 584, 372}}));

    // The first feather left three different levels, and feathering needs a uniform selection, so
    // repeating the command fails.
    EXPECT_EQ(run("selection.feather"), command_result::failed);
    EXPECT_THAT(user.texts().back(), HasSubstr("There is no selection, or it is not of a uniform opacity"));
}

// The widest stroke that its dialog takes selects all of a small mask, in the memory of that mask rather than of the
// width typed; a wider stroke, and a feather wider than a mask can take, are refused in their dialogs.
TEST_F(selecting, the_widest_stroke_and_feather) {
    set_up_slope(document, weights_of({"#......", "......."}));
    user.expect("Create Selection by Stroking", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.set("Stroke diameter", "65536 px").refusal(),
                  "Please enter a stroke diameter of at most 65535 pixels.");
        dialog.set("Stroke diameter", "65535 px").ok();
    });
    // The limit, 256 MB, surrounds the stroke alone and is set back to 0 before the result is
    // checked. A square brush 65535 pixels wide would take some 4 GB even at one byte a pixel, so
    // work sized by the stroke and not by the 7 x 2 mask would fail here.
    quorin::memory_manager::instance().set_limit_kb(256 * 1024);
    const command_result stroked = run("selection.stroke");
    quorin::memory_manager::instance().set_limit_kb(0);
    EXPECT_EQ(stroked, command_result::done) << testing::PrintToString(user.texts());
    EXPECT_EQ(test::picture_of(document.selection), (picture{"#######", "#######"}));

    user.expect("Feather Selection Marquee", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.set("Feather radius", "65536 px").refusal(),
                  "The feather radius can be at most 65535 pixels.");
        dialog.cancel();
    });
    run("selection.feather");
}

void expect_file(test::dialog_user& user, const char* title, const std::string& path) {
    // The path is captured by value because the reply runs later, when the dialog opens and this
    // function has returned.
    user.expect(title, [path](dialog_driver& dialog) { dialog.set("File", path).ok(); });
}

TEST_F(selection_files, a_saved_mask_comes_back_and_cannot_be_undone) {
    const test::scratch_folder folder;
    const mask_rows saved{{0, 1234, full}, {7, 0, 0}};
    set_up_slope(document, saved);
    document.set_path(folder.path("hills.doc"));
    user.expect_ok("Save Selection");
    ASSERT_EQ(run("selection.save"), command_result::done);

    // With nothing selected the load goes ahead without asking how to integrate. Selecting none
    // was itself an edit, so the empty undo afterwards shows that the load cleared the journal.
    run("selection.none");
    expect_file(user, "Load Selection", folder.path("hills.mvs"));
    ASSERT_EQ(run("selection.load"), command_result::done);
    EXPECT_EQ(test::values_of(document.selection), saved);
    EXPECT_FALSE(document.journal.can_undo());

    macro(R"(select from "0 px" "0 px" to "0 px" "0 px")")(document);
    user.expect_ok("Load Selection");
    // Cancelling the integration must keep both the single selected pixel and the undo step that
    // made it.
    user.expect_cancel("Integrate Selection");
    run("selection.load");
    EXPECT_EQ(test::picture_of(document.selection), (picture{"#..", "..."}));
    EXPECT_TRUE(document.journal.can_undo());

    user.expect("Integrate Selection", [](dialog_driver& dialog) { dialog.set("Mode", "Add to it").ok(); });
    // Given a path, the hook skips the file dialog and asks just about integration. Adding keeps
    // the full pixel where the file has 0 and brings in 1234 and 7 elsewhere.
    document_hooks().load_selection(document, folder.path("hills.mvs"));
    EXPECT_EQ(test::values_of(document.selection), (mask_rows{{full, 1234, full}, {7, 0, 0}}));
}

TEST_F(selection_files, a_new_document_saves_its_selection_under_its_title_in_the_current_folder) {
    const test::scratch_folder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    set_up_slope(document, {{0, full}});
    document.set_title("Untitled-1");
    user.expect("Save Selection", [&](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("File"), folder.path("Untitled-1.mvs"));
        dialog.ok();
    });
    // This check does not return on failure, unlike an ASSERT, so the next line always restores
    // the working folder before the scratch folder goes away.
    EXPECT_EQ(run("selection.save"), command_result::done);
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::exists(folder.path("Untitled-1.mvs")));
}

// The mask goes out in the format chosen, whatever the typed name ends with: the selection format with its 16-bit
// levels by default, and a BMP of 24 bits, the BMP's own default, when that is chosen. Each BMP row of 3 pixels is
// padded to 12 bytes, after the 54 bytes of the headers.
TEST_F(selection_files, are_written_in_the_chosen_format_whatever_the_name_ends_with) {
    const test::scratch_folder folder;
    set_up_slope(document, {{0, 1234, full}, {7, 0, 0}});
    user.expect("Save Selection", [&](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Format"), "Mesaform selection");
        EXPECT_EQ(dialog.text("Description"), "Quality: 16 bpp (grayscale)");
        dialog.set("File", folder.path("sel.bmp")).ok();
    });
    ASSERT_EQ(run("selection.save"), command_result::done);
    // The explicit length of 14 is needed because the expected bytes contain zeros, at which a
    // plain C string would end.
    EXPECT_EQ(folder.read("sel.bmp").substr(0, 14), std::string("msel\x01\x10\x03\0\0\0\x02\0\0\0", 14));

    user.expect("Save Selection", [&](dialog_driver& dialog) {
        dialog.set("Format", "Windows BMP").set("File", folder.path("sel.mvs")).ok();
    });
    ASSERT_EQ(run("selection.save"), command_result::done);
    const std::string bmp = folder.read("sel.mvs");
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp.size(), 54U + 2 * 12);
    // Stops the test on a short file, so that reading the byte at index 28 stays within the
    // string.
    ASSERT_GT(bmp.size(), 29U);
    EXPECT_EQ(bmp[28], 24);  // bits per pixel
}

TEST_F(selection_files, a_damaged_file_leaves_the_selection_and_the_journal) {
    const test::scratch_folder folder;
    macro(R"(select_elevs from "20 m" to "60 m")")(document);
    expect_file(user, "Save Selection", folder.path("whole.mvs"));
    ASSERT_EQ(run("selection.save"), command_result::done);
    const std::string bytes = folder.read("whole.mvs");

    run("selection.invert");
    const doc_state before = document;
    // Half of the file's bytes are written, so the load fails on the data after both dialogs have
    // been accepted.
    expect_file(user, "Load Selection", folder.write("cut.mvs", bytes.substr(0, bytes.size() / 2)));
    user.expect_ok("Integrate Selection");
    EXPECT_EQ(run("selection.load"), command_result::failed);
    EXPECT_EQ(test::differences(document, before), "");
    // The two entries are the elevation selection and the inversion; neither the save nor the
    // failed load adds one.
    EXPECT_EQ(document.journal.count(), 2);
}

TEST_F(selection_files, a_cancelled_channel_mapping_stops_the_load_as_a_cancelled_process) {
    const test::scratch_folder folder;
    // Builds a 3 x 2 image with three bands, the first holding 51 throughout and the others 0. It
    // needs the gdal_create tool on the path.
    test::shell_output("cd " + folder.path() +
                       " && gdal_create -outsize 3 2 -bands 3 -burn 51 -burn 0 -burn 0 three.img");
    // Shared by both loads, so they differ just in how the later dialogs are answered.
    const auto choose_file = [&](dialog_driver& dialog) {
        dialog.set("File", folder.path("three.img")).set("Format", "Erdas Imagine").ok();
    };
    set_up_slope(document, {{0, full, 0}, {0, 0, 0}});
    const doc_state before = document;
    user.expect("Load Selection", choose_file);
    user.expect_ok("Integrate Selection");
    user.expect_cancel("Channel Mapping");
    EXPECT_EQ(run("selection.load"), command_result::failed);
    EXPECT_THAT(user.texts(), testing::ElementsAre("Operation stopped."));
    EXPECT_EQ(test::differences(document, before), "");

    // Asked once, and the edit reads the channels as they were chosen: the first as grey.
    user.clear();
    user.expect("Load Selection", choose_file);
    user.expect("Integrate Selection", [](dialog_driver& dialog) { dialog.set("Mode", "Add to it").ok(); });
    user.expect_ok("Channel Mapping");
    EXPECT_EQ(run("selection.load"), command_result::done);
    EXPECT_THAT(user.texts(), testing::ElementsAre());
    // The first channel's 51 of 255 is a fifth, which is 13107 of 65535. Added to the full pixel
    // it stays at full instead of wrapping round.
    EXPECT_EQ(test::values_of(document.selection), (mask_rows{{13107, full, 13107}, {13107, 13107, 13107}}));
}

}  // namespace
