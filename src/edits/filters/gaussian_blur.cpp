// Gaussian Blur: a smoothing of any strength.
#include "heightfield/filters/gaussian_blur.h"
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Blurs the heightfield with a radius that is typed as a ground measure but applied in whole
// posts. The menu command runs the dialog on the stored preference, binds the result to the
// document and passes it to set_values; a macro reaches set_values through read_macro_args. Either
// way set_values has to come before perform, or the blur would run with the initial radius of 1.
class gaussian_blur_hf_edit : public hf_edit {
public:
    gaussian_blur_hf_edit() : hf_edit({"Gaussian Blur", "", "Gaussian blurring"}, {.shows_progress = true}) {}

    void set_values(const ground_measure& radius) {
        radius_ = radius.to_pixel_distance_rounded();
        // The check comes after rounding, so a small positive distance that rounds to 0 posts is
        // refused too.
        if (radius_ == 0) throw quorin::range_error();
        description = "Gaussian blur, strength = " + radius.text;
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        set_values(get_ground_measure(args, "kernel_radius", state));
    }

    void perform(doc_state& state) override { gaussian_blur(state.hf, radius_, progress); }

private:
    int radius_ = 1;
};

class gaussian_blur_dialog : public quorin::CRuggedDialog {
public:
    gaussian_blur_dialog(ground_measure& radius, const doc_state& document)
        : CRuggedDialog("Gaussian Blur", "modeling/altering/smoothing/gaussian_blur.htm") {
        form().add_note("Choose a blurring strength (kernel size).");
        auto& strength = form().add_measure("&Strength:", radius, {.log_name = "m_gmKernelRadius"});
        // The edit's own check, before anything is kept.
        form().on_save([&radius, &document, &strength] {
            // Tests the radius as set_values will see it, bound to this document and rounded, so
            // that the user gets a message on the field instead of an exception later.
            if (bound_to(document, radius).to_pixel_distance_rounded() == 0)
                strength.fail("Please enter a strength of at least one pixel.");
        });
    }
};

void on_filter_gaussian_blur(doc& document) {
    if (!document.refuse_if_floating() || !document.refuse_if_flat()) return;
    // A reference, so what the dialog saves goes straight into the preferences and is offered next
    // time.
    ground_measure& radius = preferences().filters.gaussian_blur_radius;
    // The result of run is not tested, so the lines below count on it not returning normally when
    // the user cancels.
    gaussian_blur_dialog(radius, document).run();

    auto edit = std::make_unique<gaussian_blur_hf_edit>();
    edit->set_values(bound_to(document, radius));
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_gaussian_blur_commands(quorin::command_table& table) {
    table.add({{"filter.gaussian_blur", "&Gaussian Blur...", "", "Blur using arbitrary focus loss (kernel size)",
                on_filter_gaussian_blur}});
    add_macro_keywords({{"blur_gaussian", maker_of<gaussian_blur_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
