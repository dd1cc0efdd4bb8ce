// The options of a USGS DEM file: who made it, how, from which template, and the vertical resolution. The dialog of
// Canadian 50K data adds the map sheet's corner and the resampling.
#pragma once

#include <string>
#include <string_view>

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class usgsdem_write_params;

class usgsdem_export_dialog : public CRuggedDialog {
public:
    // Works on `params` directly: hand it a copy, and take that on OK.
    explicit usgsdem_export_dialog(usgsdem_write_params& params, std::string_view title = "USGS DEM Export Options",
                                   std::string help_page = "working/exporting/index.htm#usgsdem");
};

// Shows `Dialog` with a copy of the parameters, which they take on OK with their texts cut to the bytes they store.
template <class Dialog, class Params>
bool edit_working_copy(Params& params) {
    Params working = params;
    if (!Dialog(working).confirmed()) return false;
    working.limit_texts();
    params = working;
    return true;
}

}  // namespace quorin
