// Edits the credits that a document keeps.
#pragma once

#include <string_view>

#include "foundation/archive/user_file_info.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class user_file_info_dialog : public CRuggedDialog {
public:
    user_file_info_dialog(user_file_info& info, std::string_view document_name);
};

}  // namespace quorin
