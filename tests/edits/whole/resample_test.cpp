// Resample to another size, with its presets.
#include "settings/prefs.h"
#include "support/edits_fixture.h"

namespace {

using quorin::command_result;
using test::dialog_driver;
using testing::ElementsAre;
using resample = test::edits_fixture;

// Passes the stored minimum through the document's elevation mapping, so the tests compare real
// elevations. The cast to float costs some precision, which the 1e-3 tolerances allow for.
float lowest(const mesaform::doc& document) {
    return static_cast<float>(document.elevation_mapping()->to_real(document.hf.current_min()));
}

float highest(const mesaform::doc& document) {
    return static_cast<float>(document.elevation_mapping()->to_real(document.hf.current_max()));
}

// Uneven ground from 10 to 50.
void make_hilly(mesaform::doc& document, int width, int breadth) {
    test::make_rough(document, width, breadth);
    // The remainder runs from 0 to 40. Post (0, 0) gives 10, and post (2, 2) gives 10 + (14 + 26)
    // % 41 = 50, so a grid of 3 x 3 or more holds both ends of the range.
    test::set_posts(document.hf, width, breadth,
                    [](int column, int row) { return 10 + static_cast<float>((column * 7 + row * 13) % 41); });
    // Drops what the set-up left to undo, so that a later check for an empty journal tells about
    // the command alone.
    document.clear_undo_buffer();
}

TEST_F(resample, keeps_or_scales_the_span_and_the_ground) {
    make_hilly(document, 100, 100);
    test::macro("resample to 200 300 style bicubic scale_elevs true")(document);
    EXPECT_EQ(document.hf.size(), (quorin::int_size{200, 300}));
    // (200 / 100 + 300 / 100) / 2 = 2.5 times the span of 40.
    EXPECT_NEAR(lowest(document), 10, 1e-3);
    // The span grows upwards from an unchanged low end: 10 + 2.5 * 40 = 110.
    EXPECT_NEAR(highest(document), 110, 1e-3);
    EXPECT_EQ(last_edit().title, "Resample Heightfield");
    EXPECT_EQ(last_edit().description, "Resample heightfield to 200 x 300 pixels, quality = bicubic");
    // 100 posts 1 m apart cover 99 m, and so do 200.
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_x(), 99);
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_z(), 99);

    // Back to 100 x 100 posts and a span of 40, so the next macro starts from the same ground.
    document.undo();
    test::macro("resample to 37 150 style bilinear")(document);
    // Without scale_elevs both ends of the range must stay, although blending neighbours while
    // shrinking the width from 100 to 37 would tend to flatten the extremes.
    EXPECT_NEAR(lowest(document), 10, 1e-3);
    EXPECT_NEAR(highest(document), 50, 1e-3);
    EXPECT_EQ(last_edit().description, "Resample heightfield to 37 x 150 pixels, quality = bilinear");

    test::expect_exact_undo(
        {test::macro("resample to 30 20 style plain"), test::macro("resample to 41 9 style bicubic scale_elevs true")});
}

TEST_F(resample, to_the_same_size_keeps_the_posts_but_clears_the_selection) {
    // With no change in size there is nothing to interpolate, so even bicubic must give back the
    // four posts exactly.
    expect_macros(
        {{"resample to 2 2 style bicubic", {{0, 10}, {20, 30}}, {{0, 10}, {20, 30}}, "", "", {{65535, 0}, {0, 0}}}});
    // Sets the partly selected terrain again, because the check below needs a selection that this
    // macro itself has to clear.
    test::set_terrain(document, {{0, 10}, {20, 30}}, {{65535, 0}, {0, 0}});
    test::macro("resample to 2 2 style plain")(document);
    EXPECT_FALSE(document.selection.has_selection());
}

TEST_F(resample, macro_refuses_sizes_outside_2_to_32767) {
    // There are three kinds of refusal: a size outside the range, with 1 and 32768 as its nearest
    // misses; a missing "style" or "to"; and a style word that is not known, since "cubic" does
    // not stand for "bicubic".
    expect_rejected({
        {"resample to 1 5 style plain", "rangecheck error"},
        {"resample to 5 -3 style plain", "rangecheck error"},
        {"resample to 32768 5 style plain", "rangecheck error"},
        {"resample to 5 5", "argument not found"},
        {"resample 5 5 style plain", "argument not found"},
        {"resample to 5 5 style cubic", "symbolic constant (enum) error"},
    });
}

