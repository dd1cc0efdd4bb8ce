#include "platform/desktop/launcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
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

bool open_with_program(std::string_view program, std::string_view arguments, std::string_view url) {
    if (url.starts_with('-')) return false;  // the program would take it for an option
    QProcess browser;
    browser.setProgram(to_qt(program));
    browser.setArguments(QProcess::splitCommand(to_qt(arguments)) << to_qt(url));
    silence(browser);
    return browser.startDetached();
}

}  // namespace quorin
