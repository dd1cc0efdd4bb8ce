// Clip: cuts off the elevations above a ceiling, below a floor, or outside a span.
#include <utility>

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

using quorin::clip_mode;

// Takes its limits through set_values, either from the dialog's handler or from read_macro_args,
// and keeps them as raw elevations. That has to happen before perform, which no longer looks at
// any measure.
class clip_hf_edit : public hf_edit {
public:
    clip_hf_edit() : hf_edit({"Clip Heightfield", "Clip heightfield", "Clipping"}, {.shows_progress = true}) {}

    // `high` counts only between two limits. A reversed span is put in order.
    void set_values(const elev_measure& low, const elev_measure& high, clip_mode type) {
        // The only limit of the two one-sided modes: for a ceiling, `low_` holds the top.
        low_ = static_cast<float>(low.to_raw());
        type_ = type;
        switch (type) {
            case clip_mode::ceiling: description = "Clip heightfield top to " + low.text; return;
            case clip_mode::floor: description = "Clip heightfield bottom to " + low.text; return;
            case clip_mode::between:
                high_ = static_cast<float>(high.to_raw());
                // Only the raw values are swapped. With 500 and 200 the clip runs from 200 to 500,
                // while the description keeps the order as entered.
                if (low_ > high_) std::swap(low_, high_);
                description = "Clip heightfield between " + low.text + " to " + high.text;
                return;
        }
        // Each case returns, so only a value outside the enum gets here.
        throw quorin::enum_error(static_cast<int>(type));
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        // One measure follows `top` or `bottom`, two follow `span`. The unused `high` is passed as
        // an empty measure, which set_values never converts in these modes.
        if (args.find_arg("top", false)) return set_values(read_measure(args, state), {}, clip_mode::ceiling);
        if (args.find_arg("bottom", false)) return set_values(read_measure(args, state), {}, clip_mode::floor);
        args.find_arg("span", true);
        // Read in a statement of its own: C++ leaves the order in which arguments are evaluated
        // open, and two reads within one call could exchange low and high.
        const elev_measure low = read_measure(args, state);
        set_values(low, read_measure(args, state), clip_mode::between);
    }

    void perform(doc_state& state) override {
        clip_elevations(state.hf, quorin::whole_grid, low_, high_, type_, progress);
    }

private:
    float low_ = 0;
    float high_ = 0;
    clip_mode type_ = clip_mode::floor;
};

// The fields work directly on `settings`, which must outlive the dialog, as the logging function
// holds a reference to it too.
class hf_clip_dialog : public quorin::CRuggedDialog {
public:
    // `span` tells where the heightfield's elevations lie now.
    hf_clip_dialog(hf_clip_settings& settings, const std::string& span)
        : CRuggedDialog("Clip <HFT>", "modeling/altering/flattening/clip.htm") {
        form().add_note(
            "Clipping lets you limit the elevation values to a specifc elevation span. It's useful for trimming away "
            "data that will be covered with water in your final scene, for example.");
        auto& type = form().add_choice("&Clip the", settings.type, {"top", "bottom", "bottom and top"});
        quorin::dialog_form& line = type.beside();
        line.add_measure("&to", settings.low, {.width = 14, .log_name = "m_em[0]"}).named("Low");
        // Shown only for the mode in which set_values reads the second limit.
        line.add_measure("t&o", settings.high, {.width = 14, .log_name = "m_em[1]"})
            .named("High")
            .visible_when(type.is(clip_mode::between));
        form().add_note(span);
        form().log_also(
            [&settings] { return quorin::format_text("\tm_eCliptype = %d\n", static_cast<int>(settings.type)); });
    }
};

void on_filter_clip(doc& document) {
    // Despite its name, refuse_if_floating returns true when the command may go on.
    if (!document.refuse_if_floating() || !document.is_valid()) return;
    // Bound to the document's mapping, so that the raw extremes turn into texts in the document's
    // own terms for the note.
    elev_measure lowest("", document.elevation_mapping());
    elev_measure highest("", document.elevation_mapping());
    lowest.set_from_raw(document.hf.current_min());
    highest.set_from_raw(document.hf.current_max());

    // A reference, so the dialog's choices land in the preferences and are there the next time.
    hf_clip_settings& settings = preferences().filters.clip;
    hf_clip_dialog(settings,
                   "The heightfield currently spans height values from\n" + lowest.text + " to " + highest.text + ".")
        .run();

    auto edit = std::make_unique<clip_hf_edit>();
    // The preferences' measures have to be bound to this document first, because set_values
    // converts them to raw elevations at once.
    edit->set_values(bound_to(document, settings.low), bound_to(document, settings.high), settings.type);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_clip_commands(quorin::command_table& table) {
    table.add({{"filter.clip", "&Clip...", "", "Clip lowest and/or highest points", on_filter_clip}});
    // The macro keyword is refused while a selection floats, as the command is in its handler.
    add_macro_keywords({{"clip", maker_of<clip_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
