// Running a macro file: one undo step an edit, bad lines, failures and Escape.
#include "edits/macros/macro_runner.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "edits/macros/doc_nonedit.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/files/pathspec.h"
#include "heightfield/merge_function.h"
#include "support/edits_fixture.h"
#include "support/scratch_folder.h"

namespace {

using namespace mesaform;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using macros = test::edits_fixture;

// Spoils a post, and then does as the test says.
struct probe_edit : doc_edit {
    using work = std::function<void(quorin::progress_reporter*)>;

    // The flags announce a change of the heightfield, in line with what perform() does. The
    // function is kept and runs later, so whatever it captures by reference has to live until the
    // macro is done.
    explicit probe_edit(work then) : doc_edit({}, {.changes_heightfield = true, .shows_progress = true}), then_(then) {}
    void read_macro_args(quorin::script_args&, doc_state&) override {}
    void perform(doc_state& state) override {
        // Written before the function gets its turn. If that throws or is cancelled, the document
        // is left half changed, and the tests can see whether the runner puts the post back.
        state.hf.post(0, 0) = -1;
        then_(progress);
    }

    work then_;
};

// Keeps its argument from the reading pass and shows it when executed. As a non-edit it adds no
// undo step, so a file can hold it without changing the journal's count.
struct echo_nonedit : doc_nonedit {
    void read_macro_args(quorin::script_args& args, doc&) override { text = read_text(args); }
    void execute(doc&) override { quorin::message_box(text); }

