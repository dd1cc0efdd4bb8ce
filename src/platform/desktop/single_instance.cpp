#include "platform/desktop/single_instance.h"

#include <sys/file.h>

#include <QApplication>
#include <QEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <array>
#include <cerrno>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "platform/input/input_gate.h"

namespace quorin {
namespace {

// A message is every argument followed by the separator, and then a zero byte.
constexpr char argument_separator = 31;
constexpr qint64 longest_message = 4 << 20;
constexpr int patience_ms = 2000;

QByteArray join(const std::vector<std::string>& arguments) {
    QByteArray message;
    for (const std::string& argument : arguments) message += QByteArray::fromStdString(argument) + argument_separator;
    return message + '\0';
}

std::vector<std::string> split(const QByteArray& message) {
    std::vector<std::string> arguments;
    for (const QByteArray& part : message.split(argument_separator)) arguments.push_back(part.toStdString());
    arguments.pop_back();  // the zero byte
    return arguments;
}

void send(const QString& socket_path, const QByteArray& message) {
    // The first instance may have taken the lock a moment ago and not be listening yet.
    constexpr int pause_ms = 20;
    QLocalSocket socket;
    for (int waited = 0; waited < patience_ms; waited += pause_ms) {
        socket.connectToServer(socket_path, QIODevice::WriteOnly);
        if (socket.waitForConnected(pause_ms)) {
            socket.write(message);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(patience_ms)) continue;
            return;
        }
        socket.abort();
        QThread::msleep(pause_ms);
    }
}

// Where a window system names its display; a platform not listed has one display at most.
struct display_variable {
    const char* platform;
    const char* variable;
};
constexpr std::array display_variables{display_variable{"xcb", "DISPLAY"},
                                       display_variable{"wayland", "WAYLAND_DISPLAY"}};

// The display that this process's windows go to, as a part of a file name: an instance can only raise a window on its
// own display, so each display has one instance of its own. The screen of an X display is left out, since one instance
// serves all the screens of its display.
QString display_key() {
    const QString platform = QGuiApplication::platformName();
    for (const auto& [name, variable] : display_variables) {
        if (platform != QLatin1String(name)) continue;
        QString display = qEnvironmentVariable(variable);
        if (platform == QLatin1String("xcb")) {
            const qsizetype screen = display.lastIndexOf('.');
            if (screen > display.lastIndexOf(':')) display.truncate(screen);
        }
        // The name comes from outside and must not reach beyond the runtime folder.
        return QString::fromLatin1(QUrl::toPercentEncoding(display, ":"));
    }
    return {};
}

}  // namespace

// Tells when a modal dialog is hidden or goes.
class single_instance::close_watch : public QObject {
public:
    close_watch(QWidget* modal, std::function<void()> closed) : modal_(modal), closed_(std::move(closed)) {
        modal->installEventFilter(this);
        connect(modal, &QObject::destroyed, this, [this] { tell(); });
    }
    ~close_watch() override {
        if (modal_) modal_->removeEventFilter(this);
    }
    close_watch(const close_watch&) = delete;
    close_watch& operator=(const close_watch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == modal_ && event->type() == QEvent::Hide) tell();
        return false;
    }

private:
    void tell() {
        if (closed_) std::exchange(closed_, nullptr)();
    }

    QPointer<QWidget> modal_;
    std::function<void()> closed_;
};

single_instance::single_instance() = default;
single_instance::~single_instance() = default;

void single_instance::claim(std::string_view name, const std::vector<std::string>& arguments) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || lock_.isOpen()) return;
    const QString display = display_key();
    const QString stem =
        folder + '/' + QString::fromStdString(std::string(name)) + (display.isEmpty() ? QString() : '-' + display);

    lock_.setFileName(stem + ".lock");
    if (!lock_.open(QIODevice::ReadWrite)) return;
    if (flock(lock_.handle(), LOCK_EX | LOCK_NB) == 0) return listen(stem + ".socket");

    const bool is_taken = errno == EWOULDBLOCK;
    lock_.close();
    if (!is_taken) return;
    send(stem + ".socket", join(arguments));
    throw general_error("application already running");
}

void single_instance::set_main_window(QWidget* window) {
    main_window_ = window;
}

void single_instance::hand_arguments_to(std::function<void(const std::vector<std::string>& arguments)> receiver) {
    receiver_ = std::move(receiver);
    hand_on();
}

void single_instance::listen(const QString& socket_path) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) receive(socket);
    });
    QLocalServer::removeServer(socket_path);  // left by an instance that was killed
    server_->listen(socket_path);
}

void single_instance::receive(QLocalSocket* socket) {
    socket->setReadBufferSize(longest_message);
    QObject::connect(socket, &QLocalSocket::disconnected, server_.get(), [this, socket] {
        const QByteArray message = socket->readAll();
        socket->deleteLater();
        if (!message.endsWith('\0')) return;
        post_when_gate_open(server_.get(), [this, arguments = split(message)] { answer(arguments); });
    });
}

void single_instance::answer(const std::vector<std::string>& arguments) {
    if (auto* window = qobject_cast<QWidget*>(main_window_)) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
    if (arguments.empty()) return;
    waiting_.push_back(arguments);
    hand_on();
}

// One hand-over at a time: opening a file may itself show a message box.
void single_instance::hand_on() {
    while (receiver_ && !waiting_.empty()) {
        if (QWidget* modal = QApplication::activeModalWidget()) return wait_for_close(modal);
        close_watch_.reset();
        const std::vector<std::string> arguments = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        receiver_(arguments);
    }
}

void single_instance::wait_for_close(QWidget* modal) {
    if (close_watch_) return;
    // Looks again from the main loop once the dialog is closed, since another one may be open by then.
    close_watch_ = std::make_unique<close_watch>(modal, [this] {
        post_when_gate_open(server_.get(), [this] {
            close_watch_.reset();
            hand_on();
        });
    });
}

}  // namespace quorin
