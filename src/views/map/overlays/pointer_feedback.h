// What follows the pointer over the map: a brush's outline, and the elevation under it.
#pragma once

#include <optional>
#include <string>

#include "foundation/drawing/pixel_rect.h"

namespace quorin {
class drawing_context;
}

namespace mesaform {

class map_pane;
class pointer_tool;

class pointer_feedback {
public:
    // Shows nothing.
    pointer_feedback() = default;

    // For the pane's pointer and style as they are now. The tool may be null, and must outlive this object.
    pointer_feedback(const map_pane& pane, pointer_tool* tool);

    // All that `draw` may touch.
    quorin::pixel_rect area() const;
    void draw(quorin::drawing_context& dc) const;

private:
    void draw_outline(quorin::drawing_context& dc) const;

    pointer_tool* brush_ = nullptr;  // null when no outline is shown
    quorin::pixel_rect outline_;
    std::string readout_;
    quorin::int_point readout_start_;  // on its baseline
};

}  // namespace mesaform
