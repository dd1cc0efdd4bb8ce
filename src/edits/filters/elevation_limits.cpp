// Elevation Limits: the span that every post must keep to, and the narrower one of the editing tools. A heightfield
// that reaches beyond new limits is clipped or scaled into them.
#include <algorithm>
#include <optional>
#include <utility>

#include "document/doc.h"
#include "document/edits/doc_edit.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/options.h"
#include "heightfield/operations/values.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

enum class fit_kind { clip, scale };

// Every post, whatever the selection and the work area, ends inside the heightfield's limits, and only those.
void fit_into_limits(doc_state& state, fit_kind kind) {
    quorin::heightfield& hf = state.hf;
    // A named local, so that it lasts until the function returns. The mask is dropped within its
    // scope, which lets the operations below reach posts outside the selection.
    const selection_link_scope relink(state, false);
    hf.set_selection_mask(nullptr);
    const quorin::float_range limits = hf.limits();
    if (kind == fit_kind::clip) {
        clip_elevations(hf, quorin::whole_grid, limits.min, limits.max, quorin::clip_mode::between);
        return;
    }
    // Without any elevations the limits stand in for the range, and the scaling below comes out as
    // factor 1 and offset 0.
    const quorin::float_range present = hf.elevation_range_of(hf.extents()).value_or(limits);
    // An end that already fits stays where it is. Posts from 20 to 150 under limits of 0 to 100
    // are brought to 20 to 100, not stretched down to 0.
    double low = std::max(present.min, limits.min);
    double high = std::min(present.max, limits.max);
    if (low > high) std::swap(low, high);
    // Widened to double before subtracting, so the difference isn't rounded to a float.
    const double span = double{present.max} - present.min;
    // A flat heightfield has a span of 0. It keeps factor 1 instead of dividing by zero, and only
    // the offset moves it.
    const double factor = span == 0 ? 1 : (high - low) / span;
    // The offset carries the scaled minimum to `low`. For posts from -50 to 150 and limits of 0 to
    // 100 the factor is 0.5 and the offset 0 + 25, so -50 goes to 0 and 150 to 100.
    scale_and_offset(hf, quorin::whole_grid, factor, static_cast<float>(low - present.min * factor));
}

// Without a fit it is undone by putting the old limits back.
class hf_elevation_limits_edit : public doc_edit {
public:
    hf_elevation_limits_edit(const hf_elevlimits& limits, std::optional<fit_kind> fit)
        : doc_edit({}, {.changes_heightfield = true}), new_limits_(limits), fit_(fit) {}

    void save_backing_store(doc_state& state, int) override {
        // With a fit nothing is saved, as the old limits alone could not bring back the elevations
        // that it changes.
        if (!fit_) old_limits_ = state.elev_limits;
    }
    bool has_backing_store() const override { return old_limits_.has_value(); }
    void restore_backing_store(doc_state& state) override {
        // Dereferences without a check, so it may be called only when has_backing_store is true.
        state.elev_limits = *old_limits_;
        // Has to follow each change of elev_limits, here as in perform.
        state.cache_elev_limits();
    }

    void perform(doc_state& state) override {
        // The order matters: fit_into_limits takes its span from hf.limits(), so the new limits
        // must be in place and cached before the fit runs.
        state.elev_limits = new_limits_;
        state.cache_elev_limits();
        const hf_elevlimits& now = state.elev_limits;
        title = "Set Elevation Limits";
        description = quorin::format_text("Set elevation limits to %s - %s, %s - %s", now.min.text.c_str(),
                                          now.max.text.c_str(), now.emin.text.c_str(), now.emax.text.c_str());
        if (fit_) fit_into_limits(state, *fit_);
    }

private:
    hf_elevlimits new_limits_;
    std::optional<fit_kind> fit_;
    std::optional<hf_elevlimits> old_limits_;
};

