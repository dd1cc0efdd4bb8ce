// Lets each user run the program only once on each display. A second start on the same display brings the first to the
// front and hands it its arguments; a start on another display runs on its own there.
//
// The first instance holds a lock on a file in the user's runtime folder, named for the display, which the system frees
// however the process ends, and listens on a socket beside it that only this user can reach.
#pragma once

#include <QFile>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace quorin {

class single_instance {
public:
    single_instance();
    ~single_instance();

    // `arguments` are this process's, without the program's path. When another instance runs, sends them there and
    // throws general_error. Without a usable runtime folder the program runs unguarded.
    void claim(std::string_view name, const std::vector<std::string>& arguments = {});

    // The window that a second start restores and raises.
    void set_main_window(QWidget* window);

    // `receiver` gets the arguments of a second start that had some; it is called from the main loop, never during
    // long work, and never while a modal dialog is open: those wait until the last one has closed, so that a dialog
    // keeps working on the document it was opened for. Arguments that came before there was a receiver, from the
    // moment of the claim on, wait for it and reach it first.
    void hand_arguments_to(std::function<void(const std::vector<std::string>& arguments)> receiver);

private:
    void listen(const QString& socket_path);
    void receive(QLocalSocket* socket);
    void answer(const std::vector<std::string>& arguments);
    void hand_on();
    void wait_for_close(QWidget* modal);

    class close_watch;

    QFile lock_;
    std::unique_ptr<QLocalServer> server_;
    QPointer<QObject> main_window_;
    std::function<void(const std::vector<std::string>& arguments)> receiver_;
    std::vector<std::vector<std::string>> waiting_;
    std::unique_ptr<close_watch> close_watch_;
};

}  // namespace quorin
