// Graphics tablets. Positions and clicks arrive as mouse events; this adds what only a stylus can tell.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "foundation/geometry/vector.h"

class QWidget;

namespace quorin {

// As it stands, it describes a mouse.
struct stylus_state {
    float pressure = 1;        // from 0 to 1
    bool cursor_flag = false;  // the eraser end is in use
    bool button_1 = false;     // the lower and the upper button on the barrel
    bool button_2 = false;
    FVector tilt{0, 1, 0};  // a unit vector along the stylus; y points away from the tablet
};

// What the start-up log says about the tablet.
class tablet_services {
public:
    // Looks for a tablet. Without one, `reason` says why.
    void load(std::string& reason);

    bool is_available() const { return available_; }
    const std::string& device_name() const { return device_name_; }
    bool supports_tilt() const { return supports_tilt_; }

private:
    bool available_ = false;
    std::string device_name_;
    bool supports_tilt_ = false;
};

// Follows the stylus over one window, so that its state is fresh when the mouse event comes. It needs no tablet to be
// there yet: one may be plugged in at any time.
class tablet_context : public QObject {
public:
    explicit tablet_context(QWidget& window);

    const stylus_state& stylus() const { return stylus_; }
    static bool in_proximity();

    // Told when a stylus comes near the tablet (true) or leaves it (false), after the state has followed.
    std::function<void(bool entering)> on_proximity;

private:
    bool eventFilter(QObject* receiver, QEvent* event) override;

    const QObject* window_;
    stylus_state stylus_;
};

}  // namespace quorin
