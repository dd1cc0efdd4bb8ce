/*
 * Selects all, selects none or inverts, for either the heightfield's mask or the markers. Each
 * command asks at the moment of use whether the marker tool is active and performs the matching
 * edit. The functions that enable the commands make the same test, so both sides must change
 * together. Macros bypass this choice, because their keywords name the target.
 */
#include "edits/selection/making/select_all.h"

#include "edits/macros/macro_keywords.h"
#include "edits/selection/selection_rules.h"
#include "ui/commands/command_table.h"

namespace mesaform {

// Clears first, so that the fill starts from an empty selection whatever was there before.
void select_all_hf_edit::perform(doc_state& state) {
    state.selection.clear();
    state.selection.fill_value(hf_selection::full_value);
}

// One class serves both directions. The direction is fixed here, as the edit reads no macro
// arguments, and it also decides both texts.
select_all_markers_edit::select_all_markers_edit(bool select) : select_(select) {
    title = description = select ? "Select All Markers" : "Deselect All Markers";
}

namespace {

class invert_selection_edit : public sel_edit {
public:
    invert_selection_edit() : sel_edit({"Invert Selection", "Invert heightfield selection"}) {}

    void read_macro_args(quorin::script_args&, doc_state&) override {}
    void perform(doc_state& state) override { state.selection.invert(); }
};

// Reached only through the invert command, as no keyword below makes it.
class invert_marker_selection_edit : public marker_edit {
public:
    invert_marker_selection_edit() : marker_edit({"Invert Marker Selection", "Invert marker selection"}) {}

    void perform(doc_state& state) override {
        // Flips the markers one by one: with 2 of 5 selected, the other 3 are selected afterwards.
        for (const auto& each : state.markers) each->set_selected(!each->is_selected());
    }
};

void on_select_all(doc& document) {
    if (doc::marker_tool_active()) return document.perform_edit(std::make_unique<select_all_markers_edit>(true));
    document.perform_edit(std::make_unique<select_all_hf_edit>());
}

void on_select_none(doc& document) {
    if (doc::marker_tool_active()) return document.perform_edit(std::make_unique<select_all_markers_edit>(false));
    document.perform_edit(std::make_unique<select_none_of_hf_edit>());
}

void on_invert_selection(doc& document) {
    if (doc::marker_tool_active()) return document.perform_edit(std::make_unique<invert_marker_selection_edit>());
    document.perform_edit(std::make_unique<invert_selection_edit>());
}

bool can_select_all(const doc& document) {
    // Counts the markers that are not selected, so the command is disabled when there are no
    // markers or when all are selected already.
    return doc::marker_tool_active() ? document.markers.count_selected(false) != 0 : !has_floating_piece(document);
}

// For the ground this asks for a normal selection, so a floating piece does not enable the
// command.
bool can_select_none(const doc& document) {
    return doc::marker_tool_active() ? has_selected_content(document) : has_normal_selection(document);
}

// Needs no selected marker, only an existing one: inverting an empty selection selects everything.
bool can_invert_selection(const doc& document) {
    return doc::marker_tool_active() ? !document.markers.empty() : !has_floating_piece(document);
}

}  // namespace

void add_select_all_commands(quorin::command_table& table) {
    table.add({
        {"selection.all",
         "Select &All",
         "Ctrl+A",
         "Select all of the heightfield",
         on_select_all,
         {.enabled = can_select_all}},
        {"selection.none",
         "Select &None",
         "Ctrl+D",
         "Select none of the heightfield",
         on_select_none,
         {.enabled = can_select_none}},
        {"selection.invert",
         "&Invert",
         "Ctrl+I",
         "Make selected parts of the heightfield unselected and vice versa",
         on_invert_selection,
         {.enabled = can_invert_selection}},
    });
    // The two marker keywords make the same edit and differ in the constructor argument given to
    // maker_of.
    add_macro_keywords({
        {"select_all", maker_of<select_all_hf_edit>()},
        {"select_none", maker_of<select_none_of_hf_edit>()},
        {"selection_invert", maker_of<invert_selection_edit>()},
        {"select_all_markers", maker_of<select_all_markers_edit>(true)},
        {"select_no_markers", maker_of<select_all_markers_edit>(false)},
    });
}

}  // namespace mesaform