// Edits the caller's limits in place and checks them on saving. Only the fields that can be blamed
// for a failed check are kept by name.
class elevation_limits_dialog : public quorin::CRuggedDialog {
public:
    // The measures must be bound to the document's elevation mapping.
    explicit elevation_limits_dialog(hf_elevlimits& limits)
        : CRuggedDialog("Elevation Limits", "coordsys/doc_cs/elev_limits.htm") {
        form().add_note(
            "These settings define how high or low the <HF>'s elevation values can be. A separate limiting span for "
            "the editing tools can also be set.");
        const quorin::text_options box{.width = 16};
        auto& max = form().add_measure("Ma&x. elevation:", limits.max, box);
        auto& emax = form().add_measure("Max. e&diting elevation:", limits.emax, box);
        auto& emin = form().add_measure("Min. edi&ting elevation:", limits.emin, box);
        form().add_measure("Mi&n. elevation:", limits.min, box);
        form().add_measure("&Volume floor:", limits.vf, box);
        form().add_check("&Relatively beneath bottom of <HF> span", limits.vfr);
        form().log_also([&limits] {
            return quorin::format_text(
                "\tm_mstrElevMax = %s\n\tm_mstrElevMin = %s\n\tm_mstrElevEditMax = %s\n\tm_mstrElevEditMin = %s\n",
                limits.max.text.c_str(), limits.min.text.c_str(), limits.emax.text.c_str(), limits.emin.text.c_str());
        });
        // A text that does not convert throws, and the dialog closes with the error.
        form().on_save([&limits, &max, &emax, &emin] {
            // All four checks compare raw elevations rather than texts, and together they keep the
            // editing span inside the outer one. The volume floor is not compared with anything.
            if (limits.max.to_raw() < limits.min.to_raw()) {
                max.fail("Minimum elevation must be below maximum elevation.");
            }
            if (limits.emax.to_raw() < limits.emin.to_raw()) {
                emax.fail("Minimum editing elevation must be below maximum editing elevation.");
            }
            if (limits.emin.to_raw() < limits.min.to_raw()) emin.fail("Minimum editing elevation is too low.");
            if (limits.emax.to_raw() > limits.max.to_raw()) emax.fail("Maximum editing elevation is too high.");
        });
    }
};

// Asks how to deal with posts beyond the new limits and leaves the answer in `clip`: true clips,
// false scales.
class clip_or_scale_dialog : public quorin::CRuggedDialog {
public:
    explicit clip_or_scale_dialog(bool& clip)
        : CRuggedDialog("Clip or Scale?", "coordsys/doc_cs/elev_limits.htm#clip_or_scale") {
        set_log_name("");
        form().add_note("The <HF> span extends beyond the elevation limits you have chosen.");
        form().add_radios("", clip, {{"&Clip the <HF> to make it fit", true}, {"&Scale it", false}}).named("Fit");
        form().on_save([&clip] {
            quorin::command_log().write_message("clip_or_scale_dialog closing:\n");
            quorin::command_log().write_message("\tClip = %d\n", clip ? 1 : 0);
        });
    }
};

void on_edit_elevation_limits(doc& document) {
    // A copy, so the document keeps its old limits until the edit is performed.
    hf_elevlimits limits = document.elev_limits;
    // Needed before the dialog opens, because its checks convert the measures to raw elevations.
    limits.bind_coordsys(document.elevation_mapping());
    elevation_limits_dialog(limits).run();

    // As the heightfield will store them.
    auto low = static_cast<float>(limits.min.to_raw());
    auto high = static_cast<float>(limits.max.to_raw());
    if (low > high) std::swap(low, high);
    std::optional<fit_kind> fit;
    const std::optional<quorin::float_range> present = document.hf.elevation_range_of();
    // An empty `present` means there is nothing to fit, so no question is asked. `fit` then stays
    // empty too, and the edit can be undone from the saved limits.
    if (present && (low > present->min || high < present->max)) {
        // Clipping is preselected in the question.
        bool clip = true;
        clip_or_scale_dialog(clip).run();
        fit = clip ? fit_kind::clip : fit_kind::scale;
    }
    // The edit copies the limits, so the local may go out of scope.
    document.perform_edit(std::make_unique<hf_elevation_limits_edit>(limits, fit));
}

}  // namespace

// The limits are changed by this command alone; no macro keyword is added with it.
void add_elevation_limits_commands(quorin::command_table& table) {
    table.add({{"edit.elevation_limits", "Ele&vation Limits...", "",
                "View and/or change the active document's current elevation limits", on_edit_elevation_limits}});
}

}  // namespace mesaform
