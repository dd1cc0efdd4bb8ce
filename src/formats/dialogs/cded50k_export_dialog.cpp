// The USGS DEM options, and where the map sheet lies and how the driver resamples onto it.

#include "formats/builtin/usgsdem_format.h"
#include "formats/dialogs/usgsdem_export_dialog.h"

namespace quorin {
namespace {

constexpr std::size_t most_corner_characters = 31;
constexpr int corner_width = 10;  // characters

class cded50k_export_dialog : public usgsdem_export_dialog {
public:
    // The base constructor runs first, so whatever rows it adds to the form stand above the corner
    // and the resampling added here. The fields are bound straight to `params`, which must outlive
    // the dialog.
    explicit cded50k_export_dialog(cded50k_write_params& params)
        : usgsdem_export_dialog(params, "CDED 50K Export Options", "working/exporting/index.htm#cded") {
        set_log_name("cded50k_export_dialog");
        dialog_form& corner = form().add_row("&NW corner (lon, lat):");
        // Both boxes share one row and have empty labels, so each is given a name of its own.
        corner
            .add_text("", params.longitude,
                      {.max_length = most_corner_characters, .width = corner_width, .log_name = "longitude"})
            .named("Longitude");
        corner
            .add_text("", params.latitude,
                      {.max_length = most_corner_characters, .width = corner_width, .log_name = "latitude"})
            .named("Latitude");
        // The entries follow the order of resampling_methods and carry a name alone, so a method
        // added there is offered here too.
        choices methods;
        for (const auto& method : cded50k_write_params::resampling_methods)
            methods.emplace_back(std::string(method.name));
        form().add_choice("&Resampling:", params.resampling, methods, {.log_name = "resampling"});
    }
};

}  // namespace

bool cded50k_write_params::edit(hf_dataset* /*dataset*/) {
    return edit_working_copy<cded50k_export_dialog>(*this);
}

}  // namespace quorin
