// Draws a tool's preview straight on the map pane's window, until it goes out of scope.
#pragma once

#include "platform/screen/canvas.h"

namespace mesaform {

class map_pane;

// Starts with a white pen, no brush and XOR, so that drawing a figure again erases it.
class overlay_draw : public quorin::current_device_context {
public:
    explicit overlay_draw(map_pane& pane);
};

}  // namespace mesaform
