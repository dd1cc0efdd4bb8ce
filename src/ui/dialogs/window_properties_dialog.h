// Shows a long report to be read and copied. A tab in a line leads to the second column.
#pragma once

#include <string_view>

#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class window_properties_dialog : public quorin::CRuggedDialog {
public:
    explicit window_properties_dialog(std::string_view report);
};

}  // namespace mesaform
