// Brings a georeferenced image into a heightfield's coordinate system, so that it can be draped.
#pragma once

#include <memory>

namespace quorin {

class heightfield_coordsys;
class image_dataset;
class io_ref;
class progress_reporter;

// The closed dataset: its size, layout, palette and georeference, and no pixels. May ask the user about channels.
std::unique_ptr<image_dataset> read_image_header(const io_ref& file);

// Writes the part of the image that lies on the target's raster, at about the image's own resolution, to a new
// <name>_reprojected.tif beside it. `file` then names that; after a failure it is unchanged.
void reproject_image_file(io_ref& file, const heightfield_coordsys& target, progress_reporter* progress = nullptr);

}  // namespace quorin
