// Spins an object about the scene's origin as the pointer is dragged. A drag to the pane's edge is half a turn.
#pragma once

#include "foundation/geometry/int_rect.h"
#include "scene/camera/object_3D.h"

namespace quorin {

class pointer_controller_3D {
public:
    void set_pane_size(int_size size) { pane_size_ = size; }

    // The target must last until the spin has ended.
    void begin(object_3D& target, int_point pointer);

    // The first move decides whether the whole spin is horizontal or vertical. Outside a spin both do nothing.
    void drag(int_point pointer);
    void end(int_point pointer);

private:
    enum class axis_lock { undecided, horizontal, vertical };

    int_size pane_size_;
    object_3D* target_ = nullptr;
    object_3D saved_;  // every drag starts again from here
    int_point start_;
    axis_lock axis_lock_ = axis_lock::undecided;
};

}  // namespace quorin
