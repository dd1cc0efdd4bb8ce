// Asks how elevations are to be written as the levels of a picture: the bits of a pixel, and the span of levels that
// the elevations are mapped onto. The bitmap formats use it as it is; Targa adds fields of its own.
//
//     bool BMP_hf_write_params::edit(hf_dataset*) { return image_as_hf_export_dialog(*this, {8, 24}).confirmed(); }
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class hf_write_params;

class image_as_hf_export_dialog : public CRuggedDialog {
public:
    // The parameters change only on OK. `depths` are the bits per pixel on offer, in any order.
    image_as_hf_export_dialog(hf_write_params& params, std::vector<int> depths,
                              std::string_view title = "Elevation Bitmap Export Options",
                              std::string_view span_label = "&Map elevations to:");

    // The offered depth that the list starts with: the preset, else the nearest one below it, else the first.
    static int shown_depth(std::span<const int> depths, int preset);
};

}  // namespace quorin
