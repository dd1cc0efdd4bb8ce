/*
 * Turns a message into a modal QMessageBox and the pressed button into an answer. The kind of
 * message chooses the icon, the kind of question chooses the buttons, and front_window() finds the
 * owner. Once the box has closed, the window beneath is activated before the answer goes back.
 */
#include "platform/screen/message_dialog.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace quorin {
namespace {

QMessageBox::Icon icon_for(message_kind kind) {
    switch (kind) {
        case message_kind::information: return QMessageBox::Information;
        case message_kind::error: return QMessageBox::Critical;
        case message_kind::warning: return QMessageBox::Warning;
        case message_kind::question: return QMessageBox::Question;
        case message_kind::plain: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttons_for(question_kind kind) {
    switch (kind) {
        case question_kind::ok_cancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case question_kind::yes_no: return QMessageBox::Yes | QMessageBox::No;
        case question_kind::yes_no_cancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case question_kind::ok_only: break;
    }
    return QMessageBox::Ok;
}

}  // namespace

QWidget* front_window() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible()) return top;
    }
    return nullptr;
}

void activate_window_beneath(const QDialog& dialog) {
    // The parent may be a widget inside a window, so window() finds the top-level one to activate.
    if (QWidget* beneath = dialog.parentWidget(); beneath && beneath->isVisible()) beneath->window()->activateWindow();
}

answer show_message_dialog(const message& content) {
    QMessageBox box(icon_for(content.kind), QString::fromStdString(content.caption),
                    QString::fromStdString(content.text), buttons_for(content.buttons), front_window());
    box.setTextFormat(Qt::PlainText);  // texts quote file names and file contents, which must not pass for markup
    // Each set from buttons_for() holds either Yes or Ok, so the default button is there in every
    // case.
    box.setDefaultButton(box.button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);

    const int pressed = box.exec();
    activate_window_beneath(box);
    switch (pressed) {
        case QMessageBox::Ok:
        case QMessageBox::Yes: return answer::yes;
        case QMessageBox::No: return answer::no;
        // Qt lets Escape press a sole button, so a box with Ok alone answers yes even then.
        default: return answer::cancel;
    }
}

}  // namespace quorin
