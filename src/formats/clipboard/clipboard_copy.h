// What Copy puts on the clipboard: the heightfield, or the selected part of it, as a tag tree with its selection as an
// alpha mask and its georeference; the selected markers as text; and the selected elevations as tabbed text.
#pragma once

#include <string>

#include "foundation/tags/root_tag.h"
#include "platform/desktop/clipboard.h"

namespace mesaform {

class doc_state;

// "quorin_elev": the tag tree.
quorin::clipboard_format elevation_clipboard_format();
// The markers' text form.
quorin::clipboard_format marker_clipboard_format();
// The markers' text on the clipboard, up to its closing zero; empty when there is none.
std::string clipboard_marker_text();

// The tree of the heightfield, or of the selection's bounding rectangle of it. A floating selection gives its piece,
// georeferenced where it floats.
quorin::root_tag heightfield_clipboard_tree(const doc_state& state);

enum class clipboard_focus { heightfield, markers };

// The heightfield throws general_error "cannot place data on clipboard" on any failure. The markers of the Edit menu
// swallow theirs; those of a macro report them the same way, since the lines after it rely on the copy.
enum class marker_copy_failure { ignored, reported };
void copy_to_clipboard(const doc_state& state, clipboard_focus focus);
void copy_hf_to_clipboard(const doc_state& state);
void copy_markers_to_clipboard(const doc_state& state, marker_copy_failure failure = marker_copy_failure::ignored);

// The selected elevations of the selection's bounds, a tab between columns and "\r\n" between rows; unselected heixels
// leave their cell empty.
std::string selected_elevations_text(const doc_state& state);

}  // namespace mesaform