TEST_F(resample, presets_choose_the_interpolation_and_mark_the_present_size) {
    // Growing picks bicubic and shrinking picks bilinear. The third case doubles the width and
    // halves the breadth, and still counts as bicubic.
    const struct {
        quorin::int_size before;
        const char* id;
        const char* quality;
    } cases[] = {
        {{32, 32}, "edit.resample_64", "bicubic"},
        {{64, 64}, "edit.resample_32", "bilinear"},
        {{32, 128}, "edit.resample_64", "bicubic"},
    };
    for (const auto& [before, id, quality] : cases) {
        // Builds the ground anew for each case, since the preset before it has changed the size.
        make_hilly(document, before.width, before.height);
        EXPECT_EQ(run(id), command_result::done) << id;
        EXPECT_THAT(last_edit().description, testing::EndsWith(std::string("quality = ") + quality)) << id;
        // In metres, the elevations keep their heights.
        EXPECT_NEAR(highest(document), 50, 1e-3) << id;
    }

    // At 64 x 64 the matching preset carries the mark and is disabled, as it would change nothing.
    // The other preset stays open to use.
    test::make_rough(document, 64, 64);
    EXPECT_TRUE(state_of("edit.resample_64").checked);
    EXPECT_FALSE(state_of("edit.resample_64").enabled);
    EXPECT_FALSE(state_of("edit.resample_65").checked);
    EXPECT_TRUE(state_of("edit.resample_65").enabled);
    EXPECT_FALSE(state_of("edit.resample").checked);
    EXPECT_EQ(state_of("edit.resample_2049").text, "2049 x 2049");
    // No preset has 30 posts a side, so the mark moves to the command for a custom size.
    test::make_rough(document, 30, 30);
    EXPECT_TRUE(state_of("edit.resample").checked);
    EXPECT_FALSE(state_of("edit.resample_32").checked);
}

TEST_F(resample, custom_dialog) {
    make_hilly(document, 24, 16);
    user.expect("Resample Heightfield", [](dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Width"), "24");
        EXPECT_EQ(dialog.text("Quality*"), "Bicubic (best)");
        EXPECT_FALSE(dialog.visible("Keep elevations proportional"));
        EXPECT_NE(dialog.text("File size"), "");
        // A width of 1 is below the least size of 2. The refusal leaves the dialog open, so the
        // next line can still enter 48 and confirm.
        EXPECT_NE(dialog.set("Width", 1).refusal(), "");
        dialog.set("Width", 48).set("Quality*", "Plain (jagged)").ok();
    });
    // The log shows the dialog's values on opening and on closing. Style 2 is the bicubic entry it
    // opens with and 0 the plain one chosen; the breadth was not touched and stays 16.
    const std::string log = log_of("edit.resample");
    EXPECT_THAT(log, testing::StartsWith("resample_hf_dialog::DoDataExchange(Opening)\n\tm_nBreadth = 16\n"
                                         "\tm_nWidth = 24\n\tm_bScaleElevs = 0\n\tm_eResampleStyle = 2\n"));
    EXPECT_THAT(log, testing::HasSubstr("resample_hf_dialog::DoDataExchange(Closing)\n\tm_nBreadth = 16\n"
                                        "\tm_nWidth = 48\n\tm_bScaleElevs = 0\n\tm_eResampleStyle = 0\n"));
    EXPECT_EQ(document.hf.size(), (quorin::int_size{48, 16}));

    // Forgets the first resampling, so the journal can show that confirming the dialog with the
    // size unchanged is done but records no edit.
    document.clear_undo_buffer();
    user.expect_ok("Resample Heightfield");
    EXPECT_EQ(run("edit.resample"), command_result::done);
    EXPECT_TRUE(document.journal.empty());
}

TEST_F(resample, a_preset_beyond_the_safe_memory_asks_first) {
    // With a limit of 0 MB even a small grid needs the question, so the test does not have to fill
    // memory.
    mesaform::preferences().memory.max_safe_document_mb = 0;
    make_hilly(document, 32, 32);
    user.will_answer(quorin::answer::no);
    // The posts take 64 * 64 * 4 bytes = 16 K, hence 3 * 16 = 48 K and 4.25 * 16 = 68 K in the
    // question.
    run("edit.resample_64");
    // 64 x 64 posts of 4 bytes, 3 and 4.25 times over.
    EXPECT_THAT(user.texts(), ElementsAre("You are attempting to resample the heightfield to a resolution\nthat will "
                                          "use between 48 K to 68 K.\n\nContinue resampling anyway?"));
    EXPECT_TRUE(document.journal.empty());
    // Answering no left the document at 32 x 32, so the same preset still has work to do and asks
    // once more.
    user.will_answer(quorin::answer::yes);
    run("edit.resample_64");
    EXPECT_EQ(document.hf.size(), (quorin::int_size{64, 64}));
}

TEST_F(resample, refuses_a_selection) {
    test::select(document, {1, 1, 3, 3});
    for (const char* id : {"edit.resample", "edit.resample_32"}) {
        // Clears the messages of the round before, since ElementsAre wants exactly one. The custom
        // command has no dialog prepared here, so it must refuse before it opens one.
        user.clear();
        run(id);
        EXPECT_THAT(user.texts(), ElementsAre("There is a heightfield selection present. Please remove it before "
                                              "attempting to resample the heightfield."));
    }
    EXPECT_TRUE(document.journal.empty());
}

}  // namespace
