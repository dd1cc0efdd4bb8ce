// The keys and buttons that are held during a pointer event, as the bits that the panes' event records carry.
#pragma once

#include <Qt>
#include <cstdint>

namespace quorin {

namespace pointer_state {
inline constexpr std::uint32_t shift = 0x01;
inline constexpr std::uint32_t control = 0x02;
inline constexpr std::uint32_t left_button = 0x08;
inline constexpr std::uint32_t right_button = 0x10;
inline constexpr std::uint32_t middle_button = 0x20;
}  // namespace pointer_state

constexpr std::uint32_t translate_mouse_flags(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons) {
    return (keys.testFlag(Qt::ShiftModifier) ? pointer_state::shift : 0) |
           (keys.testFlag(Qt::ControlModifier) ? pointer_state::control : 0) |
           (buttons.testFlag(Qt::LeftButton) ? pointer_state::left_button : 0) |
           (buttons.testFlag(Qt::RightButton) ? pointer_state::right_button : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? pointer_state::middle_button : 0);
}

}  // namespace quorin
