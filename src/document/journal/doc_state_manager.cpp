/*
 * Keeps the Undo journal: a whole initial state, the edits made since, and the slabs that held
 * after each. position_ is the index of the last edit in effect. A move forward applies edits
 * again; a move back uses their backing stores if all have one, or else copies the initial state
 * and replays from it. Listeners are told once, at the end, from a record of what was touched.
 * When any of this throws, the journal is emptied and starts over from the document as it stands.
 */
#include "document/journal/doc_state_manager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/logging/command_log.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"

namespace mesaform {
namespace {

// Moves expected to take at least this long get the busy display, and with it a way to cancel.
constexpr float seconds_worth_a_meter = 1;

enum class edit_step { performed, restored };

// Brings up to date what the next edit relies on, the slabs and range among it. The listeners hear nothing yet: for
// them to follow each step of a replay would cost more than the replay. Restoring posts relies on no slabs, and the
// journal takes back those of the state it restores once it has got there.
void settle(doc_state& state, const doc_edit& edit, edit_step step = edit_step::performed) {
    const bool settled = step == edit_step::restored || edit.settles_range();
    if ((edit.flags.changes_heightfield || edit.flags.replaces_heightfield) && !settled) {
        state.hf.update_range_quietly(edit.changed_area());
    }
    if (edit.flags.changes_selection) state.selection.update_selection_quietly();
}

void warn_of_cleared_buffer(std::string_view what_happened, quorin::message_kind kind) {
    quorin::message_box("The Undo buffer's journaling process was " + std::string(what_happened) +
                            ". The buffer has been cleared to maintain document integrity.",
                        kind);
}

// Call it only while an exception is being handled: the bare throw raises that exception again to
// sort it by type, and with none it would end the program. Cancelling is listed first, so that it
// brings the warning alone and no error report.
void report_journal_failure() {
    try {
        throw;
    } catch (const quorin::user_cancelled_process&) {
        warn_of_cleared_buffer("cancelled", quorin::message_kind::warning);
    } catch (const quorin::exception& error) {
        quorin::report_exception(error);
        warn_of_cleared_buffer("interrupted", quorin::message_kind::warning);
    } catch (const quorin::text_error& error) {
        quorin::report_error(error.what());
        warn_of_cleared_buffer("interrupted", quorin::message_kind::warning);
    } catch (...) {
        warn_of_cleared_buffer("interrupted by an unknown error", quorin::message_kind::error);
    }
}

}  // namespace

// What the listeners have yet to hear of.
struct doc_state_manager::changes {
    edit_flags parts;
    quorin::optional_rect area = quorin::int_rect::none();  // of the heightfield
    bool settled = false;                                   // the slabs and range of that area are up to date already

