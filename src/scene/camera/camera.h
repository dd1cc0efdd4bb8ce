// The eye of a view.
#pragma once

#include "foundation/archive/archivable.h"
#include "foundation/geometry/matrix.h"
#include "foundation/geometry/named_vector.h"
#include "foundation/geometry/vector.h"
#include "scene/camera/physical_3D_object.h"

namespace quorin {

struct double_frame {
    CDVector position;
    CDMatrix orientation;
};

struct view_vectors {
    FVector right;
    FVector up;
    FVector forward;
};

// What a camera's listeners are told. It never sends this itself: whoever moved it, and wants that seen, does.
enum class camera_event {
    moved = 0,  // the parameter is the camera
};

class camera : public physical_3D_object, public archivable {
public:
    float fov = 50;  // the field of view, in degrees

    camera();

    // The position, the orientation and the field of view; nothing of the motion or its settings.
    void assign(const camera& other);
    bool equals(const camera& other) const;
    bool operator==(const camera& other) const { return equals(other); }

    void archive(const archiver& ar) override;

    // Selects and loads the modelview matrix.
    void apply_to_OpenGL() const;

    // With the axes set at right angles in double precision.
    double_frame get_double_frame() const;

    // Unit axes at right angles, of which the right one is then scaled.
    static view_vectors get_view_vectors(CFMatrix axes, double right_factor = 1);
};

}  // namespace quorin
