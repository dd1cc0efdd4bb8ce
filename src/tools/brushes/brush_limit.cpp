// Affect Unbrushed Areas Only: keeps a stroke from working again where it has been. The switch is the document's.
#include "document/doc.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/text/script_args.h"
#include "tools/brushes/brush_tools.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

// Serves both the menu command, which passes the new state to the constructor, and the macro
// keyword, where read_macro_args has to set it before the edit is performed.
class set_brush_limit_mask_edit : public doc_edit {
public:
    explicit set_brush_limit_mask_edit(bool on = false) : on_(on) {}

    void read_macro_args(quorin::script_args& args, doc_state&) override { on_ = args.read_bool(); }

    void perform(doc_state& state) override {
        // The texts are chosen here and not in the constructor, because a macro's argument is not
        // yet known there.
        title = on_ ? "Affect Unbrushed Areas Only" : "Affect All Areas when Brushing";
        description = on_ ? "Affect unbrushed areas only" : "Affect all areas when brushing";
        previous_ = state.affect_unbrushed_only;  // here, because save_backing_store is not always called
        switch_limit(state, on_);
    }

    // The backing store is just the one bool that perform remembers, so restoring needs no saved
    // heixels.
    bool has_backing_store() const override { return true; }
    void restore_backing_store(doc_state& state) override { switch_limit(state, previous_); }

private:
    // Performing and restoring both come through here, so that flag and mask change together. The
    // flag is set first because the update is given nothing but the state.
    static void switch_limit(doc_state& state, bool on) {
        state.affect_unbrushed_only = on;
        state.update_brush_limit_mask();
    }

    bool on_;
    bool previous_ = false;
};

void on_affect_unbrushed_only(doc& document) {
    // Asks for the opposite of the present state, and does so through an edit so that the switch
    // can be taken back.
    document.perform_edit(std::make_unique<set_brush_limit_mask_edit>(!document.affect_unbrushed_only));
}

}  // namespace

void add_brush_limit_commands(quorin::command_table& table) {
    table.add({{"tools.affect_unbrushed_only",
                "Affect &Unbrushed Areas Only",
                "",
                "Prevent brush tools from affecting already-brushed areas while mouse is held down",
                on_affect_unbrushed_only,
                {.checked = [](doc& document) { return document.affect_unbrushed_only; }}}});
    add_macro_keywords({{"affect_unbrushed_areas_only", maker_of<set_brush_limit_mask_edit>()}});
}

}  // namespace mesaform
