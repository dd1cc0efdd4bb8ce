// A position and an orientation in 16.16 fixed point, as viewpoints and older view files store them.
#pragma once

#include <array>
#include <cstdint>

namespace quorin {

class object_3D;

struct fixed_frame {
    using fixed_vector = std::array<std::int32_t, 3>;

    fixed_vector position{};
    fixed_vector right{};
    fixed_vector up{};
    fixed_vector forward{};

    void set_from(const object_3D& object);
    void apply_to(object_3D& object) const;

    bool operator==(const fixed_frame&) const = default;
};

static_assert(sizeof(fixed_frame) == 48);

}  // namespace quorin
