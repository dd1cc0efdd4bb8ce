// Keeps the origin of the map's gridlines on the heightfield. `settings` is the document's record, or a dialog's copy.
#pragma once

namespace quorin {
class gridline_settings;
}

namespace mesaform {

class doc_state;

// Puts the origin on the north-west corner, and tells the listeners.
void update_gridline_origin(const doc_state& state, quorin::gridline_settings& settings);

// Does that if the origin is off the heightfield, and answers whether it was. Throws when its texts do not convert.
bool apply_gridline_settings(const doc_state& state, quorin::gridline_settings& settings);

// Offers 1, 5, 10, 25, 50 and 100 of the coordinate system's unit, and tells the listeners.
void reset_gridline_spacings(const doc_state& state, quorin::gridline_settings& settings);

}  // namespace mesaform
