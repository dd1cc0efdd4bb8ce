#include "ui/application.h"

#include <QProxyStyle>
#include <clocale>

#include "ui/exception_relay.h"
#include "ui/idle.h"

namespace quorin {
namespace {

// The system's style, but with plain OK and Cancel buttons that match the dialogs' own beside them.
class plain_button_style : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 0 : QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// Paint and timer events are not among these: an idle pass may cause them, and would then never come to rest.
bool calls_for_idle_pass(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::Clipboard:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close: return true;
        default: return false;
    }
}

}  // namespace

application::application(int& argc, char** argv) : QApplication(argc, argv) {
    std::setlocale(LC_NUMERIC, "C");  // Qt has just adopted the user's locale; our numbers never follow it
    setStyle(new plain_button_style);
}

bool application::notify(QObject* receiver, QEvent* event) {
    const bool wants_idle_pass = calls_for_idle_pass(event->type());
    bool handled = true;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (...) {
        relay_current_exception();
    }
    if (wants_idle_pass) request_idle_pass();
    return handled;
}

}  // namespace quorin
