// Unsharp Mask: sharpens by the difference from a blurred copy.
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "heightfield/filters/gaussian_blur.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

class unsharp_mask_hf_edit : public hf_edit {
public:
    unsharp_mask_hf_edit() : hf_edit({"Unsharp Mask", "", "Unsharp masking"}, {.shows_progress = true}) {}

    // Both routes, dialog and macro, end here, and it must run before perform, which reads only
    // the three converted numbers. The description keeps the measures as text with their units,
    // while the filter gets a radius in pixels and a threshold in raw elevation units. A scale of
    // 150 percent is stored as 1.5.
    void set_values(const ground_measure& radius, const elev_measure& threshold, int scale_percent) {
        description = quorin::format_text("Unsharp mask, radius = %s, threshold = %s, scale = %d%%",
                                          radius.text.c_str(), threshold.text.c_str(), scale_percent);
        radius_ = static_cast<float>(radius.to_pixel_distance_rounded());
        threshold_ = static_cast<float>(threshold.to_raw_span());
        scale_ = static_cast<float>(scale_percent * 0.01);
    }

    // The state is needed because the two measures may be given in units that only mean something
    // against this document's ground and elevation mapping.
    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const ground_measure radius = get_ground_measure(args, "radius", state);
        const elev_measure threshold = get_elev_measure(args, "threshold", state);
        const float scale = get_number(args, "scale", 1);
        // A macro gives the scale as a fraction, 1 when it is left out, and set_values wants whole
        // percent. The half is added for rounding, and anything finer than one percent is lost:
        // 1.5 becomes 150.
        set_values(radius, threshold, quorin::to_int(scale * 100.0 + 0.5));
    }

    void perform(doc_state& state) override { unsharp_mask(state.hf, radius_, threshold_, scale_, progress); }

private:
    float radius_ = 0;
    float threshold_ = 0;
    float scale_ = 1;
};

class unsharp_mask_hf_dialog : public quorin::CRuggedDialog {
public:
    // The fields are bound to the members of `values`, so what the user enters lands in the
    // caller's settings.
    explicit unsharp_mask_hf_dialog(filter_settings::unsharp_mask_values& values)
        : CRuggedDialog("Unsharp Mask", "modeling/altering/sharpening/unsharp_mask.htm") {
        form().add_note(
            "This filter sharpens the <HF> by adding the difference between it and a blurred version of itself.");
        form().add_measure("&Radius:", values.radius);
        form().add_measure("&Threshold:", values.threshold, {.log_name = "m_emThreshold"});
        form().add_count("&Scale:", values.scale_percent,
                         {.min = 1, .max = 400, .suffix = "%", .log_name = "m_nScalePct"});
    }
};

void on_filter_unsharp_mask(doc& document) {
    if (!document.refuse_if_floating()) return;
    // The settings are changed in place by the dialog and so are remembered. They belong to no
    // document; bound_to joins the two measures to this one, which must happen before set_values
    // can turn them into pixels and raw units.
    auto& values = preferences().filters.unsharp_mask;
    unsharp_mask_hf_dialog(values).run();

    auto edit = std::make_unique<unsharp_mask_hf_edit>();
    edit->set_values(bound_to(document, values.radius), bound_to(document, values.threshold), values.scale_percent);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_unsharp_mask_commands(quorin::command_table& table) {
    table.add({{"filter.unsharp_mask", "&Unsharp Mask...", "Shift+F4", "Sharpen using subtraction of specifiable blur",
                on_filter_unsharp_mask}});
    add_macro_keywords({{"unsharp_mask", maker_of<unsharp_mask_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
