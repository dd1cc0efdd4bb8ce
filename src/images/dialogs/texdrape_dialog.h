// The dialog for an image map: which image it shows, and how that lies on the heightfield.
#pragma once

#include <string_view>

#include "foundation/datasets/data_format_id.h"
#include "foundation/drawing/dib.h"
#include "images/io/image_io_ref.h"

namespace quorin {

class texdrape;
struct texture_placement;

// On OK the map has its new placement, and `chosen` names the image for the caller to load: its path is empty when the
// user has detached it. Cancel changes neither.
bool edit_texdrape(texdrape& map, image_input_ref& chosen, std::string_view kind_name = "Object",
                   data_format_id default_format = data_format_id::tiff);

// The outline of the image in black, and of its repeats in grey, on a white heightfield of this size.
dib draw_placement_preview(const texture_placement& placement, int_size size);

}  // namespace quorin