    std::string text;
};

TEST_F(macros, a_file_runs_with_one_undo_step_for_each_edit) {
    add_macro_keywords({{"echo", maker_of<echo_nonedit>()}});
    const test::scratch_folder folder;
    const std::string path = folder.write("all.macro",
                                          "\xef\xbb\xbf"
                                          "smooth  \r\n"
                                          "  // sharpen\r"
                                          "/* one line */\n"
                                          "sharpen\n"
                                          "*/ sharpen\n"
                                          "\n"
                                          "\tterrace\tsteps5 // trailing text\n"
                                          "echo (caf\xe9)\n"
                                          "echo \"caf\xc3\xa9\"\n"
                                          "flip" +
                                              std::string(996, ' ') +
                                              "horz\n"
                                              "smooth_more\xa0");
    user.expect_file(path);
    run("tools.run_macro");
    EXPECT_THAT(user.texts(), ElementsAre("café", "café"));
    // The four are smooth, terrace, flip and smooth_more. The two echo lines ran, as their
    // messages show, but left no step.
    EXPECT_EQ(document.journal.count(), 4);

    doc expected;
    test::make_rough(expected);
    // The same edits written plainly, on the same ground. The flip has no argument here: in the
    // file, flip and its blanks fill 4 + 996 = 1000 characters before horz, and the result is to
    // match a flip without it.
    test::macro("smooth\nterrace steps 5\nflip\nsmooth_more")(expected);
    EXPECT_EQ(test::differences(document, expected), "");

    EXPECT_THAT(messages_of_macro("// nothing\n\n"), IsEmpty());
    // A file that can't be opened is reported to the user and through the return value; no
    // exception gets out.
    EXPECT_FALSE(run_macro(document, quorin::pathspec(folder.path("missing.macro"))));
    EXPECT_THAT(user.texts(), ElementsAre(StartsWith("Error occurred: ")));
}

TEST_F(macros, a_bad_line_is_found_before_anything_runs) {
    EXPECT_THAT(messages_of_macro("smooth\n// note\nSmooth"),
                ElementsAre("Error occurred: unknown action: \"Smooth\"", "A macro error occurred on line 3."));
    // Besides unknown words, these lines fail while their arguments are read: a missing name, an
    // unclosed parenthesis, an unknown unit and a constant in the wrong case. An overlong word is
    // cut to 40 characters in the message.
    expect_rejected({
        {"*/", "unknown action: \"*/\""},
        {std::string(50, 'x'), "unknown action: \"" + std::string(40, 'x') + "\""},
        {"blur_motion angle 5 distance (1 px)", "argument not found"},
        {"blur_gaussian kernel_radius (2 px", "syntax error"},
        {"blur_gaussian kernel_radius (2 bananas)", "Unknown unit label"},
        {"invert origin Lowest", "symbolic constant (enum) error"},
    });
    EXPECT_TRUE(document.journal.empty());
}

TEST_F(macros, a_failing_edit_leaves_the_lines_before_it_done) {
    // The exception comes after the probe has spoiled its post, so this tests the clean-up and not
    // merely the stop.
    add_macro_keywords({{"fail", maker_of<probe_edit>([](auto*) { throw quorin::general_error("no luck"); })}});
    EXPECT_THAT(
        messages_of_macro("smooth\nfail\nsharpen"),
        ElementsAre("Error occurred: no luck", StartsWith("The most recent action could not complete"),
                    "Error occurred: most recent action did not complete", "Macro execution stopped at line 2."));
    doc expected;
    test::make_rough(expected);
    test::macro("smooth")(expected);
    EXPECT_EQ(test::differences(document, expected), "");
    EXPECT_EQ(document.journal.count(), 1);
}

TEST_F(macros, escape_cancels_the_edit_that_is_running) {
    QWidget window;
    // A posted key waits in the queue until events are pumped, so the order matters: post, pump,
    // then report. The report gives the cancellation a point at which to end the edit.
    add_macro_keywords({{"escape", maker_of<probe_edit>([&](quorin::progress_reporter* progress) {
                             QCoreApplication::postEvent(
                                 &window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                             quorin::pump_events();
                             progress->report(0.5);
                         })}});
    EXPECT_THAT(messages_of_macro("escape\nsmooth"), ElementsAre(StartsWith("The most recent action was cancelled"),
                                                                 testing::_, "Macro execution stopped at line 1."));
    // The probe had set this post to -1. The original height shows that the edit was taken back
    // and that smooth didn't run after it.
    EXPECT_EQ(document.hf.elevation(0, 0), test::rough(0, 0));
}

// Their mask would be the piece's, laid over the heightfield as if it were the heightfield's.
TEST_F(macros, filters_and_shapes_stop_at_a_floating_selection_only_when_their_turn_comes) {
    // The floating piece has to exist before the macros start, and it stays through the loop, as
    // the refused lines leave it alone.
    test::select_and_float(document, {2, 2, 5, 5});
    for (const std::string line :
         {"smooth", "smooth_more", "sharpen", "flip", "crop", "terrace steps 2", "invert origin lowest",
          "unsharp_mask radius (2) threshold (0)", "blur_gaussian kernel_radius (2)",
          "blur_motion distance (2) angle 0", "blur_radial at (0) (0) angle 9",
          "blur_zoomed at (0) (0) scale_low 1 scale_high 2 quality 1",
          R"(draw_line from "1 px" "1 px" to "9 px" "1 px" linewidth "1 px" stroke_elev "3 px")",
          R"(draw_rect from "1 px" "1 px" to "9 px" "9 px" fill true fill_elev "3 px")",
          R"(draw_ellipse from "1 px" "1 px" to "9 px" "9 px" fill true fill_elev "3 px")"}) {
        EXPECT_THAT(messages_of_macro("selection_flip_floater\n" + line),
                    ElementsAre(std::string("Error occurred: ") + floating_selection_refusal,
                                "Macro execution stopped at line 2."))
            << line;
    }
}

TEST_F(macros, optional_arguments_are_seen_only_in_their_place) {
    // The calls below have to follow the order of this string, since reading moves through it from
    // left to right.
    quorin::script_args args("style difference mode subtract size bicubic fill true level (3 m) at (1 m) \"2 px\"");
    // The next word is style, so fill is not found in its place. The default comes back and
    // nothing is consumed, which lets the same name be read as true further on.
    EXPECT_FALSE(get_boolean(args, "fill", false));
    EXPECT_EQ(get_blend_mode(args, "style", quorin::merge_mode::replace), quorin::merge_mode::difference);
    EXPECT_EQ(get_simple_blend_mode(args, "mode"), quorin::selection_mode::subtract);
    EXPECT_EQ(get_resample_style(args, "size"), quorin::scaling_mode::filtered);
    // Asked for while fill is next in line, so the default of 7 m is used; in this document a
    // metre is one pixel.
    EXPECT_EQ(get_ground_measure(args, "width", document, "7 m").to_pixel_distance(), 7);
    EXPECT_TRUE(get_boolean(args, "fill", false));
    EXPECT_EQ(get_elev_measure(args, "level", document).to_raw(), 3);
    // A measure may stand in parentheses or in quotes, and the two coordinates of a point may
    // differ in unit: 1 m and 2 px give the pixel position (1, 2).
    EXPECT_EQ(get_ground_point_measure(args, "at", document).to_pixel_position_point(), (quorin::int_point{1, 2}));
}

}  // namespace
