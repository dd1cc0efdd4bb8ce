/*
 * Runs an edit on a state, with the selection link and progress reporter in place only while it
 * performs.
 */
#include "document/edits/doc_edit.h"

#include "document/doc_state.h"
#include "foundation/errors/exceptions.h"

namespace mesaform {
namespace {

// Clears the pointer even when the edit throws, so the action never keeps a reporter past its run.
class progress_scope {
public:
    progress_scope(action& running, quorin::progress_reporter* reporter) : running_(running) {
        running.progress = reporter;
    }
    ~progress_scope() { running_.progress = nullptr; }

private:
    action& running_;
};

}  // namespace

edit_flags& edit_flags::operator|=(const edit_flags& more) {
    replaces_heightfield |= more.replaces_heightfield;
    changes_heightfield |= more.changes_heightfield;
    changes_selection |= more.changes_selection;
    changes_markers |= more.changes_markers;
    changes_water |= more.changes_water;
    resets_journal |= more.resets_journal;
    shows_progress |= more.shows_progress;
    repaint_now |= more.repaint_now;
    return *this;
}

void doc_edit::read_macro_args(quorin::script_args&, doc_state&) {
    throw quorin::text_error("illegal base method call");
}

void doc_edit::apply(doc_state& state, quorin::progress_reporter* reporter) {
    {
        const selection_link_scope link(state, flags.changes_heightfield);
        const progress_scope reporting(*this, reporter);
        perform(state);
    }
    // Runs after the scopes have closed, so the link made above no longer weights the re-fit by
    // the selection. An edit that throws does not get here.
    if (flags.replaces_heightfield) state.sync_coordsys();
}

}  // namespace mesaform
