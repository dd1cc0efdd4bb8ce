#include <QMainWindow>

#include "foundation/errors/message_box.h"
#include "platform/message_dialog.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    quorin::application application(argc, argv);
    quorin::set_message_caption("Mesaform");
    quorin::set_message_presenter(quorin::show_message_dialog);

    QMainWindow window;
    window.setWindowTitle("Mesaform");
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
