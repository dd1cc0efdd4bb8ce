// The settings of the scanline renderer, which it takes back only on OK.
#pragma once

#include "images/io/image_io_ref.h"
#include "render/scanline/scanline_settings.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class scanline_renderer_dialog : public quorin::CRuggedDialog {
public:
    explicit scanline_renderer_dialog(scanline_render_settings& settings);

private:
    // The dialog's own, until OK.
    quorin::image_input_ref background_image_;
    rendermask bump_mask_;
    rendermask rock_mask_;
};

}  // namespace mesaform
