/*
 * Finds a parent for a new dialog, trying the modal widget first because it blocks the other
 * windows.
 */
#include "sdk/dialogs/dialog_parent.h"

#include <QApplication>
#include <QWidget>

namespace mesaform::sdk {

QWidget* dialog_parent() {
    if (QWidget* const modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

}  // namespace mesaform::sdk
