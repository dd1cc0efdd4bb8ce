// Span: stretches and moves the selected elevations, or all of them, so that their lowest and highest become two
// given elevations.
#include <string>
#include <utility>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/values.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// The raw elevations that will be mapped, and whether they come from a selection, which affects
// the wording of the edit.
struct present_span {
    bool selected = false;
    quorin::float_range range;
};

// Used by the command for its note and flatness test and by the edit for its mapping, so both
// measure in the same way.
present_span current_span_of(const doc_state& state) {
    if (!state.selection.has_selection()) return {false, state.hf.range()};
    const selected_extent extent = state.selection_extent();
    return {true, {extent.lowest, extent.highest}};
}

// Goes through a measure with the document's elevation mapping, so a raw value reads like an
// elevation that the user would type.
std::string elevation_text(const doc_state& state, float raw) {
    elev_measure text("", state.elevation_mapping());
    text.set_from_raw(raw);
    return text.text;
}

// set_params fixes both ranges, from the dialog's measures or from a macro line's, and perform
// does nothing but map the one onto the other.
class span_hf_edit : public hf_edit {
public:
    span_hf_edit() : hf_edit({"Span Heightfield", "Span heightfield", "Spanning"}, {.shows_progress = true}) {}

    // The present span is measured now, so that a replay maps the same elevations.
    void set_params(const elev_measure& low, const elev_measure& high, const doc_state& state) {
        const present_span present = current_span_of(state);
        old_ = present.range;
        title = quorin::format_text("Span %s", present.selected ? "Selection" : "Heightfield");
        // The old ends are worked out from raw values, while the new ones are quoted as entered.
        description =
            quorin::format_text("Span %s so that %s to %s becomes %s to %s",
                                present.selected ? "selection" : "heightfield", elevation_text(state, old_.min).c_str(),
                                elevation_text(state, old_.max).c_str(), low.text.c_str(), high.text.c_str());
        // on_filter_span passes the same ordered_raw result to the limit check, so the range that
        // the user is asked about is the one applied.
        new_ = ordered_raw(low, high);
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        // Two separate statements keep the reading order, low before high. As arguments of one
        // call they could be read in either order.
        const elev_measure low = read_measure(args, state);
        const elev_measure high = read_measure(args, state);
        set_params(low, high, state);
    }

    // With 100 to 300 mapped onto 0 to 1000, an elevation of 200 lands on 500.
    void perform(doc_state& state) override { remap_range(state.hf, old_, new_, progress); }

private:
    // Raw elevations, before and after.
    quorin::float_range old_;
    quorin::float_range new_;
};

// Edits the caller's two measures in place and checks no limits. That is left to
// may_exceed_limits, once the dialog has closed.
class span_hf_dialog : public quorin::CRuggedDialog {
public:
    span_hf_dialog(elev_measure& low, elev_measure& high, const std::string& present_low,
                   const std::string& present_high)
        : CRuggedDialog("Set Elevation Span of Selected Area", "modeling/altering/transforms/sizing/spanning.htm") {
        set_icon("span");
        form().add_note(
            "This filter lets you stretch and offset the selected area vertically so that it fits within a specific "
            "elevation range.");
        form().add_note(quorin::format_text("The selected area currently spans elevations from\n%s to %s.",
                                            present_low.c_str(), present_high.c_str()));
        auto& range = form().add_row("Make the elevations range &from");
        // The row's caption and the label between the boxes read as one sentence, so the boxes
        // have no caption and get their names separately.
        range.add_measure("", low, {.width = 12, .log_name = "m_emLow"}).named("From");
        range.add_label("to");
        range.add_measure("", high, {.width = 12, .log_name = "m_emHi"}).named("To");
    }
};

// The texts of the last OK, for as long as the program runs.
struct remembered_span {
    elev_measure low;
    elev_measure high;
};

// Shared by all documents, which is why the measures are kept as typed and bound to a document
// after the dialog.
remembered_span& remembered() {
    static remembered_span texts;
    return texts;
}

constexpr char flat_notice[] =
    "The selectedheightfield area is currently flat. You can still use this function, but the selected area will "
    "only be moved to the low point and not scaled.";

// The ends count as inside, so a span that just reaches a limit raises no question.
bool inside(quorin::float_range limits, quorin::float_range span) {
    return span.min >= limits.min && span.max <= limits.max;
}

// Asks before a span that the limits will cut.
bool may_exceed_limits(const doc& document, quorin::float_range wanted) {
    const char* question = nullptr;
    // The outer limits come first, since passing them costs elevations, and at most one question
    // is asked. With limits of -1000 to 1000 and editing limits of 0 to 500, a span of 0 to 1200
    // brings the clipping question and 0 to 800 the milder one.
    if (!inside(document.hf.limits(), wanted)) {
        question =
            "The requested span is outside the current maximum elevation limits; clipping will occur.\n\n"
            "Proceed anyway?";
    } else if (!inside(document.hf.edit_limits(), wanted)) {
        question = "The requested span is outside the current elevation editing limits.\n\nProceed anyway?";
    }
    // Without a question the answer is yes at once and no box appears.
    return !question || quorin::ask_question(question, quorin::question_kind::yes_no) == quorin::answer::yes;
}

void on_filter_span(doc& document) {
    if (!document.refuse_if_floating()) return;
    const present_span present = current_span_of(document);
    // Only a notice: the command carries on to the dialog, because a flat area can still be moved.
    if (present.range.min == present.range.max) quorin::message_box(flat_notice);

    // Copies, so the remembered texts are replaced only after run() has returned.
    elev_measure low = remembered().low;
    elev_measure high = remembered().high;
    span_hf_dialog(low, high, elevation_text(document, present.range.min), elevation_text(document, present.range.max))
        .run();
    // Stored before the limits are checked, so an entry that the user then declines is offered
    // again next time.
    remembered() = {low, high};

    // Binding gives the typed texts their meaning in this document. It must precede ordered_raw,
    // which needs raw elevations.
    const elev_measure bound_low = bound_to(document, low);
    const elev_measure bound_high = bound_to(document, high);
    if (!may_exceed_limits(document, ordered_raw(bound_low, bound_high))) return;
    auto edit = std::make_unique<span_hf_edit>();
    edit->set_params(bound_low, bound_high, document);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_span_commands(quorin::command_table& table) {
    table.add({{"filter.span", "&Span...", "", "Make the heightfield span a specific range of height values",
                on_filter_span}});
    // The refusal does for macro lines what refuse_if_floating does in the menu command.
    add_macro_keywords({{"span", maker_of<span_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
