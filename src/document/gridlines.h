// Keeps the origin of the map's gridlines on the heightfield. `settings` is the document's record, or a dialog's copy.
#pragma once

#include <string>

#include "georef/ground_axis.h"

namespace quorin {
class gridline_settings;
}

namespace mesaform {

class doc_state;

// Puts the origin on the north-west corner, and tells the listeners.
void update_gridline_origin(const doc_state& state, quorin::gridline_settings& settings);

// Whether an origin coordinate lies over the heightfield's posts on that axis. Throws when the text does not convert.
bool gridline_origin_is_over(const doc_state& state, const std::string& text, quorin::ground_axis axis);

// Does that if the origin is off the heightfield, and answers whether it was. Throws when its texts do not convert.
bool apply_gridline_settings(const doc_state& state, quorin::gridline_settings& settings);

// Offers 1, 5, 10, 25, 50 and 100 of the coordinate system's unit, and tells the listeners.
void reset_gridline_spacings(const doc_state& state, quorin::gridline_settings& settings);

}  // namespace mesaform
