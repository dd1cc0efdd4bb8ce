// The About box.
#pragma once

#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class about_dialog : public quorin::CRuggedDialog {
public:
    about_dialog();
};

}  // namespace mesaform
