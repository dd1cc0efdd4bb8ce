/*
 * Turns the lines of a macro into actions and performs them on a document in two passes over one
 * list. The first pass builds an action from each line and throws it away, which brings out bad
 * keywords and arguments; the second builds each again and carries it out. Both go through
 * make_pass, so a failure in the second pass leaves the edits of earlier lines in place. An
 * action_line only points into the caller's strings, which must therefore outlive both passes.
 */
#include "edits/macros/macro_runner.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "document/doc.h"
#include "document/open_documents.h"
#include "edits/macros/doc_nonedit.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/diskfile.h"
#include "foundation/staged_progress_reporter.h"
#include "foundation/text/script_args.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/status/status_busy_scope.h"

namespace mesaform {
namespace {

struct action_line {
    int number;  // in the file, from 1
    std::string_view keyword;
    std::string_view arguments;
};

// Whatever is not ASCII counts as blank at the ends of a line, which also drops a byte-order mark.
std::string_view trim_line(std::string_view line) {
    // The cast makes bytes from 0x80 up negative even where plain char is unsigned: 0xEF becomes
    // -17 and counts as filler, as do control characters below the space.
    const auto is_filler = [](char c) { return static_cast<signed char>(c) <= ' '; };
    while (!line.empty() && is_filler(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_filler(line.back())) line.remove_suffix(1);
    return line;
}

// Comment marks count only at the start of a line.
std::vector<action_line> find_action_lines(std::span<const std::string> lines) {
    std::vector<action_line> found;
    bool in_block_comment = false;
    int number = 0;
    for (const std::string& untrimmed : lines) {
        // Counted before anything is skipped, so blank and comment lines keep the numbers in error
        // messages equal to those in the file.
        ++number;
        const std::string_view line = trim_line(untrimmed);
        if (in_block_comment) {
            // The line that closes a block is dropped whole, along with any text after the mark. A
            // block that is not closed runs to the last line.
            in_block_comment = !line.starts_with("*/");
        } else if (line.starts_with("/*")) {
            in_block_comment = true;
        } else if (!line.empty() && !line.starts_with("//")) {
            // The line is trimmed and not empty, so the keyword has at least one character; with
            // no blank in the line it is all of it. "selection_grow 5 px" gives a keyword of 14
            // characters and the arguments " 5 px", leading blank included.
            const std::string_view keyword = line.substr(0, line.find_first_of(" \t\r\n"));
            found.push_back({number, keyword, line.substr(keyword.size())});
        }
    }
    return found;
}

// Runs twice for a line that is performed, the first time only as a check, so read_macro_args may
// look at the document but must not change it.
std::unique_ptr<action> parse_macro_line(doc& document, const action_line& line) {
    std::unique_ptr<action> made = find_macro_keyword(line.keyword).make();
    quorin::script_args args{std::string(line.arguments)};
    if (auto* edit = dynamic_cast<doc_edit*>(made.get())) {
        edit->read_macro_args(args, document);
    } else if (auto* nonedit = dynamic_cast<doc_nonedit*>(made.get())) {
        nonedit->read_macro_args(args, document);
    } else {
        throw quorin::text_error("unsupported action type");
    }
    return made;
}

void execute_line(doc& document, const action_line& line, quorin::progress_reporter& progress) {
    // Not while checking: an earlier line may drop the piece.
    if (find_macro_keyword(line.keyword).floating == while_floating::refused && document.has_floating_selection()) {
        throw quorin::text_error(floating_selection_refusal);
    }
    // Parsed afresh so that values taken from the document, such as the fill elevation of
    // clear_hf_edit, reflect what earlier lines have done.
    std::unique_ptr<action> made = parse_macro_line(document, line);
    if (auto* nonedit = dynamic_cast<doc_nonedit*>(made.get())) {
        nonedit->execute(document);
    } else {
        // parse_macro_line throws for anything that is neither kind, so what is left here must be
        // a doc_edit and the static cast holds. Ownership passes to perform_edit.
        document.perform_edit(std::unique_ptr<doc_edit>(static_cast<doc_edit*>(made.release())), &progress);
    }
}

// Stops at the first line that fails, and names it after the error's own box.
bool make_pass(std::span<const action_line> lines, const std::string& failure_text,
               const std::function<void(const action_line&)>& handle) {
    for (const action_line& line : lines) {
        if (quorin::run_guarded([&] { handle(line); })) continue;
        quorin::message_box(failure_text + std::to_string(line.number) + ".", quorin::message_kind::error);
        return false;
    }
    // Also reached with an empty list, so a macro of nothing but comments succeeds.
    return true;
}

std::vector<std::string> read_lines(const quorin::pathspec& path) {
    // Binary mode leaves line ends untranslated; trim_line later drops a carriage return still on
    // a line.
    quorin::diskfile file(path, "rb");
    std::vector<std::string> lines;
    while (auto line = file.read_raw_line()) lines.push_back(std::move(*line));
    return lines;
}

void on_run_macro(doc& document) {
    static quorin::pathspec last_path;
    if (quorin::browse_file(last_path, {.filter = "Macro scripts (*.macro)|*.macro||", .default_extension = "macro"})) {
        run_macro(document, last_path);
    }
}

}  // namespace

bool run_macro(doc& document, const quorin::pathspec& path) {
    std::vector<std::string> lines;
    // If reading fails partway, the lines read so far are not run.
    return quorin::run_guarded([&] { lines = read_lines(path); }) && run_macro_lines(document, lines);
}

bool run_macro_lines(doc& document, std::span<const std::string> lines) {
    const forced_document_scope active(&document);
    const std::vector<action_line> actions = find_action_lines(lines);
    const auto check = [&](const action_line& line) { parse_macro_line(document, line); };
    if (!make_pass(actions, "A macro error occurred on line ", check)) return false;

    // Set up only after the check has passed, so a macro refused there does not show as running.
    const status_busy_scope busy("Running macro...", {.cancellable = true});
    // One stage for each action line; a stage is closed only once its line has been carried out.
    quorin::staged_chained_progress_reporter progress(static_cast<int>(actions.size()), busy.reporter());
    return make_pass(actions, "Macro execution stopped at line ", [&](const action_line& line) {
        execute_line(document, line, progress);
        progress.next_stage();
    });
}

void add_macro_commands(quorin::command_table& table) {
    table.add({{"tools.run_macro", "Run Macr&o...", "", "Perform a prearranged sequence of commands", on_run_macro}});
}

}  // namespace mesaform
