// When the commands that work on the selection are enabled.
#pragma once

#include "document/doc.h"

namespace mesaform {

inline bool is_anything_selected(const doc& document) {
    return document.selection.has_selection();
}

inline bool is_nothing_floating(const doc& document) {
    return !document.selection.is_floating();
}

inline bool has_normal_selection(const doc& document) {
    return is_anything_selected(document) && is_nothing_floating(document);
}

inline bool has_floating_piece(const doc& document) {
    return document.has_floating_selection();
}

// Whether there is something to cut or copy. Without a selection, that is the whole heightfield.
inline bool has_selected_content(const doc& document) {
    return !doc::marker_tool_active() || document.markers.count_selected() != 0;
}

}  // namespace mesaform
