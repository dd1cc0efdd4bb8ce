// The numbers by which key bindings and navigation keys name a key. They are stored in the preferences, so none of
// them may ever change.
#pragma once

#include <cstdint>

class QKeyEvent;

namespace quorin {

// A letter or a digit is its upper-case character.
using key_code = std::uint16_t;

namespace keys {

inline constexpr key_code unknown = 0x00;
inline constexpr key_code backspace = 0x08;
inline constexpr key_code tab = 0x09;
inline constexpr key_code enter = 0x0d;
inline constexpr key_code shift = 0x10;
inline constexpr key_code control = 0x11;
inline constexpr key_code alt = 0x12;
inline constexpr key_code escape = 0x1b;
inline constexpr key_code space = 0x20;
inline constexpr key_code page_up = 0x21;
inline constexpr key_code page_down = 0x22;
inline constexpr key_code end = 0x23;
inline constexpr key_code home = 0x24;
inline constexpr key_code left = 0x25;
inline constexpr key_code up = 0x26;
inline constexpr key_code right = 0x27;
inline constexpr key_code down = 0x28;
inline constexpr key_code insert = 0x2d;
inline constexpr key_code del = 0x2e;
inline constexpr key_code keypad_0 = 0x60;  // the other nine digits follow
inline constexpr key_code keypad_multiply = 0x6a;
inline constexpr key_code keypad_add = 0x6b;
inline constexpr key_code keypad_subtract = 0x6d;
inline constexpr key_code keypad_decimal = 0x6e;
inline constexpr key_code keypad_divide = 0x6f;
inline constexpr key_code f1 = 0x70;  // and so on up to F24

// What an action without a key holds.
inline constexpr key_code none = 0xff;

// These are known by the character they carry on the user's keyboard, not by their place on it.
inline constexpr key_code keypad_enter = 0x8002;
inline constexpr key_code minus = 0x8003;
inline constexpr key_code equals = 0x8004;
inline constexpr key_code left_bracket = 0x8005;
inline constexpr key_code right_bracket = 0x8006;
inline constexpr key_code semicolon = 0x8007;
inline constexpr key_code apostrophe = 0x8008;
inline constexpr key_code comma = 0x8009;
inline constexpr key_code period = 0x800a;
inline constexpr key_code slash = 0x800b;
inline constexpr key_code grave_accent = 0x800c;
inline constexpr key_code backslash = 0x800d;

}  // namespace keys

// The code of the key that went down or up, or keys::unknown. Keypad keys have the same code with and without Num Lock.
key_code translate_key_message(const QKeyEvent& event);

}  // namespace quorin
