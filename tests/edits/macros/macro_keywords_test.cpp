// What each macro keyword makes before it reads its line: the texts and flags that a macro's edits carry.
#include "edits/macros/macro_keywords.h"

#include <gmock/gmock.h>

#include <optional>

#include "foundation/errors/exceptions.h"
#include "support/edits_fixture.h"

namespace {

using namespace mesaform;
using keywords = test::edits_fixture;

// One expectation about a keyword. An empty optional means that the text is not compared, which
// differs from an empty string: that would demand an edit with no text.
struct made_by_keyword {
    const char* word;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> progress_text;
    edit_flags set;  // of these, what is true must be
};

// Shorthand for the rows that ask for the progress flag alone.
constexpr edit_flags progress{.shows_progress = true};

// A row states what has to hold and is silent about the rest. For select_visible, with three empty
// texts, the test asks for an edit that shows progress and nothing more; for crop, it asks for the
// title and the description but says nothing of flags. To pin a further text or flag, fill in its
// place in the row.
const made_by_keyword table[] = {
    {"blur_gaussian", {}, {}, "Gaussian blurring", progress},
    {"blur_motion", {}, {}, "Motion blurring", progress},
    {"blur_radial", {}, {}, "Radial blurring", progress},
    {"blur_zoomed", {}, {}, "Zoom blurring", progress},
    {"clip", "Clip Heightfield", "Clip heightfield", "Clipping", progress},
    {"crop", "Crop Heightfield", "Crop heightfield", {}, {}},
    {"delete_selected_hf", "Clear Selection", "Delete selection", {}, {}},
    {"elevate", "Elevate Heightfield", "Elevate heightfield", "Elevating", progress},
    {"flip", "Flip Heightfield", "Flip heightfield", "Flipping", {.changes_heightfield = true, .shows_progress = true}},
    {"invert", "Invert Heightfield", "Invert heightfield", "Inverting", progress},
    {"pad", "Pad heightfield", "Pad heightfield", {}, {}},
    {"replace", "Replace Elevations", {}, "Replacing elevations", progress},
    {"resample", "Resample Heightfield", "Resample heightfield", {}, {}},
    {"resize",
     "Resize into Floating Selection",
     {},
     "Resizing into floating selection",
     {.changes_selection = true, .shows_progress = true}},
    {"rotate", {}, {}, "Rotating", {.changes_heightfield = true, .changes_selection = true, .shows_progress = true}},
    {"select", "Select Area", {}, {}, {}},
    {"select_all", "Select All", "Select All of heightfield", {}, {}},
    {"select_elevs", "Select Elevations", {}, {}, progress},
    {"select_ellipse", "Elliptical Select", {}, {}, {}},
    {"select_none", "Select None", "Select none of heightfield", {}, {}},
    {"select_visible", {}, {}, {}, progress},
    {"selection_blur", "Blur Selection", "Blur heightfield selection", {}, {}},
    {"selection_defloat", "Defloat Selection", {}, {}, {.changes_heightfield = true, .changes_selection = true}},
    {"selection_equalize", "Equalize Selection", "Equalize heightfield selection", {}, {}},
    {"selection_feather", "Feather Selection", {}, "Feathering selection", progress},
    {"selection_flip_floater", "Flip Floating Selection", "Flip floating selection", {}, {}},
    {"selection_float", {}, {}, {}, {.changes_selection = true}},
    {"selection_grow", "Grow Selection", "Grow selection", "Growing selection", progress},
    {"selection_move", "Move Selection Marquee", "Move Selection Marquee", {}, {}},
    {"selection_move_floater", {}, {}, {}, {.changes_selection = true}},
    {"selection_rectify", "Rectify Selection", "Rectify selection", {}, {}},
    {"selection_rotate_floater", {}, {}, "Rotating", progress},
    {"selection_set_opacity", "Set Selection Opacity", {}, {}, {}},
    {"selection_step_and_repeat",
     "Step and Repeat Selection",
     "Step and Repeat Selection",
     {},
     {.changes_heightfield = true, .changes_selection = true}},
    {"selection_stroke", "Stroke Selection", "Select stroke", {}, {}},
    {"set_selection_relative_defloating", {}, {}, {}, {.changes_selection = true}},
    {"sharpen", "Sharpen Heightfield", "Sharpen heightfield", "Sharpening heightfield", progress},
    {"slide", {}, {}, "Sliding", progress},
    {"smooth", "Smooth Heightfield", "Smooth heightfield", "Smoothing heightfield", progress},
    {"smooth_more", "Smooth Heightfield More", "Smooth heightfield more", "Smoothing heightfield more", progress},
    {"span", "Span Heightfield", "Span heightfield", "Spanning", progress},
    {"terrace", "Terrace Heightfield", "Terrace heightfield", "Terracing", progress},
    {"unsharp_mask", "Unsharp Mask", {}, "Unsharp masking", progress},
};

// The edits are examined straight after make(), with no arguments read and nothing performed.
// Texts that depend on the arguments, such as a description that names an angle or a distance,
// can't be expected in the table.
TEST_F(keywords, each_makes_its_edit_with_the_texts_and_flags_of_a_macro) {
    for (const made_by_keyword& row : table) {
        // Adds the keyword to the failure messages, which would otherwise be the same for all the
        // rows.
        SCOPED_TRACE(row.word);
        // The pointer owns the new action until the end of the pass; the edit below merely looks
        // into it.
        const std::unique_ptr<action> made = find_macro_keyword(row.word).make();
        // A keyword can also make an action that is no edit, as a doc_nonedit does. The cast then
        // yields null, and the assertion ends the whole test at that row, so the rows after it go
        // unchecked.
        const auto* edit = dynamic_cast<const doc_edit*>(made.get());
        ASSERT_NE(edit, nullptr);
        if (row.title) {
            EXPECT_EQ(edit->title, *row.title);
        }
        if (row.description) {
            EXPECT_EQ(edit->description, *row.description);
        }
        if (row.progress_text) {
            EXPECT_EQ(edit->progress_text, *row.progress_text);
        }
        // Flags are compared in one direction: a flag set in the row must be set in the edit, but
        // one left out is not required to be false. The row for rotate checks all three, while the
        // row for slide checks progress and would still pass if the edit changed the selection
        // too.
        if (row.set.changes_heightfield) {
            EXPECT_TRUE(edit->flags.changes_heightfield);
        }
        if (row.set.changes_selection) {
            EXPECT_TRUE(edit->flags.changes_selection);
        }
        if (row.set.shows_progress) {
            EXPECT_TRUE(edit->flags.shows_progress);
        }
    }
}

TEST_F(keywords, only_the_exact_word_is_known) {
    // The near misses cover a difference in case, a word lying between smooth and smooth_more, a
    // longer word, a shortened one and a trailing blank. A lookup that matched by prefix, ignored
    // case or trimmed its input would accept at least one of them. The blank has to be removed by
    // whoever splits the line.
    for (const char* word : {"Smooth", "smooth_", "smoothly", "smoot", "select_all "}) {
        // An unknown word is reported by an exception and not by a null result, so callers can use
        // what they get without a test.
        EXPECT_THROW(find_macro_keyword(word), quorin::unknown_action) << word;
    }
}

}  // namespace
