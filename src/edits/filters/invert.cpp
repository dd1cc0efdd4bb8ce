// Invert: reflects the elevations about one of them, so that peaks become valleys.
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/values.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// The numbers are stored in the preferences, and are the positions in the lists below.
enum class invert_origin { lowest, midpoint, highest, specific, lowest_selected, midpoint_selected, highest_selected };

// Origins from this value (4) up need a selection. They stand in the same order as the first
// three, so subtracting 4 turns a selected origin into its whole-heightfield twin:
// midpoint_selected is 5, and 5 - 4 = 1 is midpoint.
constexpr int first_selected_origin = static_cast<int>(invert_origin::lowest_selected);

// One word for each invert_origin, in the same order, because the position of a word gives the
// value. A new origin has to be added here, in the enum and in origin_names at the same place.
constexpr char macro_words[] = "lowest midpoint highest specific lowest_selected midpoint_selected highest_selected";

// Indexed by the value of invert_origin. The first text is the dialog's list entry, the second
// completes "about ... elevation" in the edit's description.
constexpr struct {
    const char* dialog_item;
    const char* in_description;
} origin_names[] = {
    {"Lowest point", "lowest"},
    {"Midpoint", "midpoint"},
    {"Highest point", "highest"},
    {"A specific elevation", "a specific"},
    {"Lowest point of selection", "lowest selected"},
    {"Midpoint of selection", "midpoint selected"},
    {"Highest point of selection", "highest selected"},
};

constexpr int origin_count = std::ssize(origin_names);

class invert_hf_edit : public hf_edit {
public:
    invert_hf_edit() : hf_edit({"Invert Heightfield", "Invert heightfield", "Inverting"}, {.shows_progress = true}) {}

    void set_values(invert_origin where, const elev_measure& specific) {
        const int index = static_cast<int>(where);
        // The value may be a plain number cast from the preferences, so it is checked before it
        // indexes origin_names. Valid values are 0 to 6.
        if (index < 0 || index >= origin_count) throw quorin::enum_error(index);
        where_ = where;
        description = quorin::format_text("Invert heightfield about %s elevation", origin_names[index].in_description);
        // For a specific elevation typed as "500 m" the description becomes "Invert heightfield
        // about a specific elevation of 500 m". With other origins the measure is not looked at,
        // so a default one will do.
        if (where == invert_origin::specific) {
            specific_ = static_cast<float>(specific.to_raw());
            description += " of " + specific.text;
        }
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const auto where = get_enum<invert_origin>(args, "origin", macro_words);
        // The elevation is read only after the word "specific"; a macro with another origin does
        // not have to give one.
        set_values(where, where == invert_origin::specific ? read_measure(args, state) : elev_measure());
    }

    void perform(doc_state& state) override { invert(state.hf, quorin::whole_grid, origin_in(state)); }

private:
    // Finds the elevation to reflect about when the edit is performed, so it follows the ground
    // and the selection as they are then.
    float origin_in(const doc_state& state) const {
        using enum invert_origin;
        if (where_ == specific) return specific_;

        quorin::float_range range = state.hf.range();
        // Relies on the selected origins being the last in the enum. The specific origin has
        // already returned, so what is left below is a lowest, a highest or a midpoint of
        // whichever range was chosen.
        if (where_ >= lowest_selected) {
            const selected_extent selected = state.selection_extent();
            range = {selected.lowest, selected.highest};
        }
        if (where_ == lowest || where_ == lowest_selected) return range.min;
        if (where_ == highest || where_ == highest_selected) return range.max;
        // Half the span is added to the lowest elevation: a range from 100 to 300 gives 100 + 200
        // / 2 = 200. Adding the two ends first could overflow for very large elevations.
        return range.min + (range.max - range.min) / 2;
    }

    invert_origin where_ = invert_origin::midpoint;
    float specific_ = 0;
};

class invert_hf_dialog : public quorin::CRuggedDialog {
public:
    invert_hf_dialog(filter_settings::invert_values& values, bool has_selection)
        : CRuggedDialog("Invert <HFT>", "modeling/altering/transforms/inverting/y.htm") {
        // Without a selection the list stops after the first four entries, so the selection
        // origins cannot be picked.
        const int offered = has_selection ? origin_count : first_selected_origin;
        quorin::choices items;
        for (int i = 0; i < offered; ++i) items.emplace_back(origin_names[i].dialog_item);

        // A point of a selection that is gone becomes the same point of the whole heightfield.
        if (values.origin >= offered && values.origin < origin_count) values.origin -= first_selected_origin;

        form().add_note("This filter inverts the <HF> so that what is high becomes low, and vice versa.");
        auto& where = form().add_choice("&Elevation to invert around:", values.origin, items);
        form()
            .add_measure(" ", values.specific_origin, {.log_name = "m_emOrigin"})
            .named("Specific elevation")
            .visible_when(where.is(invert_origin::specific));
        form().log_also([&values] { return quorin::format_text("\tm_eWhere = %d\n", values.origin); });
    }
};

void on_filter_invert(doc& document) {
    if (!document.refuse_if_floating() || !document.is_valid()) return;
    // A copy, because the dialog's constructor may change the origin to suit the present
    // selection. The preferences take the values only after run has returned.
    auto values = preferences().filters.invert;
    invert_hf_dialog(values, document.selection.has_selection()).run();
    preferences().filters.invert = values;

    auto edit = std::make_unique<invert_hf_edit>();
    edit->set_values(static_cast<invert_origin>(values.origin), bound_to(document, values.specific_origin));
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_invert_commands(quorin::command_table& table) {
    table.add({{"filter.invert", "&Invert...", "",
                "Invert the heightfield vertically (make peaks into valleys and vice versa)", on_filter_invert}});
    add_macro_keywords({{"invert", maker_of<invert_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
