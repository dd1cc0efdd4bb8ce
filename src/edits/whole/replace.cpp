// Replace: maps the elevations of one span onto another, or one exact elevation onto another.
#include <utility>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/replace_span.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Holds the two spans as raw elevations, so the measures and their units are no longer needed when
// perform runs.
class replace_elevs_edit : public hf_edit {
public:
    replace_elevs_edit() : hf_edit({"Replace Elevations", "", "Replacing elevations"}, {.shows_progress = true}) {}

    // Shared by the command and the macro, and needed before perform. The description quotes the
    // ends in the order and units in which they were given, whereas the spans are built by
    // ordered_raw.
    void set_spans(const elev_measure& from_low, const elev_measure& from_high, const elev_measure& to_low,
                   const elev_measure& to_high) {
        description =
            quorin::format_text("Replace elevations of span (%s to %s) with (%s to %s)", from_low.text.c_str(),
                                from_high.text.c_str(), to_low.text.c_str(), to_high.text.c_str());
        from_ = ordered_raw(from_low, from_high);
        to_ = ordered_raw(to_low, to_high);
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        args.find_arg("span", true);
        // Each measure is read in a statement of its own because the reads must follow the order
        // of the macro line. As arguments of one call they could run in any order, since C++ does
        // not fix it.
        const elev_measure from_low = read_measure(args, state);
        const elev_measure from_high = read_measure(args, state);
        args.find_arg("with", true);
        const elev_measure to_low = read_measure(args, state);
        const elev_measure to_high = read_measure(args, state);
        set_spans(from_low, from_high, to_low, to_high);
    }

    void perform(doc_state& state) override { quorin::replace_span(state.hf, from_, to_, progress); }

private:
    quorin::float_range from_;
    quorin::float_range to_;
};

class replace_elevations_dialog : public quorin::CRuggedDialog {
public:
    // The fields are bound straight to the caller's values, with no copy between them.
    explicit replace_elevations_dialog(filter_settings::replace_values& values)
        : CRuggedDialog("Replace Elevations", "modeling/altering/replacing.htm") {
        const quorin::text_options box{.width = 12};
        auto& from = form().add_row("&Replace elevations in a range of");
        from.add_measure("", values.from_low, {.width = box.width, .log_name = "m_from[0]"}).named("From");
        from.add_label("to");
        from.add_measure("", values.from_high, {.width = box.width, .log_name = "m_from[1]"}).named("From to");
        auto& to = form().add_row("&with");
        to.add_measure("", values.to_low, {.width = box.width, .log_name = "m_to[0]"}).named("With");
        to.add_label("to");
        to.add_measure("", values.to_high, {.width = box.width, .log_name = "m_to[1]"}).named("With to");
    }
};

void on_filter_replace(doc& document) {
    if (!document.refuse_if_floating()) return;
    // This is a reference into the preferences, so what the dialog stores there is what it shows
    // the next time.
    filter_settings::replace_values& values = preferences().filters.replace;
    replace_elevations_dialog(values).run();

    auto edit = std::make_unique<replace_elevs_edit>();
    // The stored measures belong to no particular heightfield, so each is bound to this document
    // before it is converted. Both ends of a span may be the same, which is how one exact
    // elevation is replaced.
    edit->set_spans(bound_to(document, values.from_low), bound_to(document, values.from_high),
                    bound_to(document, values.to_low), bound_to(document, values.to_high));
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_replace_commands(quorin::command_table& table) {
    table.add(
        {{"filter.replace", "&Replace...", "", "Replace all pixels of one elevation with another", on_filter_replace}});
    // The macro has the same rule as the menu command, which turns back at a floating selection.
    add_macro_keywords({{"replace", maker_of<replace_elevs_edit>(), while_floating::refused}});
}

}  // namespace mesaform
