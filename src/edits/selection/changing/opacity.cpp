// Set Opacity: gives all selected posts one strength. The more opaque the mask, the less it lets an edit through.
#include "document/edits/sel_edit.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/selection_rules.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/script_args.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

class selection_opacity_edit : public sel_edit {
public:
    selection_opacity_edit() : sel_edit({"Set Selection Opacity"}) {}

    void set_fraction(float fraction) {
        percent_ = fraction * 100;
        description = "Change selection mask opacity to " + quorin::format_number(percent_, 3) + '%';
    }

    void read_macro_args(quorin::script_args& args, doc_state&) override {
        const float fraction = args.read_float();
        // Written as a negated test so that NaN, for which both comparisons are false, is refused
        // as well. A macro gives a fraction, so 0.5 is accepted and 50 is not.
        if (!(fraction >= 0 && fraction <= 1)) throw quorin::script_arg_rangecheck_error();
        set_fraction(fraction);
    }

    void perform(doc_state& state) override { state.selection.set_opacity(percent_); }

private:
    float percent_ = 0;
};

// Works on its own copy of the value, so the caller's changes only when it fetches opacity()
// afterwards.
class selection_opacity_dialog : public quorin::CRuggedDialog {
public:
    explicit selection_opacity_dialog(double opacity)
        : CRuggedDialog("Change Selection Mask Opacity", "selecting/changing/opacity.htm"), percent_(opacity) {
        form().add_note(
            "Enter how opaque or transparent you want the selection mask to be. All transparent and semi-transparent "
            "parts of the mask will be set to the new value.");
        form()
            .add_choice("&Set the", is_transparency_, {"opacity", "transparency"})
            .beside()
            .add_real("&to", percent_, {.min = 0, .max = 100, .suffix = "%", .log_name = "m_dOpacity"});
        form().log_also([this] { return quorin::format_text("\tm_nType = %d\n", is_transparency_); });
    }

    // percent_ holds the number as typed, in whichever sense was chosen. 30 as transparency gives
    // an opacity of 70; 30 as opacity stays 30.
    double opacity() const { return is_transparency_ ? 100 - percent_ : percent_; }

private:
    double percent_;
    bool is_transparency_ = false;
};

void on_selection_opacity(doc& document) {
    // A reference into the preferences, so the assignment after the dialog also stores the value
    // for next time. What is stored is always the opacity, which fits the dialog's opening choice:
    // after a transparency of 30 it next shows an opacity of 70.
    double& opacity = preferences().selection_dialogs.opacity;
    selection_opacity_dialog dialog(opacity);
    dialog.run();
    opacity = dialog.opacity();

    auto edit = std::make_unique<selection_opacity_edit>();
    // Divided by 100 only to enter through the same function as a macro, which multiplies it back.
    edit->set_fraction(static_cast<float>(opacity / 100));
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_selection_opacity_commands(quorin::command_table& table) {
    table.add({{"selection.opacity",
                "Set &Opacity...",
                "",
                "Change the opacity or transparency of the selection mask",
                on_selection_opacity,
                {.enabled = is_anything_selected}}});
    add_macro_keywords({{"selection_set_opacity", maker_of<selection_opacity_edit>()}});
}

}  // namespace mesaform
