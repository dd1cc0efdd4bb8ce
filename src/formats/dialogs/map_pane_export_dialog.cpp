// Whether the map that is written to a picture shows the selection, and how.
#include "formats/output/pane_pictures.h"
#include "ui/controls/color_button.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Binds a check box, two radio buttons and a color field to the caller's masked_map_settings by
// reference, so the settings have to outlive the dialog, which run_map_pane_export_dialog builds
// as a temporary.
class map_pane_export_dialog : public quorin::CRuggedDialog {
public:
    explicit map_pane_export_dialog(masked_map_settings& settings)
        : CRuggedDialog("Export Masked Map Image", "working/exporting/masked_map.htm") {
        set_log_name("map_pane_export_dialog");
        form().add_note(
            "There is a selection mask present. Indicate if the exported map image should be masked, and if so, how.");
        auto& include = form().add_check("&Include mask", settings.include_mask, {.log_name = "m_bIncludeMask"});
        // The radio numbers are cast to and from map_masking unchecked, so 0 and 1 have to keep
        // matching that enum's values. The choice is enabled only while the mask is included.
        form()
            .add_radios("",
                        {[&settings] { return static_cast<int>(settings.method); },
                         [&settings](int chosen) { settings.method = static_cast<map_masking>(chosen); }},
                        {{"As &alpha channel", 0}, {"&Directly within the image as color", 1}},
                        {.log_name = "m_nMaskMethod"})
            .enabled_when(include.checked());
        add_color(form(), "Mask &color:", settings.mask_color);
    }
};

}  // namespace

bool run_map_pane_export_dialog(masked_map_settings& settings) {
    return map_pane_export_dialog(settings).confirmed();
}

}  // namespace mesaform
