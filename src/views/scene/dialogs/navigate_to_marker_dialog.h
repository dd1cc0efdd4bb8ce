// Asks which marker to go to, and in which of the panes.
#pragma once

#include <vector>

#include "georef/measures/ground_measure.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class hf_marker;
class hf_markerset;

struct marker_navigation {
    bool center_map = true;
    bool aim_camera = true;
    ground_measure distance{"50 px"};  // how near the camera goes
};

class navigate_to_marker_dialog : public quorin::CRuggedDialog {
public:
    // There must be a marker, and the distance must be bound to the document's coordinate system.
    navigate_to_marker_dialog(const hf_markerset& markers, marker_navigation& how);

    const hf_marker& chosen_marker() const { return *markers_.at(chosen_); }

private:
    std::vector<hf_marker*> markers_;  // as they are listed
    int chosen_ = 0;
};

}  // namespace mesaform
