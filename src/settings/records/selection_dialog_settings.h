// What the user last confirmed in the selection dialogs.
#pragma once

#include <cstdint>

#include "foundation/archive/archivable.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "heightfield/masks/mask_map16.h"

namespace mesaform {

struct selection_dialog_settings : quorin::archivable {
    // Select Elevations takes what lies between these.
    elev_measure first_elevation{"0.0 px"};
    elev_measure second_elevation{"1.0 px"};

    quorin::selection_mode integrate_mode = quorin::selection_mode::replace;  // shared by all that ask for one
    ground_measure stroke_diameter{"1.0 px"};
    double opacity = 0;

    // Step and Repeat
    ground_point_measure repeat_step{ground_measure("1 px"), ground_measure("0 px")};
    std::int32_t repeat_times = 1;
    std::int32_t repeat_effect = 0;  // the index in the dialog's list

    // Select Area
    ground_point_measure area_north_west{ground_measure("0 px"), ground_measure("0 px")};
    ground_point_measure area_south_east{ground_measure("1 px"), ground_measure("1 px")};

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
