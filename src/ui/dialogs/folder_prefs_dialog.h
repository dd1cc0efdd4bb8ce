// The dialog in which the user names the favourite folders.
#pragma once

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

struct folder_prefs;

class folder_prefs_dialog : public CRuggedDialog {
public:
    explicit folder_prefs_dialog(folder_prefs& favorites);
};

}  // namespace quorin
