// How fast the keyboard flies the camera, and what the scene does afterwards. Each document has its own pair of these
// records, and the preferences hold those that new documents start with.
#pragma once

#include "foundation/archive/archivable.h"

namespace mesaform {

struct object_flight_properties : quorin::archivable {
    float linear_speed = 1;
    float rotational_speed = 1;
    bool automatic_speed = true;
    float inertia = 0;  // in percent

    void archive(const quorin::archiver& ar) override;
    bool operator==(const object_flight_properties&) const = default;
};

struct post_flight_prefs : quorin::archivable {
    bool draw_after = true;  // in the normal appearance, after navigating or editing
    bool wait_before_drawing = true;
    float wait_seconds = 1;

    void archive(const quorin::archiver& ar) override;
    bool operator==(const post_flight_prefs&) const = default;
};

}  // namespace mesaform
