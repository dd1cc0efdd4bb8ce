/*
 * Binds a form to a marker's properties, and on OK warns if the marker font lacks a character of
 * the ID or label. The form and the save handler keep references to the values, so these must
 * outlive the dialog. The test is moved into the handler, which runs it through displays_all.
 */
#include "views/scene/dialogs/marker_properties_dialog.h"

#include <QString>

#include "foundation/errors/message_box.h"
#include "ui/forms/dialog_form.h"

namespace mesaform {

// Tests whole code points, so a character beyond 16 bits is asked about once and not as two
// surrogate halves. Empty text passes.
bool displays_all(const marker_properties_dialog::character_test& can_display, std::string_view text) {
    if (!can_display) return true;
    const QString characters = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const char32_t code : characters.toUcs4()) {
        if (!can_display(code)) return false;
    }
    return true;
}

marker_properties_dialog::marker_properties_dialog(marker_properties& values, character_test can_display)
    : CRuggedDialog("Marker Properties", "annotate/markers/properties.htm") {
    set_icon("marker");
    marker_captions& captions = values.captions;
    form().add_text("&ID:", values.id, {.max_length = 1, .width = 3, .log_name = "m_strID"});
    form().add_text("&Text:", captions.label, {.log_name = "m_strLabel"});
    form().add_check("&Visible", captions.show_label);
    // What is stored follows from the place in this list, so the order has to match the values of
    // the position.
    form().add_choice("&Placement:", captions.position, {"N", "S", "E", "W", "NE", "NW", "SE", "SW"},
                      {.log_name = "m_eLabelPos"});
    form().add_check("Show &elevation", captions.show_elevation);
    form().add_check("Show &slope", captions.show_slope);
    form().add_text("&Comments:", captions.note, {.lines = 4, .log_name = "m_strNote"});

    // Only a warning: the texts are kept as typed.
    form().on_save([&values, can_display = std::move(can_display)] {
        // The values are read after the form has stored them. The comments are left out, since the
        // warning is about the ID and label only.
        if (displays_all(can_display, values.id) && displays_all(can_display, values.captions.label)) return;
        quorin::message_box(
            "The marker's ID and/or label contains undisplayable characters, which will appear as boxes when "
            "displayed. Their text content, however, will remain unchanged.",
            quorin::message_kind::warning);
    });
}

}  // namespace mesaform
