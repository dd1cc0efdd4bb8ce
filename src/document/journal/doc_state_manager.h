// The undo journal of a document: the state that it once had, and every edit since.
//
// The document always equals the initial state with the edits up to the position applied. Going back means restoring
// the initial state and replaying, unless every edit on the way has a backing store. When the journals of all open
// documents together grow past their limit, the oldest edits are folded into the initial state.
//
// Neither append nor go_to throws: after a failure the user is told, and the journal starts anew from what the
// document has become.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "document/doc_state.h"
#include "document/edits/doc_edit.h"

namespace mesaform {

class doc;

class doc_state_manager {
public:
    static constexpr int initial_position = -1;

    // While the command log is on, each edit that is journaled is followed there by whether the document is valid.
    static inline bool monitor_integrity = false;

    explicit doc_state_manager(doc& document) : document_(document) {}
    ~doc_state_manager() { clear(); }

    // ---- The edits ----

    int position() const { return position_; }  // of the last edit that is applied
    int count() const { return static_cast<int>(edits_.size()); }
    bool empty() const { return edits_.empty(); }
    const doc_edit& edit_at(int index) const { return *edits_.at(index); }

    // 0 is the edit that Undo would undo, 1 the one that Redo would redo.
    const std::string& title_at(int relative_index) const { return edit_at(position_ + relative_index).title; }

    // Takes an edit that has been applied to the document, in place of those that were undone, and announces it.
    void append(std::unique_ptr<doc_edit> edit);

    void drop_newest();  // which must have been undone
    // The copy of the state hears `progress`. When it is cancelled, the journal has no whole state to replay from.
    void reset(const doc_state& state, quorin::progress_reporter* progress = nullptr);

    // ---- Moving ----

    bool can_undo() const { return position_ > initial_position; }
    bool can_redo() const { return position_ < count() - 1; }
    void undo(bool force = false) { go_to(position_ - 1, force); }
    void redo() { go_to(position_ + 1); }

    // With `force` it replays, even to where it is. A position that does not exist is ignored.
    void go_to(int target, bool force = false);

    // Rebuilds the document after something has left it half changed, in the parts that `touched` names. What had been
    // undone cannot be redone afterwards. False when the replay failed and the journal started again from what the
    // document had become.
    bool restore_last_good(const edit_flags& touched);

    // ---- Costs, in seconds and in bytes ----

    float replay_estimate(int target) const;
    bool all_have_backing_store(int target) const;
    float time_to(int target) const;
    float undo_time() const { return can_undo() ? time_to(position_ - 1) : 0; }
    float replay_time_for_undo() const { return can_undo() ? replay_estimate(position_ - 1) : 0; }

    std::size_t initial_memory() const { return initial_.memory_used(); }
    std::size_t journal_memory() const;

    // Appends the report of the properties window.
    void describe(std::string& text) const;

private:
    struct changes;

    void clear();
    void drop_undone_edits();
    bool is_over_memory_limit() const;
    void fold_while_over_limit();
    float time_of(int first, int last) const;

    bool travel(int target, bool force, changes made);  // false after a failure
    void move_document(int target, bool force, changes& made);
    void replay(int first, int last, quorin::progress_reporter* progress, changes& made);
    void restore_backing_stores(int target);
    void announce(const changes& made);
    void start_over_after_failure(changes made);  // from a catch block

    doc& document_;
    std::deque<std::unique_ptr<doc_edit>> edits_;  // oldest first
    // In step with edits_: the heightfield's slabs once each edit was applied, which Undo by backing stores takes back
    // instead of scanning what it restored.
    std::deque<quorin::slab_ranges> slabs_after_;
    int position_ = initial_position;
    doc_state initial_;
    bool initial_is_whole_ = false;  // not after a copy that ran out of memory
};

}  // namespace mesaform
