/*
 * Lets the user choose one folder in Qt's file browser. run() builds the browser anew for each
 * call, adds a line beneath it that follows the selection, and leaves the result in chosen_folder_
 * for get_folder().
 */
#include "ui/dialogs/folder_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include "foundation/files/pathspec.h"
#include "platform/screen/message_dialog.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/exception_relay.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr int status_length = 35;

// A path of 50 characters shows as its first 35 and three dots; one of exactly 35 stays whole.
QString abbreviated(const QString& path) {
    return path.size() > status_length ? path.left(status_length) + "..." : path;
}

}  // namespace

bool folder_dialog::run() {
    // After a cancel get_folder() thus gives the initial folder, not the choice of an earlier run.
    chosen_folder_ = initial_folder_;

    QFileDialog browser(front_window(), to_qt(title_));
    browser.setFileMode(QFileDialog::Directory);
    // The status line below goes into the grid of Qt's own dialog, which a native one would not
    // have.
    browser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    const QString start = to_qt(native_path(initial_folder_));
    if (QFileInfo(start).isDir()) browser.setDirectory(start);

    auto* status = new QLabel(abbreviated(browser.directory().path()));
    status->setObjectName("Selection");
    status->setTextFormat(Qt::PlainText);
    auto* grid = static_cast<QGridLayout*>(browser.layout());
    grid->addWidget(status, grid->rowCount(), 0, 1, -1);
    const auto show_selection = [status](const QString& path) {
        if (!path.isEmpty()) status->setText(abbreviated(path));
    };
    QObject::connect(&browser, &QFileDialog::currentChanged, status, show_selection);
    QObject::connect(&browser, &QFileDialog::directoryEntered, status, show_selection);
    add_help_button(browser, "dialogs/folder.htm");

    if (exec_relaying(browser) != QDialog::Accepted || browser.selectedFiles().isEmpty()) return false;
    chosen_folder_ = browser.selectedFiles().front().toStdString();
    return true;
}

}  // namespace quorin
