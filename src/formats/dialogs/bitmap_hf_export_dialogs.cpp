// The options of BMP, GIF and PNG files of elevations: those of every picture of levels.

#include "formats/builtin/bitmap_hf_formats.h"
#include "formats/dialogs/image_as_hf_export_dialog.h"

namespace quorin {

bool bitmap_hf_write_params::edit(hf_dataset* /*dataset*/) {
    return image_as_hf_export_dialog(*this, offered_depths()).confirmed();
}

}  // namespace quorin
