// The settings of the magic wand, which the Grow command shares. They last while the program runs.
#pragma once

#include "georef/measures/elev_measure.h"

namespace mesaform {

// In the order of the wand's list.
enum class wand_search { above, below, up_down };

struct wand_settings {
    elev_measure tolerance{"1.0 px"};  // a difference of elevations; only its text counts
    wand_search search = wand_search::up_down;

    bool searches_above() const { return search != wand_search::below; }
    bool searches_below() const { return search != wand_search::above; }
};

inline wand_settings& magic_wand_settings() {
    static wand_settings settings;
    return settings;
}

}  // namespace mesaform
