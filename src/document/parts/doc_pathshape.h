// The path that a tool is laying out on the map, such as the polygon tool's. It is never saved.
#pragma once

#include "scene/paths/bezier_shape.h"

namespace mesaform {

using doc_pathshape = quorin::bezier_shape;

}  // namespace mesaform
