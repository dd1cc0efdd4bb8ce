#include "sdk/dialogs/shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace mesaform::sdk {
namespace {

bool is_mouse_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel: return true;
        default: return false;
    }
}

// Lives until the event loop has delivered what the window system had queued, and swallows the mouse part of it.
class mouse_input_drain : public QObject {
public:
    mouse_input_drain() {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return is_mouse_input(event->type()); }
};

}  // namespace

bool shell_open(const char* parameters, QWidget*, const char* file) {
    const char* const target = file && *file ? file : parameters;
    if (!target || !*target) return false;
    const QUrl url = QUrl::fromUserInput(QString::fromUtf8(target), QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid()) return false;
    // The desktop's opener, started as the program starts it: the address is its one argument, no shell sees it, and
    // what the opener or the program it finds print does not land on the program's terminal.
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty()) return false;
    QProcess opening;
    opening.setProgram(opener);
    opening.setArguments({QString::fromLatin1(url.toEncoded())});
    opening.setStandardInputFile(QProcess::nullDevice());
    opening.setStandardOutputFile(QProcess::nullDevice());
    opening.setStandardErrorFile(QProcess::nullDevice());
    return opening.startDetached();
}

void pump_mouse_messages() {
    if (!QCoreApplication::instance()) return;
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseMove, QEvent::Wheel})
        QCoreApplication::removePostedEvents(nullptr, type);
    new mouse_input_drain;
}

}  // namespace mesaform::sdk
