// Where a thing stands in the scene and which way it faces. X points right, Y up and Z forward; angles are in degrees.
#pragma once

#include <string_view>

#include "foundation/geometry/matrix.h"
#include "foundation/geometry/named_vector.h"
#include "foundation/geometry/vector.h"
#include "foundation/objects/generic_object.h"
#include "foundation/objects/notifier.h"

namespace quorin {

class base_3D_object : public generic_object {
public:
    CFVector position;
    CFMatrix orientation;

    // The children are "pos" and "orientation".
    generic_object* find_child(std::string_view name) override;
};

// Nothing here notifies: whoever moves the object tells its listeners when the move is complete.
class object_3D : public base_3D_object, public notifier {
public:
    // Leaves the right axis horizontal. A target at the object's own position changes nothing.
    void look_at(const FVector& target);

    // About the forward axis; a positive angle tips the right axis down.
    void roll(double degrees);

    void level();        // takes out the roll
    void level_pitch();  // takes out the pitch, and keeps the right axis
    void level_pitch_and_roll();

    // Both are about the position and the orientation alone.
    void assign(const object_3D& other);
    bool equals(const object_3D& other) const;

private:
    void face(const DVector& direction);
    void turn_about_forward_axis(double degrees);
};

}  // namespace quorin
