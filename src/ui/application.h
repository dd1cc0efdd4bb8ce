// The Qt application object of the program and of its tests.
#pragma once

#include <QApplication>

namespace quorin {

// Keeps exceptions out of the event loop, and follows whatever the user does with an idle pass.
class application : public QApplication {
public:
    application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quorin
