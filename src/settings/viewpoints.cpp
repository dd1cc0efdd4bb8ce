/*
 * Keeps camera placements and exchanges them with an archive as a fixed_frame position and three
 * axes, in items P0 to P3 and O0 to O3.
 */
#include "settings/viewpoints.h"

#include <string>

#include "scene/camera/fixed_frame.h"

namespace mesaform {
namespace {

constexpr quorin::FVector unset_position{0, 0.5f, 0};

void exchange_place(const quorin::archiver& ar, const std::string& number, quorin::object_3D& place) {
    quorin::fixed_frame frame;
    frame.set_from(place);
    std::array axes{frame.right, frame.up, frame.forward};
    const bool has_position = ar.exchange("P" + number, frame.position);
    const bool has_axes = ar.exchange("O" + number, axes);
    if (ar.storing()) return;

    // Goes through a scratch object so that an absent item leaves its half of the place, position
    // or orientation, as it was.
    quorin::object_3D loaded;
    quorin::fixed_frame{frame.position, axes[0], axes[1], axes[2]}.apply_to(loaded);
    if (has_position) place.position = loaded.position;
    if (has_axes) place.orientation = loaded.orientation;
}

}  // namespace

viewpoints::viewpoints() {
    for (quorin::object_3D& place : places_) place.position = unset_position;
}

// Compares the position exactly and ignores the orientation, so a camera set to precisely (0, 0.5,
// 0) also counts as unset.
bool viewpoints::is_unset(std::size_t index) const {
    const quorin::FVector& position = places_.at(index).position;
    return position == unset_position;
}

void viewpoints::transpose_orientations() {
    for (quorin::object_3D& place : places_) place.orientation.transpose();
}

void viewpoints::archive(const quorin::archiver& ar) {
    // Without a suitable P0 the load ends here, and all four places keep what they had.
    if (ar.loading() && !ar.has_item("P0", sizeof(quorin::fixed_frame::fixed_vector))) return;
    for (std::size_t i = 0; i < count; ++i) exchange_place(ar, std::to_string(i), places_[i]);
}

}  // namespace mesaform
