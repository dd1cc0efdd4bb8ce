// For testing edits through their macro keywords and their commands. Link edits_test_support to use it.
//
//     using terrace = test::edits_fixture;
//
//     TEST_F(terrace, macro) {
//         expect_macros({{"terrace steps 2", {{0, 30, 60, 100}}, {{0, 0, 50, 100}}, "Terrace Heightfield"}});
//         expect_rejected({{"terrace", "argument not found"}});
//     }
//
//     TEST_F(terrace, dialog) {
//         user.expect("Terrace", [](test::dialog_driver& dialog) { dialog.set("Number of steps", 2).ok(); });
//         EXPECT_THAT(log_of("filter.terrace"), HasSubstr("\tm_nSteps = 2\n"));
//     }
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "document/doc.h"
#include "document/open_documents.h"
#include "support/dialog_user.h"
#include "support/exact_undo.h"
#include "support/grids.h"

namespace test {

// Posts 1 m apart and in metres, so that "1 px" is "1 m", under a selection if there are weights. The journal is empty.
void set_terrain(mesaform::doc& document, const rows& posts, const mask_rows& weights = {});

// Replaces the selection behind the journal's back, and so empties the journal.
void select(mesaform::doc& document, const quorin::int_rect& area);
void select_and_float(mesaform::doc& document, const quorin::int_rect& area);

// Runs these lines, parted by "\n". They must come to their end. It is a step for expect_exact_undo too.
doc_step macro(std::string lines);

// Within a thousandth: raw posts, and real elevations. The two differ once an edit has replaced the heightfield.
void expect_posts(const quorin::heightfield& grid, const rows& expected);
void expect_elevations(const mesaform::doc& document, const rows& expected);

struct macro_case {
    std::string lines;
    rows before;
    rows after;               // real elevations
    std::string title;        // of the last edit; not checked when empty
    std::string description;  // the same
    mask_rows selection;      // before the macro
};

struct rejected_macro {
    std::string line;
    std::string error;  // after "Error occurred: "
};

// The edits' commands and keywords, a rough 24 x 16 document that is the active one, and a user.
class edits_fixture : public testing::Test {
protected:
    edits_fixture();

    // Each case runs on a new document, and then goes through expect_exact_undo.
    static void expect_macros(const std::vector<macro_case>& cases);

    // Each line fails the check of `document` that comes before anything runs.
    void expect_rejected(const std::vector<rejected_macro>& cases);

    // Runs the lines on `document`, and gives the texts of the boxes that they brought up.
    std::vector<std::string> messages_of_macro(std::string_view lines);

    quorin::command_result run(std::string_view id) { return quorin::commands().execute(id); }
    quorin::command_state state_of(std::string_view id) const { return quorin::commands().state(id); }

    // Runs the command, which must succeed, and gives what its dialogs wrote to the command log, with "\n" line ends.
    std::string log_of(std::string_view id);

    const mesaform::doc_edit& last_edit() const { return document.journal.edit_at(document.journal.position()); }

    dialog_user user;
    mesaform::doc document;

private:
    mesaform::forced_document_scope active_{&document};
    quorin::target_scope current_{quorin::commands().targets(), document};
};

}  // namespace test
