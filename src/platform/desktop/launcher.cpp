#include "platform/desktop/launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <string>

namespace quorin {

bool open_with_desktop(std::string_view url_or_path) {
    // Without the desktop's opener Qt would only print a warning and fail; the caller tells the user instead.
    if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return false;
    const QString text = QString::fromStdString(std::string(url_or_path));
    const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool open_with_program(std::string_view program, std::string_view arguments, std::string_view url) {
    if (url.starts_with('-')) return false;  // the program would take it for an option
    QStringList all_arguments = QProcess::splitCommand(QString::fromStdString(std::string(arguments)));
    all_arguments.append(QString::fromStdString(std::string(url)));
    return QProcess::startDetached(QString::fromStdString(std::string(program)), all_arguments);
}

}  // namespace quorin
