// The two settings of floating: what becomes of the ground left behind, and whether a piece lands relative to its base.
#include "document/doc.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// In the same order as the choices of the dialog below: the third word, sea_level, matches
// "Flatten it to the water level". A new method needs the same place in both lists.
constexpr char method_words[] =
    "none secondary_elev sea_level lowest highest selection_lowest selection_highest specific_elev";

// Undo keeps the complete former options, so it does not matter which of them the edit changed.
class set_selection_float_options_edit : public doc_edit {
public:
    explicit set_selection_float_options_edit(const hf_sel_floatoptions& options = {})
        : doc_edit({"Change Selection Floating Options", "Change selection floating options"}), new_options_(options) {}

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        new_options_.method = get_enum<float_method>(args, "flatten_style", method_words);
        // An elevation is read only after the word specific_elev; with the others, elev keeps its
        // default.
        if (new_options_.method == float_method::specific_elev) new_options_.elev = read_measure(args, state);
    }

    void perform(doc_state& state) override { give(state, new_options_); }

    void save_backing_store(doc_state& state, int) override { old_options_ = state.float_options; }
    // Empty until save_backing_store has run, which must happen before perform overwrites the
    // options. restore_backing_store relies on this being true when it dereferences the value.
    bool has_backing_store() const override { return old_options_.has_value(); }
    void restore_backing_store(doc_state& state) override { give(state, *old_options_); }

private:
    // Shared by perform and undo. Binding comes after the assignment, which would otherwise
    // replace the binding, and uses the elevation mapping the document has at that moment.
    static void give(doc_state& state, const hf_sel_floatoptions& options) {
        state.float_options = options;
        state.float_options.bind_coordsys(state.elevation_mapping());
    }

    hf_sel_floatoptions new_options_;
    std::optional<hf_sel_floatoptions> old_options_;
};

class set_relative_defloat_state_edit : public doc_edit {
public:
    // Title and description stay empty here, because read_macro_args may still change the
    // direction; perform fills them in.
    explicit set_relative_defloat_state_edit(bool relative = false)
        : doc_edit({}, {.changes_selection = true}), relative_(relative) {}

    void read_macro_args(quorin::script_args& args, doc_state&) override { relative_ = get_boolean(args, "state"); }

    void perform(doc_state& state) override {
        const std::string verb = relative_ ? "Enable" : "Disable";
        title = verb + " Relative Defloating";
        description = verb + " relative defloating";
        // Remembers the value actually replaced instead of assuming its opposite. If a macro
        // enables what is already enabled, undo leaves it enabled.
        was_relative_ = std::exchange(state.selection.relative_defloat, relative_);
    }

    // The one value needed for undo is taken by perform itself, so no saving step is required, but
    // restoring makes sense only after perform.
    bool has_backing_store() const override { return true; }
    void restore_backing_store(doc_state& state) override { state.selection.relative_defloat = was_relative_; }

private:
    bool relative_;
    bool was_relative_ = false;
};

class hfsel_float_options_dialog : public quorin::CRuggedDialog {
public:
    explicit hfsel_float_options_dialog(hf_sel_floatoptions& options)
        : CRuggedDialog("Selection Floating Options", "modeling/altering/selecting/floating.htm#diag_selfodlg") {
        const quorin::choices methods{
            "Leave it unchanged",
            "Flatten it to the Flatten tool's elevation",
            "Flatten it to the water level",
            "Flatten it to the lowest heightfield elevation",
            "Flatten it to the highest heightfield elevation",
            "Flatten it to the lowest selected elevation",
            "Flatten it to the highest selected elevation",
            "Flatten it to a specific elevation",
        };
        form().add_note("Whenever you float a normal selection, treat the originally selected area this way:");
        // The choice is written straight into options.method, and the elevation field below
        // follows it, appearing only for the last entry.
        auto& method = form().add_choice("", options.method, methods, {.log_name = "m_eMethod"}).named("Method");
        form()
            .add_measure("&Elevation:", options.elev, {.log_name = "m_emElev"})
            .visible_when(method.is(float_method::specific_elev));
    }
};

void on_floating_options(doc& document) {
    // The dialog edits a copy. The document's own options change only through the edit, which is
    // what makes the change undoable.
    hf_sel_floatoptions options = document.float_options;
    hfsel_float_options_dialog(options).run();
    document.perform_edit(std::make_unique<set_selection_float_options_edit>(options));
}

// Supplies both the check mark of the menu item and the state that the command inverts, so the two
// agree.
bool defloats_relatively(const doc& document) {
    return document.selection.relative_defloat;
}

void on_relative_defloat(doc& document) {
    document.perform_edit(std::make_unique<set_relative_defloat_state_edit>(!defloats_relatively(document)));
}

}  // namespace

void add_float_options_commands(quorin::command_table& table) {
    table.add({
        {"selection.floating_options", "Floa&ting Options...", "", "Change how selection floating works",
         on_floating_options},
        {"selection.relative_defloat",
         "&Use Relative Defloating",
         "",
         "Make defloated elevation data appear more naturally on the heightfield",
         on_relative_defloat,
         {.checked = defloats_relatively}},
    });
    // Unlike the menu command, which toggles, the second keyword is told the wanted state, so
    // running it twice gives the same result.
    add_macro_keywords({
        {"set_selection_floating_options", maker_of<set_selection_float_options_edit>()},
        {"set_selection_relative_defloating", maker_of<set_relative_defloat_state_edit>()},
    });
}

}  // namespace mesaform
