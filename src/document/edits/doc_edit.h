// Every change of a document is one object of this family. A typical one:
//
//     class elevate_hf_edit : public hf_edit {
//     public:
//         explicit elevate_hf_edit(float amount)
//             : hf_edit({"Elevate Heightfield", "Elevate heightfield", "Elevating"}, {.shows_progress = true}),
//               amount_(amount) {}
//
//         void perform(doc_state& state) override { state.hf.elevate(quorin::whole_grid, amount_, progress); }
//
//     private:
//         float amount_;
//     };
//
//     document.perform_edit(std::make_unique<elevate_hf_edit>(10));
//
// An edit needs no inverse: Undo replays the journal. So `perform` must give the same bits whenever it meets the same
// state, and may use nothing but that state and the edit's own members: no view, tool, preference or clipboard. The
// state need not be the document's own. Tests check all this with test::expect_exact_undo.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "foundation/progress_reporter.h"
#include "heightfield/heightfield.h"

namespace quorin {
class script_args;
}

namespace mesaform {

class doc_state;

struct action_texts {
    std::string title;          // after "Undo" and "Redo" in the Edit menu
    std::string description;    // in the Regress To list; `perform` may add the parameters
    std::string progress_text;  // in the status bar, without the dots; empty for "Processing"
};

// Something that is done to a document, whether it is journaled or not.
class action : public action_texts {
public:
    explicit action(action_texts texts = {}) : action_texts(std::move(texts)) {}
    virtual ~action() = default;
    action(const action&) = delete;
    action& operator=(const action&) = delete;

    quorin::progress_reporter* progress = nullptr;  // set only while it runs, and may be null then too
    float duration = 0;                             // in seconds; measured on commit, unless it is set before
};

// What an edit touches, and how it wants to be run. After the edit, the touched parts are brought up to date and tell
// their listeners, so `perform` does neither.
struct edit_flags {
    bool replaces_heightfield = false;  // its size or georeference; raw elevations are then re-fitted to the spacing
    bool changes_heightfield = false;   // the selection weights what the heightfield's operations write
    bool changes_selection = false;
    bool changes_markers = false;
    bool changes_water = false;
    bool resets_journal = false;  // it reads data from outside the state, so it can be neither replayed nor undone
    bool shows_progress = false;  // with the hourglass and a meter; Escape cancels
    bool repaint_now = false;     // the panes are painted at once, the first time

    edit_flags& operator|=(const edit_flags& more);
    friend edit_flags operator|(edit_flags a, const edit_flags& b) { return a |= b; }
};

class doc_edit : public action {
public:
    explicit doc_edit(action_texts texts = {}, edit_flags traits = {}) : action(std::move(texts)), flags(traits) {}

    edit_flags flags;
    bool keep = true;  // a stroke that changed nothing clears this, and its tool drops it

    virtual void perform(doc_state& state) = 0;

    // Reads the parameters from the rest of a macro line. Unless overridden, throws "illegal base method call".
    virtual void read_macro_args(quorin::script_args& args, doc_state& state);

    // Where the last `perform` may have changed elevations. A small edit that tells spares a pass over the whole grid.
    virtual quorin::optional_rect changed_area() const { return quorin::whole_grid; }

    // True when `perform` leaves the heightfield's slabs, range and normals as update_range_quietly of that area would,
    // as a filter that finds the range while it writes does. That spares the pass that would find them again.
    virtual bool settles_range() const { return false; }

    // A backing store is a shortcut for Undo, asked for before the first `perform` once replaying has become slow.
    // Restoring must give back the earlier state exactly; an edit that cannot do that within the budget saves nothing.
    virtual void save_backing_store(doc_state& /*state*/, int /*budget_kb*/) {}
    virtual bool has_backing_store() const { return false; }
    virtual void restore_backing_store(doc_state& /*state*/) {}

    // Counts against the journals' memory limit. An edit that records data adds it. It must be cheap.
    virtual std::size_t memory_used() const { return sizeof *this; }

    // Performs the edit with all that goes with it but telling the listeners: the one way in which it is ever run.
    void apply(doc_state& state, quorin::progress_reporter* reporter = nullptr);
};

// A backing store's budget.
constexpr std::size_t budget_in_bytes(int budget_kb) {
    return budget_kb > 0 ? static_cast<std::size_t>(budget_kb) * 1024 : 0;
}

}  // namespace mesaform
