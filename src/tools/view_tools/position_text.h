// How the settings panel shows where the camera or the light is.
#pragma once

#include <string>

#include "foundation/geometry/vector.h"
#include "foundation/text/number_text.h"

namespace mesaform {

inline std::string position_text(const std::string& what, const quorin::FVector& position) {
    std::string text = what + " position: ";
    for (const float coordinate : {position.x, position.y, position.z}) {
        text += quorin::format_number(coordinate, 0, ',') + "  ";
    }
    return text + "(scene space)";
}

}  // namespace mesaform
