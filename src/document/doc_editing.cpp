// How edits reach the document, and how they are taken back.
#include <optional>
#include <string>
#include <utility>

#include "document/doc.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/system/clocks.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

void warn_of_playback(std::string_view what_happened) {
    quorin::message_box("The most recent action " + std::string(what_happened) +
                            ". The entire Undo buffer will be played back to restore the document to its last good "
                            "state.",
                        quorin::message_kind::warning);
}

// Call it inside a catch block. Answers whether the document has to be rebuilt.
bool report_failed_edit() {
    try {
        throw;
    } catch (const quorin::user_cancelled_process&) {
        warn_of_playback("was cancelled");
        return true;
    } catch (const quorin::code_error& error) {
        if (error.code == failure_already_handled) return false;
    } catch (const quorin::exception& error) {
        quorin::report_exception(error);
    } catch (const quorin::text_error& error) {
        quorin::report_error(error.what());
    } catch (...) {
        // There is no text to show.
    }
    warn_of_playback("could not complete");
    return true;
}

// The busy text of an edit without a meter stands while the edit runs; afterwards the bar says "Ready" again,
// unless the edit has put a text of its own there.
class busy_text {
public:
    explicit busy_text(std::string text) : text_(std::move(text)) { set_status_text(text_); }
    ~busy_text() {
        if (status_text() == text_) set_status_text("_");
    }
    busy_text(const busy_text&) = delete;
    busy_text& operator=(const busy_text&) = delete;

private:
    std::string text_;
};

}  // namespace

void doc::prepare_edit(doc_edit& edit) {
    edit_start_time_ = quorin::seconds_now();
    if (journal.replay_time_for_undo() >= static_cast<float>(preferences().undo.max_undo_seconds)) {
        edit.save_backing_store(*this, preferences().undo.backing_store_limit_kb);
    }
}

void doc::perform_edit(std::unique_ptr<doc_edit> edit, quorin::progress_reporter* reporter) {
    const hf_size_watch size_watch(*this);
    const bool was_modified = is_modified();
    bool failed = false;
    bool must_rebuild = false;
    {
        const work_scope working(*this);  // also while the boxes are open: the state is still half changed
        try {
            run_edit(*edit, reporter);
        } catch (...) {
            failed = true;
            must_rebuild = report_failed_edit();
        }
    }
    if (!failed) {
        commit_edit(std::move(edit));
        size_watch.check();
        return;
    }

    const edit_flags touched = edit->flags;
    edit.reset();
    if (must_rebuild) roll_back(touched, was_modified);
    size_watch.check();
    throw quorin::general_error("most recent action did not complete");
}

void doc::run_edit(doc_edit& edit, quorin::progress_reporter* reporter) {
    prepare_edit(edit);
    const std::string text = (edit.progress_text.empty() ? "Processing" : edit.progress_text) + "...";
    const quorin::wait_cursor hourglass(edit.flags.shows_progress);
    std::optional<status_busy_scope> busy;
    std::optional<busy_text> shown;
    if (!edit.flags.shows_progress) {
        shown.emplace(text);
    } else if (!reporter) {
        reporter = busy.emplace(text, busy_options{.cancellable = true, .repaint = true}).reporter();
    }
    edit.apply(*this, reporter);
}

void doc::roll_back(const edit_flags& touched, bool was_modified) {
    try {
        if (journal.restore_last_good(touched)) set_modified(was_modified);
    } catch (...) {
        // The document keeps what the edit left, so the slabs and range are found for those elevations, before the
        // journal may start again from them.
        repair_selection();
        hf.update_range();
        quorin::message_box("The document could not be restored to its most recent state.",
                            quorin::message_kind::warning);
    }
}

// Work that stopped half-way may have resized the heightfield, but not yet its mask.
void doc::repair_selection() {
    const bool fits = selection.width() == hf.width() && selection.height() == hf.breadth();
    if (!fits && !selection.is_floating()) selection.reset_to_heightfield();
}

void doc::add_edit(std::unique_ptr<doc_edit> edit) {
    if (edit->flags.replaces_heightfield) sync_coordsys();
    commit_edit(std::move(edit));
}

void doc::commit_edit(std::unique_ptr<doc_edit> edit) {
    edit->progress = nullptr;
    if (edit->duration == 0) edit->duration = static_cast<float>(quorin::seconds_now() - edit_start_time_);
    journal.append(std::move(edit));
}

bool doc::undo() {
    if (!journal.can_undo()) return false;
    const float seconds = journal.undo_time();
    if (seconds > static_cast<float>(preferences().undo.max_undo_seconds)) {
        const std::string question =
            "It will take " + quorin::format_duration(seconds, true) + " to undo the last operation. Proceed anyway?";
        if (quorin::ask_question(question, quorin::question_kind::yes_no) != quorin::answer::yes) return false;
    }
    regress_to(journal.position() - 1);
    return true;
}

void doc::regress_to(int position) {
    const hf_size_watch size_watch(*this);
    journal.go_to(position);
    size_watch.check();
}

void doc::test_undo_buffer() {
    if (!journal.can_undo()) return;
    quorin::run_guarded([this] {
        const doc_state before = *this;
        if (!undo()) return;
        redo();

        std::string differing;
        if (equals(before, differing)) {
            quorin::message_box("The Undo buffer is okay.");
        } else {
            quorin::report_error(
                "Journaled edit playback does not produce current document state.\n\nObjects that differ are:\n\n" +
                differing);
        }
    });
}

}  // namespace mesaform
