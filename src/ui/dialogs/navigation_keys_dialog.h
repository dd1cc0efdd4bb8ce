// "Scene Navigation Keys": a picture of the keyboard, main block and keypad, whose keys show the icons of the actions
// that move the camera. A click on a key opens a menu of the twelve actions to put on it; an action is on one key at
// most, and a key carries one action at most.
#pragma once

#include <QRect>
#include <array>
#include <cstddef>

#include "platform/input/key_codes.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

struct navigation_key_settings;
class keyboard_picture;

inline constexpr std::size_t navigation_key_count = 65;

// A key of the picture _kybd.tga: where it lies there, and the code that the bindings store for it.
struct navigation_key {
    int action = -1;  // the number of a flight_action, or -1
    QRect rect;
    key_code code = keys::none;

    bool contains(QPoint point) const { return rect.contains(point); }
};

using navigation_key_table = std::array<navigation_key, navigation_key_count>;

// The keys without actions, in the order of the picture's rows and then the keypad's.
navigation_key_table make_navigation_key_table();

// Where the picture of the keys lies in the dialog's picture of the keyboard, whose case lies at (-10, -25).
inline constexpr QPoint keyboard_diagram_corner{10, 80};

class navigation_keys_dialog : public CRuggedDialog {
public:
    // OK gives each action that a key carries that key's code; an action whose key went to another has none, and
    // one bound to a code that no key of the picture has keeps it unless it is put on a key.
    explicit navigation_keys_dialog(navigation_key_settings& bindings);

private:
    void OnInitDialog() override;

    keyboard_picture* keyboard_;
};

}  // namespace quorin
