// Zoomed Blur: smears the ground along the rays from a centre.
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/filters/blur_parts.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "heightfield/filters/radial_blurs.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

class zoom_blur_hf_edit : public hf_edit {
public:
    zoom_blur_hf_edit() : hf_edit({"Zoomed Blur", "", "Zoom blurring"}, {.shows_progress = true}) {}

    // The numbers are fractions: 1 is 100 %.
    void set_values(const ground_point_measure& center, float low_scale, float high_scale, float quality) {
        // The centre is converted to whole pixels once, here, so perform needs no coordinate
        // system.
        center_ = center.to_pixel_position_point();
        low_scale_ = low_scale;
        high_scale_ = high_scale;
        // The blur takes a density that starts at 1 and not at 0: quality 0 gives 1, quality 0.5
        // gives 1.5 and quality 1 gives 2.
        density_ = quality + 1;
        // The fractions are turned back into percent for the reader: a low scale of 0.8 is
        // described as 80.
        description = quorin::format_text("Zoom blur, quality %d%%, from %s to %s%% at %s",
                                          quorin::round_to_int(quality * 100), described(low_scale * 100.0).c_str(),
                                          described(high_scale * 100.0).c_str(), described(center).c_str());
    }

    // Macro numbers are already fractions and go to set_values unchanged, so a scale_low of 0.8
    // equals 80 in the dialog.
    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const ground_point_measure center = get_ground_point_measure(args, "at", state);
        const float low_scale = get_number(args, "scale_low");
        const float high_scale = get_number(args, "scale_high");
        set_values(center, low_scale, high_scale, get_number(args, "quality"));
    }

    void perform(doc_state& state) override {
        zoom_blur(state.hf, center_.x, center_.y, low_scale_, high_scale_, density_, progress);
    }

private:
    quorin::int_point center_;
    float low_scale_ = 1;
    float high_scale_ = 1;
    float density_ = 1;
};

class zoom_blur_dialog : public quorin::CRuggedDialog {
public:
    explicit zoom_blur_dialog(filter_settings::zoomed_blur_values& values)
        : CRuggedDialog("Zoomed Blur", "modeling/altering/smoothing/mblur/zoom.htm") {
        form().add_note("Choose the zoom effect's scale and center.");
        // The two ranges meet at 100, so the low scale can never exceed the high one and no check
        // across the fields is needed. The least low scale is above zero. The second field stands
        // beside the first without a label and is therefore given a name.
        form()
            .add_real("&Scale:", values.low_scale_percent,
                      {.min = 0.001, .max = 100, .suffix = "to", .log_name = "m_fScaleLoPct", .log_decimals = 3})
            .beside()
            .add_real("", values.high_scale_percent,
                      {.min = 100, .max = 1000, .suffix = "%", .log_name = "m_fScaleHiPct", .log_decimals = 3})
            .named("Scale to");
        add_center_fields(form(), values.center);
        form().add_count("&Quality:", values.quality_percent, {.min = 0, .max = 100, .suffix = "%"});
    }
};

// The settings and the dialog count in percent, the edit in fractions: 80 becomes 0.8. The product
// is formed in double and narrowed to float once.
float fraction_of(double percent) {
    return static_cast<float>(percent * 0.01);
}

// A floating selection or a flat heightfield stops the command before the dialog opens. The dialog
// then writes into the preferences, and the edit is built from those same values after it has run.
void on_filter_zoom_blur(doc& document) {
    if (!document.refuse_if_floating() || !document.refuse_if_flat()) return;
    auto& values = preferences().filters.zoomed_blur;
    zoom_blur_dialog(values).run();

    auto edit = std::make_unique<zoom_blur_hf_edit>();
    edit->set_values(bound_to(document, values.center), fraction_of(values.low_scale_percent),
                     fraction_of(values.high_scale_percent), fraction_of(values.quality_percent));
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_zoom_blur_commands(quorin::command_table& table) {
    // The command id and the macro keyword are spelled differently, "filter.zoom_blur" and
    // "blur_zoomed". Each is a name looked up from outside, so changing one does not change the
    // other.
    table.add({{"filter.zoom_blur", "&Zoomed Blur...", "", "Zoomed-depth motion blur", on_filter_zoom_blur}});
    add_macro_keywords({{"blur_zoomed", maker_of<zoom_blur_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
