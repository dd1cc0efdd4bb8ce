// The places that a view's camera has passed while it was being recorded.
#pragma once

#include <vector>

#include "scene/camera/object_3D.h"

namespace mesaform {

struct flightpath {
    std::vector<quorin::object_3D> keyframes;
    bool recording = false;

    int frame_count() const { return static_cast<int>(keyframes.size()); }
    bool recorded() const { return !keyframes.empty(); }

    // Does nothing unless it is recording.
    void record(const quorin::object_3D& eye) {
        if (recording) keyframes.emplace_back().assign(eye);
    }
};

}  // namespace mesaform
