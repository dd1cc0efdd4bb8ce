#include "platform/desktop/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace quorin {
namespace {

QString to_qt(std::string_view text) {
    return QString::fromStdString(std::string(text));
}

void silence(QProcess& program) {
    program.setStandardInputFile(QProcess::nullDevice());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
}

// The program's file, or empty with the reason.
std::string program_file(std::string_view program, std::string_view folder, std::string& reason) {
    std::string file(program);
    if (program.find('/') == std::string_view::npos) {
        file = QStandardPaths::findExecutable(to_qt(program)).toStdString();
        if (file.empty()) reason = std::strerror(ENOENT);
        return file;
    }
    if (!program.starts_with('/') && !folder.empty()) file = std::string(folder) + '/' + file;
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || ::access(file.c_str(), X_OK) != 0) {
        reason = std::strerror(errno);
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        reason = std::strerror(S_ISDIR(status.st_mode) ? EISDIR : EACCES);
        return {};
    }
    return file;
}

}  // namespace

bool open_with_desktop(std::string_view url_or_path, std::function<void()> on_failure) {
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty()) return false;
    const QString text = to_qt(url_or_path);
    const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
    if (!url.isValid()) return false;

    // The opener may wait for the program that it starts. Its exit status says whether it found one. It has no parent:
    // one that still runs as the program ends is left to run, where a parent would kill it and complain on stderr.
    auto* opening = new QProcess;
    silence(*opening);
    const auto failed = [opening, on_failure = std::move(on_failure)] {
        opening->deleteLater();
        if (on_failure) on_failure();
    };
    QObject::connect(opening, &QProcess::finished, opening, [opening, failed](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit) return failed();
        opening->deleteLater();
    });
    QObject::connect(opening, &QProcess::errorOccurred, opening, [failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) failed();
    });
    opening->start(opener, {QString::fromLatin1(url.toEncoded())});
    return true;
}

// Through the same opener as a file: the desktop's own service says nothing when it fails, and prints a warning.
bool open_folder_with_desktop(std::string_view folder) {
    if (folder.empty()) return false;
    return open_with_desktop(QFileInfo(to_qt(folder)).absoluteFilePath().toStdString());
}

bool open_with_program(std::string_view program, std::string_view arguments, std::string_view url) {
    if (url.starts_with('-')) return false;  // the program would take it for an option
    QProcess browser;
    browser.setProgram(to_qt(program));
    browser.setArguments(QProcess::splitCommand(to_qt(arguments)) << to_qt(url));
    silence(browser);
    return browser.startDetached();
}

bool start_program(std::string_view program, std::string_view arguments, std::string_view folder, std::string& reason) {
    if (!folder.empty()) {
        struct stat status {};
        if (::stat(std::string(folder).c_str(), &status) != 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (!S_ISDIR(status.st_mode)) {
            reason = std::strerror(ENOTDIR);
            return false;
        }
    }
    const std::string file = program_file(program, folder, reason);
    if (file.empty()) return false;
    QProcess started;
    started.setProgram(to_qt(file));
    started.setArguments(QProcess::splitCommand(to_qt(arguments)));
    if (!folder.empty()) started.setWorkingDirectory(to_qt(folder));
    silence(started);
    if (started.startDetached()) return true;
    reason = started.errorString().toStdString();
    return false;
}

}  // namespace quorin
