// The arithmetic of the rectangle that the import's user drags on a dataset's overview: its handles, its drags and
// its conversion between the picture's pixels and the dataset's.
#pragma once

#include "foundation/geometry/int_rect.h"

namespace mesaform {

// Where a point lies on the rectangle, in the order in which they are tested.
enum class subarea_handle {
    top_left,
    top,
    top_right,
    left,
    inside,
    right,
    bottom_left,
    bottom,
    bottom_right,
    picture,  // elsewhere on the picture
    outside,
};

// `image` is the size of the fitted picture; points and rectangles count from its corner.
subarea_handle hit_subarea_handle(const quorin::int_rect& rect, quorin::int_point point, quorin::int_size image);

// The rectangle at the start of a drag, moved by (dx, dy) by the handle, kept the right way round and on the picture.
quorin::int_rect dragged_subarea(subarea_handle handle, const quorin::int_rect& start, quorin::int_point moved,
                                 quorin::int_size image);

// A rectangle that reaches the picture's last column or row reaches the dataset's.
quorin::int_rect image_to_dataset_rect(const quorin::int_rect& rect, quorin::int_size image, quorin::int_size dataset);
quorin::int_rect dataset_to_image_rect(const quorin::int_rect& rect, quorin::int_size image, quorin::int_size dataset);

// The size of the document that an import of the rectangle makes, at `factor` of the size.
quorin::int_size downsampled_size(const quorin::int_rect& rect, float factor);

}  // namespace mesaform
