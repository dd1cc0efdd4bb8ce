#include "platform/input/key_codes.h"

#include <QKeyEvent>
#include <algorithm>
#include <span>

namespace quorin {
namespace {

struct key_row {
    Qt::Key key;
    key_code code;
};

constexpr key_row keypad_keys[] = {
    {Qt::Key_Asterisk, keys::keypad_multiply},
    {Qt::Key_Plus, keys::keypad_add},
    {Qt::Key_Minus, keys::keypad_subtract},
    {Qt::Key_Slash, keys::keypad_divide},
    {Qt::Key_Period, keys::keypad_decimal},
    {Qt::Key_Comma, keys::keypad_decimal},
    // What the same keys send while Num Lock is off.
    {Qt::Key_Delete, keys::keypad_decimal},
    {Qt::Key_Insert, keys::keypad_0},
    {Qt::Key_End, keys::keypad_0 + 1},
    {Qt::Key_Down, keys::keypad_0 + 2},
    {Qt::Key_PageDown, keys::keypad_0 + 3},
    {Qt::Key_Left, keys::keypad_0 + 4},
    {Qt::Key_Clear, keys::keypad_0 + 5},
    {Qt::Key_Right, keys::keypad_0 + 6},
    {Qt::Key_Home, keys::keypad_0 + 7},
    {Qt::Key_Up, keys::keypad_0 + 8},
    {Qt::Key_PageUp, keys::keypad_0 + 9},
};

constexpr key_row main_keys[] = {
    {Qt::Key_Backspace, keys::backspace},
    {Qt::Key_Tab, keys::tab},
    {Qt::Key_Backtab, keys::tab},
    {Qt::Key_Return, keys::enter},
    {Qt::Key_Enter, keys::keypad_enter},
    {Qt::Key_Shift, keys::shift},
    {Qt::Key_Control, keys::control},
    {Qt::Key_Alt, keys::alt},
    {Qt::Key_Escape, keys::escape},
    {Qt::Key_Space, keys::space},
    {Qt::Key_PageUp, keys::page_up},
    {Qt::Key_PageDown, keys::page_down},
    {Qt::Key_End, keys::end},
    {Qt::Key_Home, keys::home},
    {Qt::Key_Left, keys::left},
    {Qt::Key_Up, keys::up},
    {Qt::Key_Right, keys::right},
    {Qt::Key_Down, keys::down},
    {Qt::Key_Insert, keys::insert},
    {Qt::Key_Delete, keys::del},
    {Qt::Key_Minus, keys::minus},
    {Qt::Key_Equal, keys::equals},
    {Qt::Key_BracketLeft, keys::left_bracket},
    {Qt::Key_BracketRight, keys::right_bracket},
    {Qt::Key_Semicolon, keys::semicolon},
    {Qt::Key_Apostrophe, keys::apostrophe},
    {Qt::Key_Comma, keys::comma},
    {Qt::Key_Period, keys::period},
    {Qt::Key_Slash, keys::slash},
    {Qt::Key_QuoteLeft, keys::grave_accent},
    {Qt::Key_Backslash, keys::backslash},
};

key_code look_up(std::span<const key_row> table, int key) {
    const auto row = std::ranges::find(table, key, &key_row::key);
    return row == table.end() ? keys::unknown : row->code;
}

}  // namespace

key_code translate_key_message(const QKeyEvent& event) {
    const int key = event.key();
    const bool is_digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (is_digit) return static_cast<key_code>(keys::keypad_0 + key - Qt::Key_0);
        if (const key_code code = look_up(keypad_keys, key)) return code;
    }
    if (is_digit || (key >= Qt::Key_A && key <= Qt::Key_Z)) return static_cast<key_code>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<key_code>(keys::f1 + key - Qt::Key_F1);
    return look_up(main_keys, key);
}

}  // namespace quorin
