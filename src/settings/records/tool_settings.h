// Preferences of the interactive tools.
#pragma once

#include <cstdint>

#include "foundation/archive/archivable.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"

namespace mesaform {

// Whether shapes are filled is separate from the elevation to fill with, so turning the filling
// off does not lose the elevation. The stroke needs two kinds of measure: its width lies on the
// ground, its elevation is a height.
struct shape_tools_settings : quorin::archivable {
    ground_measure stroke_width{"1 px"};
    elev_measure stroke_elevation{"1 px"};
    elev_measure fill_elevation{"0 px"};
    bool fill = false;

    void archive(const quorin::archiver& ar) override;
};

// The cache size is in whole megabytes and is stored with the brush switch.
struct brush_tools_settings : quorin::archivable {
    bool continuous = false;  // a brush goes on painting while it is held still
    std::int32_t mask_cache_mb = 11;

    void archive(const quorin::archiver& ar) override;
};

struct dig_raise_tools_settings : quorin::archivable {
    bool second_button_reverses = false;

    void archive(const quorin::archiver& ar) override;
};

// The two switches are independent, and both are on until a file says otherwise.
struct zoom_tool_settings : quorin::archivable {
    bool animate = true;
    bool large_steps = true;

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
