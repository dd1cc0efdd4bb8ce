// Feather: surrounds an evenly selected area with a fringe that fades out.
#include "document/edits/sel_edit.h"
#include "edits/distance_fields.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/selection_rules.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "heightfield/masks/mask_map16.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Stands in for a gamma left out of a macro, and is what the dialog starts from each time, since
// only the radius is remembered.
constexpr float linear_gamma = 1;

// The defaults below are placeholders: set_params has to run before perform, called either by the
// menu command or by read_macro_args.
class feather_selection_edit : public sel_edit {
public:
    feather_selection_edit() : sel_edit({"Feather Selection", "", "Feathering selection"}, {.shows_progress = true}) {}

    void set_params(const ground_measure& radius, float gamma, std::uint16_t level) {
        // The mask is feathered by whole posts, so a positive length can still round to zero. The
        // dialog refuses that with its own message; for a macro this throw is the check.
        radius_px_ = radius.to_pixel_distance_rounded();
        if (radius_px_ <= 0) throw quorin::range_error();
        gamma_ = gamma;
        level_ = level;
        // Shows the radius as it was entered, not the rounded number of posts.
        description =
            quorin::format_text("Feather heightfield selection, radius = %s, gamma = %.2f", radius.text.c_str(), gamma);
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const ground_measure radius = get_ground_measure(args, "radius", state);
        const float gamma = get_number(args, "gamma", linear_gamma);
        // Zero answers both for no selection and for one of mixed opacity, so one test covers the
        // two. The level is fixed here and handed to feather later, so the selection must not
        // change in between.
        const std::uint16_t level = state.selection.uniform_value();
        if (level == 0) throw quorin::text_error("there is no selection, or it is not of a uniform opacity");
        set_params(radius, gamma, level);
    }

    void perform(doc_state& state) override { state.selection.feather(radius_px_, level_, gamma_, progress); }

private:
    int radius_px_ = 1;
    float gamma_ = linear_gamma;
    std::uint16_t level_ = 0;  // the value that all selected posts have
};

class feather_selection_dialog : public quorin::CRuggedDialog {
public:
    // Both values are edited through the references, so they must outlive the dialog.
    feather_selection_dialog(ground_measure& radius, double& gamma)
        : CRuggedDialog("Feather Selection Marquee", "selecting/changing/softening/feather.htm") {
        form().add_note(
            "Feathering softens the edge of the selection mask.\nThe distance of the transition from selected to "
            "non-selected increases with radius. Gamma controls how smoothly to transition.");
        auto& radius_field = form().add_measure("Feather &radius:", radius, {.width = 12});
        form().add_real("&Gamma:", gamma, {.min = 0.1, .max = 10, .suffix = "(hard < 1.0 < smooth)"});
        // A radius above the limit is also above zero, so it cannot go on to the second message.
        // With a limit of L, L + 1 posts gets the first message, 1 to L pass, and 0 or less gets
        // the second.
        form().on_save([&radius, &radius_field] {
            const int posts = posts_of(radius_field, radius);
            if (posts > quorin::mask_map16::largest_feather_radius) {
                radius_field.fail(quorin::format_text("Please enter a feather radius of at most %d pixels.",
                                                      quorin::mask_map16::largest_feather_radius));
            }
            if (posts > 0) return;
            quorin::report_error("the feather radius is too low");
            radius_field.fail();
        });
    }
};

void on_feather_selection(doc& document) {
    // Tested before the dialog opens, so nobody fills in values for a selection that cannot be
    // feathered.
    const std::uint16_t level = document.selection.uniform_value();
    if (level == 0) throw quorin::text_error("There is no selection, or it is not of a uniform opacity");

    // Only the text is kept between calls, because a measure is tied to the coordinate system of
    // one document. The same text is bound anew each time and may come to a different number of
    // posts elsewhere.
    static std::string last_radius = "4 px";
    ground_measure radius(last_radius, document.coordsys());
    double gamma = linear_gamma;
    feather_selection_dialog(radius, gamma).run();
    last_radius = radius.text;

    auto edit = std::make_unique<feather_selection_edit>();
    edit->set_params(radius, static_cast<float>(gamma), level);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_feather_selection_commands(quorin::command_table& table) {
    table.add({{"selection.feather",
                "&Feather...",
                "",
                "Blur the selection marquee's edges so that edits blend more smoothly into the document",
                on_feather_selection,
                {.enabled = has_normal_selection}}});
    add_macro_keywords({{"selection_feather", maker_of<feather_selection_edit>()}});
}

}  // namespace mesaform
