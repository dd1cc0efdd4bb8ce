// The two directions of a raster on the ground.
#pragma once

namespace quorin {

enum class ground_axis {
    z = 0,  // north-south, along the breadth
    x = 1,  // west-east, along the width
};

}  // namespace quorin
