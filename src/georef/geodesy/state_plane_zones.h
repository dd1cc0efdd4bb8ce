// The US State Plane zones by name, in the order in which lists show them.
#pragma once

#include <span>

namespace quorin {

struct state_plane_zone {
    int code;
    const char* name;
};

std::span<const state_plane_zone> state_plane_zones();

}  // namespace quorin
