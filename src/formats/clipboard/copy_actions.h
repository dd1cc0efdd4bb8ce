// The macro words that copy to the clipboard, "copy_selected_hf" and "copy_selected_markers". They change nothing, so
// they are not journaled.
#pragma once

namespace mesaform {

void add_copy_macro_keywords();

}  // namespace mesaform
