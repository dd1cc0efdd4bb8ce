// The pens and the brush that tools and panes draw with.
#pragma once

#include "foundation/drawing/drawing_context.h"

namespace mesaform::GDI_objects {

using quorin::hollow_brush;
using quorin::null_pen;

inline constexpr quorin::pen black_pen{quorin::packed_color::black()};
inline constexpr quorin::pen white_pen{quorin::packed_color::white()};
inline constexpr quorin::pen red_pen{{255, 0, 0}};

}  // namespace mesaform::GDI_objects
