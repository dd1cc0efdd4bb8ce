#include "ui/status/status_text.h"

#include <QPointer>
#include <QStatusBar>

#include "ui/ui_text.h"

namespace mesaform {
namespace {

constexpr std::string_view idle_text = "Ready";

QPointer<QStatusBar> current_bar;
std::string current_text(idle_text);

void show_current_text() {
    if (!current_bar) return;
    // Tools repeat their hint on every move of the pointer. The bar is asked because menus write to it as well.
    const QString text = quorin::to_qt(current_text);
    if (current_bar->currentMessage() == text) return;
    current_bar->showMessage(text);
    current_bar->repaint();
}

}  // namespace

void set_message_bar(QStatusBar* bar) {
    current_bar = bar;
    show_current_text();
}

QStatusBar* message_bar() {
    return current_bar;
}

void set_status_text(std::string_view text) {
    current_text = text.empty() || text.starts_with('_') ? idle_text : text;
    show_current_text();
}

const std::string& status_text() {
    return current_text;
}

}  // namespace mesaform
