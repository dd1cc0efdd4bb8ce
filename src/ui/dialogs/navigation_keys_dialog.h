// A picture of the keyboard, on whose keys the user puts the actions that move the camera.
#pragma once

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

struct navigation_key_settings;

class navigation_keys_dialog : public CRuggedDialog {
public:
    // An action whose key is given to another is left without one.
    explicit navigation_keys_dialog(navigation_key_settings& bindings);
};

}  // namespace quorin
