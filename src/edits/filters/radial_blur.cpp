// Radial Blur: smears the ground along circles, as if it were spinning.
#include <cmath>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/filters/blur_parts.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "heightfield/filters/radial_blurs.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Smears the heightfield through an angle around a center that is given in ground measures and
// held as a grid point. The menu command edits the stored angle and center in the dialog, then
// binds the center to the document; a macro supplies both as arguments. Each route calls
// set_values, which also writes the description, before the edit is performed.
class radial_blur_hf_edit : public hf_edit {
public:
    radial_blur_hf_edit() : hf_edit({"Radial Blur", "", "Radial blurring"}, {.shows_progress = true}) {}

    void set_values(const ground_point_measure& center, float degrees) {
        // Converted as a position, unlike the offset in Slide, since the center is a place on the
        // ground and not a distance moved.
        center_ = center.to_pixel_position_point();
        degrees_ = degrees;
        // The description shows the size of the angle only, while degrees_ keeps the sign that a
        // macro may give.
        description = "Radial blur " + described(std::abs(degrees)) + "° around " + described(center);
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        // Kept in a variable so that the center is read before the angle, whatever order the
        // compiler evaluates arguments in.
        const ground_point_measure center = get_ground_point_measure(args, "at", state);
        set_values(center, get_number(args, "angle"));
    }

    void perform(doc_state& state) override { radial_blur(state.hf, center_.x, center_.y, degrees_, progress); }

private:
    quorin::int_point center_;
    float degrees_ = 0;
};

class radial_blur_dialog : public quorin::CRuggedDialog {
public:
    // Takes no document, because the form checks nothing that depends on one; the center is bound
    // after the dialog has run.
    explicit radial_blur_dialog(filter_settings::radial_blur_values& values)
        : CRuggedDialog("Radial Blur", "modeling/altering/smoothing/mblur/radial.htm") {
        form().add_note("Choose an angular distance and a rotation center.");
        form().add_real("&Angle:", values.angle, {.min = 0, .max = 360, .suffix = "degrees", .log_name = "m_fAngle"});
        add_center_fields(form(), values.center);
    }
};

void on_filter_radial_blur(doc& document) {
    if (!document.refuse_if_floating() || !document.refuse_if_flat()) return;
    // A reference, so the saved angle and center stay in the preferences for the next run.
    auto& values = preferences().filters.radial_blur;
    radial_blur_dialog(values).run();

    auto edit = std::make_unique<radial_blur_hf_edit>();
    edit->set_values(bound_to(document, values.center), values.angle);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_radial_blur_commands(quorin::command_table& table) {
    table.add({{"filter.radial_blur", "&Radial Blur...", "", "Spinning motion blur", on_filter_radial_blur}});
    add_macro_keywords({{"blur_radial", maker_of<radial_blur_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
