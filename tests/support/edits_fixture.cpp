/*
 * Runs macro text and commands on documents and compares the posts, elevations, journal texts,
 * message boxes and log with what a test expects. A document is prepared first and its journal
 * emptied, so that what the journal holds afterwards comes from the macro. expect_macros gives
 * each case a document of its own and then hands the same set-up and macro to expect_exact_undo.
 * The rejection and log helpers work on the fixture's shared document and take the boxes from its
 * user.
 */
#include "support/edits_fixture.h"

#include <sstream>

#include "edits/edit_commands.h"
#include "edits/macros/macro_runner.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/text_utilities.h"
#include "support/scratch_folder.h"

namespace test {
namespace {

using mesaform::doc;

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The assertion on the sizes returns from this function, which keeps the loop from reading past
// the end of `expected`. Pointwise also fails on rows of unequal length.
void expect_near(const rows& actual, const rows& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t row = 0; row < actual.size(); ++row) {
        EXPECT_THAT(actual[row], testing::Pointwise(testing::FloatNear(1e-3f), expected[row])) << "row " << row;
    }
}

void expect_texts(const mesaform::doc_state_manager& journal, const macro_case& expected) {
    if (expected.title.empty() && expected.description.empty()) return;
    ASSERT_TRUE(journal.can_undo());
    const mesaform::doc_edit& last = journal.edit_at(journal.position());
    // An empty expected text is replaced by the actual one, so that its comparison holds.
    EXPECT_EQ(last.title, expected.title.empty() ? last.title : expected.title);
    EXPECT_EQ(last.description, expected.description.empty() ? last.description : expected.description);
}

}  // namespace

// Needs at least one row, since the first gives the width: {{0, 30, 60, 100}} makes a 4 x 1 grid.
// make_rough supplies the coordinate system, and set_posts then replaces its elevations.
void set_terrain(doc& document, const rows& posts, const mask_rows& weights) {
    make_rough(document, static_cast<int>(posts.front().size()), static_cast<int>(posts.size()));
    set_posts(document.hf, posts);
    if (!weights.empty()) set_values(document.selection, weights);
    document.clear_undo_buffer();
}

void select(doc& document, const quorin::int_rect& area) {
    document.selection.clear();
    document.selection.select_shape(area);
    document.selection.update_selection();
    document.clear_undo_buffer();
}

void select_and_float(doc& document, const quorin::int_rect& area) {
    select(document, area);
    document.selection.float_in_place();
    document.clear_undo_buffer();
}

doc_step macro(std::string lines) {
    // Captures the text by value, because the step runs later, and on several documents.
    return [lines](doc& document) { EXPECT_TRUE(mesaform::run_macro_lines(document, split_lines(lines))) << lines; };
}

void expect_posts(const quorin::heightfield& grid, const rows& expected) {
    expect_near(rows_of(grid), expected);
}

void expect_elevations(const doc& document, const rows& expected) {
    rows real = rows_of(document.hf);
    for (auto& row : real) {
        for (float& post : row) post = static_cast<float>(document.elevation_mapping()->to_real(post));
    }
    expect_near(real, expected);
}

edits_fixture::edits_fixture() {
    // The table outlives a fixture, so the commands are added only if this one is not there yet.
    if (!quorin::commands().contains("filter.gaussian_blur")) mesaform::add_edit_commands(quorin::commands());
    make_rough(document);
}

void edits_fixture::expect_macros(const std::vector<macro_case>& cases) {
    for (const macro_case& each : cases) {
        SCOPED_TRACE(each.lines);
        const doc_step set_up = [&each](doc& fresh) { set_terrain(fresh, each.before, each.selection); };
        {
            const message_recorder boxes;
            doc fresh;
            set_up(fresh);
            macro(each.lines)(fresh);
            EXPECT_THAT(boxes.texts(), testing::IsEmpty());
            expect_elevations(fresh, each.after);
            expect_texts(fresh.journal, each);
        }
        expect_exact_undo({macro(each.lines)}, set_up);
    }
}

void edits_fixture::expect_rejected(const std::vector<rejected_macro>& cases) {
    for (const auto& [line, error] : cases) {
        EXPECT_THAT(messages_of_macro(line),
                    testing::ElementsAre("Error occurred: " + error, "A macro error occurred on line 1."))
            << line;
    }
}

std::vector<std::string> edits_fixture::messages_of_macro(std::string_view lines) {
    // Drops the texts of earlier calls, so that the result belongs to these lines alone.
    user.clear();
    mesaform::run_macro_lines(document, split_lines(lines));
    return user.texts();
}

std::string edits_fixture::log_of(std::string_view id) {
    const scratch_folder folder;
    quorin::command_log().open(quorin::pathspec(folder.path("log")), "wb");
    EXPECT_EQ(run(id), quorin::command_result::done) << testing::PrintToString(user.texts());
    quorin::command_log().close();

    const std::string log = quorin::replace_all(folder.read("log"), "\r\n", "\n");
    // The search starts at 1 to pass the newline of the empty first line: in
    // "\nTerrace\n\tm_nSteps = 2\n" it finds 8, and the result starts at 9. Without a second
    // newline, npos + 1 wraps to 0 and the whole log is returned.
    return log.substr(log.find('\n', 1) + 1);  // after an empty line and the command's name
}

}  // namespace test
