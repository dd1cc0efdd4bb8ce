// Water Level: the document's water level typed as an elevation, with the heightfield's span as a guide. It ends in
// the same edit as the water tool.
#include "document/doc.h"
#include "document/edits/sea_level_edit.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

class water_dialog : public quorin::CRuggedDialog {
public:
    // The level must be bound to the document's elevation mapping; the two others are only shown.
    water_dialog(elev_measure& level, const elev_measure& low, const elev_measure& high)
        : CRuggedDialog("Water Level", "annotate/water/dlg.htm") {
        set_icon("water");
        form().add_measure("&Water level:", level, {.width = 16, .log_name = "m_emLevel"});
        form().add_note([&low, &high] {
            return quorin::format_text("The heightfield currently spans\n%s to %s.", low.text.c_str(),
                                       high.text.c_str());
        });
        form().add_note("To see the water, make it visible in the scene's and/or map pane's render styles.");
    }
};

void on_edit_water_level(doc& document) {
    const quorin::elevation_coordsys* mapping = document.elevation_mapping();
    elev_measure level(document.water.main_elev.text, mapping);
    elev_measure low("0 px", mapping);
    elev_measure high("0 px", mapping);
    const quorin::float_range span = document.hf.range();
    low.set_from_raw(span.min);
    high.set_from_raw(span.max);
    water_dialog(level, low, high).run();

    // A text that does not convert ends the command here, and the level stays.
    const auto raw = static_cast<float>(level.to_raw());
    if (raw == document.water_level()) return;
    document.perform_edit(std::make_unique<sea_level_edit>(raw));
}

}  // namespace

void add_water_level_commands(quorin::command_table& table) {
    table.add({{"edit.water_level",
                "&Water Level...",
                "",
                "Set options for the heightfield's water level property",
                on_edit_water_level,
                {.icon = "water", .tip = "Water level"}}});
}

}  // namespace mesaform