    void add(const doc_edit& edit) {
        parts |= edit.flags;
        if (!edit.flags.changes_heightfield) return;
        const quorin::optional_rect more = edit.changed_area();
        // No value stands for the whole grid, which nothing can widen, whereas a rectangle without
        // cells adds nothing. The latter is the starting value, so the first real area is taken as
        // it is and not united with it.
        if (!area || !more) {
            area = quorin::whole_grid;
        } else if (more->has_cells()) {
            area = area->has_cells() ? area->united(*more) : *more;
        }
    }
};

void doc_state_manager::append(std::unique_ptr<doc_edit> edit) {
    changes made;
    made.add(*edit);
    made.settled = edit->settles_range();
    // The edit may be applied again in a replay, where its request to repaint at once would no
    // longer be wanted; `made` took its flags beforehand and still passes it on this time.
    edit->flags.repaint_now = false;
    try {
        // With no whole state to replay from, the edit cannot be kept, but there may be room for one by now.
        if (edit->flags.resets_journal || !initial_is_whole_) {
            settle(document_, *edit);
            made.settled = true;
            reset(document_);
        } else {
            // Undone edits go first: that frees their memory before the limit is tested, and
            // leaves position_ on the last edit, which the folding relies on.
            drop_undone_edits();
            fold_while_over_limit();
            edits_.push_back(std::move(edit));
            // A placeholder that keeps the two lists the same length; it is filled below, after
            // announce has brought the slabs up to date.
            slabs_after_.emplace_back();
            ++position_;
        }
        if (monitor_integrity && quorin::command_log().is_open()) {
            quorin::command_log().write_message("Document integrity: %s\n", document_.is_valid() ? "okay" : "DAMAGED");
        }
        announce(made);
        if (!edits_.empty()) slabs_after_.back().assign(document_.hf.slabs());
    } catch (...) {
        start_over_after_failure(made);
    }
}

void doc_state_manager::drop_newest() {
    edits_.pop_back();
    slabs_after_.pop_back();
    // Keeps position_ within the list: it moves only if the edit it stood on was dropped, and
    // becomes -1 when the list is empty.
    position_ = std::min(position_, count() - 1);
}

void doc_state_manager::drop_undone_edits() {
    while (can_redo()) drop_newest();
}

void doc_state_manager::clear() {
    while (!empty()) drop_newest();
}

void doc_state_manager::reset(const doc_state& state, quorin::progress_reporter* progress) {
    clear();
    // Cleared during the copy, so that if assign throws, the half-copied state is not taken for
    // one to replay from.
    initial_is_whole_ = false;
    initial_.assign(state, progress);
    initial_is_whole_ = true;
}

bool doc_state_manager::is_over_memory_limit() const {
    std::size_t total = 0;
    // The limit is shared by all open documents, so a long journal in another one can make this
    // one fold.
    for (const doc* document : open_documents()) total += document->journal.journal_memory();
    return total - initial_memory() > preferences().undo.undo_limit_bytes();
}

void doc_state_manager::fold_while_over_limit() {
    // Folds the oldest edit into the initial state, which makes the step before it unreachable.
    // The newest edit already in the list is spared whatever it takes, so at least one step of
    // Undo is left besides the one being appended.
    while (count() >= 2 && is_over_memory_limit()) {
        doc_edit& oldest = *edits_.front();
        oldest.apply(initial_);
        settle(initial_, oldest);
        edits_.pop_front();
        slabs_after_.pop_front();
        // The indexes have shifted down by one, so position_ follows to keep naming the same edit.
        --position_;

        // The edit may have made the one brush-limit mask that of the initial state.
        document_.update_brush_limit_mask();
    }
}

void doc_state_manager::go_to(int target, bool force) {
    // A target outside the journal is ignored. With `force`, even the present position is worked
    // out afresh from the initial state.
    if (target < initial_position || target >= count() || (target == position_ && !force)) return;
    travel(target, force, {});
}

// Rebuilds the document at its present position, when it can no longer be relied on. The caller
// names the parts touched, and the area is the whole grid. Throws if there is no whole initial
// state; answers false if the rebuilding itself failed and the journal was cleared.
bool doc_state_manager::restore_last_good(const edit_flags& touched) {
    if (!initial_is_whole_) throw quorin::memory_full_exception();
    drop_undone_edits();
    changes made{touched, quorin::whole_grid};
    made.parts.repaint_now = false;
    return travel(position_, true, made);
}

bool doc_state_manager::travel(int target, bool force, changes made) {
    try {
        // `made` is filled by reference as the move proceeds, so the handler below knows what was
        // touched even when the move stops half-way. position_ changes only once the document has
        // arrived.
        move_document(target, force, made);
        position_ = target;
        announce(made);
        if (target == initial_position) document_.update_views_and_titles();
        return true;
    } catch (...) {
        start_over_after_failure(made);
        return false;
    }
}

void doc_state_manager::move_document(int target, bool force, changes& made) {
    const bool forward = target > position_;
    const bool slow = (force && !forward ? time_of(0, target) : time_to(target)) >= seconds_worth_a_meter;

    const doc::work_scope working(document_);
    const quorin::wait_cursor hourglass(slow);
    std::optional<status_busy_scope> busy;
    if (slow) {
        busy.emplace(forward ? "Advancing document..." : "Regressing document...",
                     busy_options{.cancellable = true, .repaint = true});
    }
    quorin::progress_reporter* progress = busy ? busy->reporter() : nullptr;

    // Each way leaves every edit that it applies or takes back settled, so only the listeners are behind.
    if (forward) {
        replay(position_ + 1, target, progress, made);
        made.settled = true;
        return;
    }
    // The edits to be taken back are recorded first, since their parts change whichever way is
    // used. From position 5 to 2 these are edits 5, 4 and 3.
    for (int index = position_; index > target; --index) made.add(edit_at(index));
    // One edit without a store rules out this way for the whole move, as the earlier stores can
    // only be restored over the state that its undoing leaves.
    if (!force && target > initial_position && all_have_backing_store(target)) {
        restore_backing_stores(target);
        made.settled = true;
        return;
    }

    // A selection that nothing since the initial state has changed is the initial one still, and it is as large as
    // the grid.
    edit_flags since_initial = made.parts;
    // Goes over every edit in effect and not just those taken back: a kept edit may have changed
    // the selection too, and its replay must start from the initial one.
    for (int index = 0; index <= position_; ++index) since_initial |= edit_at(index).flags;
    made.area = quorin::whole_grid;
    if (target == initial_position) made.parts |= {.replaces_heightfield = true, .changes_heightfield = true};
    if (since_initial.changes_selection || since_initial.replaces_heightfield) {
        document_.doc_state::operator=(initial_);
    } else {
        document_.assign_all_but_selection(initial_);
    }
    replay(0, target, progress, made);
    made.settled = true;
}

void doc_state_manager::replay(int first, int last, quorin::progress_reporter* progress, changes& made) {
    const auto stages = static_cast<float>(last - first + 1);
    for (int index = first; index <= last; ++index) {
        quorin::progress_reporter stage([&](float fraction) {
            // Maps the progress of one edit onto the whole replay: half-way through the second of
            // three, it reports (1 + 0.5) / 3 = 0.5.
            quorin::report_progress(progress, (static_cast<float>(index - first) + fraction) / stages);
        });
        doc_edit& edit = *edits_[index];
        made.parts |= edit.flags;  // first, since it may fail half-way
        edit.apply(document_, progress ? &stage : nullptr);
        // Must precede the next edit, which may read the range or the selection that this one
        // changed.
        settle(document_, edit);
        made.add(edit);
        stage.report(1);
    }
}

void doc_state_manager::restore_backing_stores(int target) {
    bool posts_restored = false;
    // Newest first, since each store holds the state just before its own edit.
    for (int index = position_; index > target; --index) {
        doc_edit& edit = *edits_[index];
        edit.restore_backing_store(document_);
        settle(document_, edit, edit_step::restored);
        if (edit.flags.replaces_heightfield) document_.cache_elev_limits();
        posts_restored = posts_restored || edit.flags.changes_heightfield || edit.flags.replaces_heightfield;
    }
    // Done once, after the last store: the slabs kept for the target are taken back, and they are
    // computed again only if that is refused.
    if (posts_restored && !document_.hf.take_back_slabs(slabs_after_[target])) document_.hf.update_range_quietly();
}

void doc_state_manager::announce(const changes& made) {
    const edit_flags& parts = made.parts;
    if (parts.replaces_heightfield) {
        document_.announce_replaced(made.settled);
    } else if (parts.changes_heightfield) {
        // Flags that claim a change without an area that has cells are taken to mean the whole
        // grid, so that no listener misses it.
        const quorin::optional_rect area = made.area && made.area->has_cells() ? made.area : quorin::whole_grid;
        // Settled posts need only the news; otherwise the range is computed here as well.
        if (made.settled) {
            document_.hf.announce_range(area);
        } else {
            document_.hf.update_range(area);
        }
    }
    if (parts.changes_markers) document_.markers.notify_changed();
    if (parts.changes_selection) document_.selection.update_selection();
    if (parts.changes_water) {
        document_.water.notify_changed();
        document_.mark_changed();
    }
    if (parts.changes_heightfield || parts.changes_selection) document_.update_brush_limit_mask();
    if (parts.repaint_now) document_.notify(doc_event::repaint_now);
}

// Call it from a catch block, for the report at the end rethrows the exception being handled. The
// document keeps whatever the failure left, repaired enough to become the new initial state. If
// that copy fails too, initial_is_whole_ stays false and the next append tries again.
void doc_state_manager::start_over_after_failure(changes made) {
    clear();
    initial_is_whole_ = false;
    made.area = quorin::whole_grid;
    try {
        document_.repair_selection();
        document_.hf.update_range_quietly();
        document_.selection.update_selection_quietly();
        reset(document_);
        // The listeners are told even though the step failed, as the document may have changed
        // before it did.
        announce(made);
    } catch (...) {
        // The first failure is the one to report.
    }
    // Once the inner handler has ended, the exception being handled is again the one that led
    // here, so that one is reported.
    report_journal_failure();
}

}  // namespace mesaform
