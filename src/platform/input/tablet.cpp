/*
 * An application-wide event filter copies each tablet event of one window into a stylus state,
 * then lets Qt turn the event into a mouse event, whose handler reads that state. Whether a stylus
 * is near is one flag for all contexts, while pressure, buttons and tilt belong to each context.
 * The search for a connected tablet is separate and leaves the filter alone.
 */
#include "platform/input/tablet.h"

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// Counted in QString characters before the conversion to UTF-8, so the stored name can take more
// bytes.
constexpr qsizetype longest_device_name = 51;

bool stylus_is_near = false;

stylus_state state_of(const QTabletEvent& event) {
    // The tilts are angles from the upright, so their tangents are the sideways offsets at height
    // 1. An xTilt of 45 with no yTilt gives (1, 1, 0), scaled to about (0.71, 0.71, 0).
    const auto slope = [](double degrees) { return static_cast<float>(std::tan(qDegreesToRadians(degrees))); };
    const FVector direction{slope(event.xTilt()), 1, -slope(event.yTilt())};
    return {.pressure = std::clamp(static_cast<float>(event.pressure()), 0.0f, 1.0f),
            .cursor_flag = event.pointerType() == QPointingDevice::PointerType::Eraser,
            .button_1 = event.buttons().testFlag(Qt::MiddleButton),
            .button_2 = event.buttons().testFlag(Qt::RightButton),
            .tilt = direction / direction.length()};
}

}  // namespace

// Starts from the defaults, so a second call keeps nothing of the first. The first stylus or
// airbrush in Qt's list wins, and `reason` is written only when there is none.
void tablet_services::load(std::string& reason) {
    *this = {};
    for (const QInputDevice* device : QInputDevice::devices()) {
        if (device->type() != QInputDevice::DeviceType::Stylus &&
            device->type() != QInputDevice::DeviceType::Airbrush) {
            continue;
        }
        available_ = true;
        device_name_ = device->name().left(longest_device_name).toStdString();
        supports_tilt_ = device->hasCapability(QInputDevice::Capability::XTilt) &&
                         device->hasCapability(QInputDevice::Capability::YTilt);
        return;
    }
    reason = "no tablet is connected";
}

// Proximity events go to the application object, and a filter there sees the window's events as well.
tablet_context::tablet_context(QWidget& window) : window_(&window) {
    window.setTabletTracking(true);
    qApp->installEventFilter(this);
}

bool tablet_context::in_proximity() {
    return stylus_is_near;
}

bool tablet_context::eventFilter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            if (receiver != window_) return false;
            stylus_is_near = true;
            stylus_ = state_of(static_cast<const QTabletEvent&>(*event));
            event->ignore();  // so that Qt makes a mouse event of it
            return true;
        case QEvent::TabletEnterProximity:
            stylus_is_near = true;
            if (on_proximity) on_proximity(true);
            return false;
        case QEvent::TabletLeaveProximity:
            stylus_is_near = false;
            // Pressure, eraser and tilt go back to describing a mouse, but the buttons keep their
            // last values.
            stylus_ = {.button_1 = stylus_.button_1, .button_2 = stylus_.button_2};
            if (on_proximity) on_proximity(false);
            return false;
        default: return false;
    }
}

}  // namespace quorin
