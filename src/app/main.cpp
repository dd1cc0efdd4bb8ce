#include <QApplication>
#include <QMainWindow>
#include <clocale>

#include "foundation/errors/message_box.h"
#include "platform/message_dialog.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    quorin::set_message_caption("Mesaform");
    quorin::set_message_presenter(quorin::show_message_dialog);

    QMainWindow window;
    window.setWindowTitle("Mesaform");
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
