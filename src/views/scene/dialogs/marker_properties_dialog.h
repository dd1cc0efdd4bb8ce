// Edits what one marker shows beside it: its one-letter ID, its label with the side that it is on, and a note.
#pragma once

#include <functional>

#include "document/parts/hf_marker.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class marker_properties_dialog : public quorin::CRuggedDialog {
public:
    // Whether the marker font can draw a character, given as a Unicode code point.
    using character_test = std::function<bool(char32_t)>;

    // The values change on OK. Without a test, every character passes.
    explicit marker_properties_dialog(marker_properties& values, character_test can_display = {});
};

// Whether the test passes every character of the text.
bool displays_all(const marker_properties_dialog::character_test& can_display, std::string_view text);

}  // namespace mesaform
