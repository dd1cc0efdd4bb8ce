// Intensity maps, and so selection masks, as image files of any format. A colour counts by its luminance.
#pragma once

#include <memory>

#include "foundation/datasets/io_ref.h"
#include "heightfield/masks/mask_map16.h"
#include "images/io/channel_mapping.h"

namespace quorin {

class progress_reporter;

// Adding keeps the larger value, subtracting the smaller of the old one and 1 - the image's. With `keep_size` only the
// top-left part that map and image share is read; otherwise the map takes the image's size. A failure leaves what was
// read so far. The hook is asked about channels of unknown meaning.
void load(intensity_map& map, const io_ref& file, selection_mode mode, bool keep_size,
          progress_reporter* progress = nullptr, const channel_mapping_hook& hook = {});

// A new map of the image's size and depth; floats from 17 bits a pixel up.
std::unique_ptr<intensity_map> load_intensity_map(const io_ref& file, progress_reporter* progress = nullptr,
                                                  const channel_mapping_hook& hook = {});

// As a grey image, with the map's georef. A format that writes in one step takes only what make_provider does.
void save(const intensity_map& map, const io_ref& file, progress_reporter* progress = nullptr);

}  // namespace quorin
