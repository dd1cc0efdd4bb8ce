// What a module's windows belong to: they are plain Qt windows on the program's own application object.
#pragma once

class QWidget;

namespace mesaform::sdk {

// The active modal widget, else the active window; may be null.
QWidget* dialog_parent();

}  // namespace mesaform::sdk
