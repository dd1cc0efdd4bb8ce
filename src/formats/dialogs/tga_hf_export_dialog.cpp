// The options of a Targa file of elevations.

#include "formats/builtin/tga_hf_format.h"
#include "formats/dialogs/image_as_hf_export_dialog.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

// Edits the Targa options directly in the TGA_hf_write_params it is given, adding compression and
// scanline order to the fields of image_as_hf_export_dialog, and logs their values along with
// whether the form is loading or saving.
const char* true_false(bool value) {
    return value ? "TRUE" : "FALSE";
}

class TGA_hf_export_dialog : public image_as_hf_export_dialog {
public:
    explicit TGA_hf_export_dialog(TGA_hf_write_params& params)
        : image_as_hf_export_dialog(params, {8, 15, 24}, "TGA Elevation Export Options", "&Span:") {
        form().add_check("Use &RLE compression", params.compressed);
        form().add_check("Orient scanlines &bottom-up", params.bottom_up);
        form().on_load([this] { direction_ = "Opening"; });
        form().on_save([this] { direction_ = "Closing"; });
        // The lambda reads direction_ and the parameters when it runs, not when it is registered,
        // so the text reflects whichever of the load and save hooks ran last.
        form().log_also([this, &params] {
            return format_text("TGA_hf_export_dialog::DoDataExchange(%s)\n\tcompressed = %s\n\tbottom up = %s\n",
                               direction_, true_false(params.compressed), true_false(params.bottom_up));
        });
    }

private:
    const char* direction_ = "Opening";
};

}  // namespace

bool TGA_hf_write_params::edit(hf_dataset* /*dataset*/) {
    return TGA_hf_export_dialog(*this).confirmed();
}

}  // namespace quorin
