// A dialog for tests to fill as they need.
#pragma once

#include "ui/dialogs/rugged_dialog.h"

namespace test {

class sample_dialog : public quorin::CRuggedDialog {
public:
    explicit sample_dialog(std::string_view title = "Sample") : CRuggedDialog(title, "preferences/folders.htm") {}
};

}  // namespace test
