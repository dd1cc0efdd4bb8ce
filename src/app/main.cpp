/*
 * Sets up the Qt application and the message and power-off hooks, then runs the program. The hooks
 * are installed before the program object exists, so they are in place for its start. ExitInstance
 * follows each start outcome that InitInstance returns, even a failed one.
 */
#include <cstdlib>

#include "app/app.h"
#include "foundation/errors/message_box.h"
#include "platform/desktop/power_off.h"
#include "platform/screen/message_dialog.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    quorin::application application(argc, argv);  // takes out the arguments that are meant for Qt
    QApplication::setDesktopFileName("mesaform");
    quorin::set_message_presenter(quorin::show_message_dialog);
    quorin::set_power_off_request(quorin::ask_system_to_power_off);

    mesaform::app program(std::vector<std::string>(argv + 1, argv + argc));
    const mesaform::app::start outcome = program.InitInstance();
    if (outcome == mesaform::app::start::running) QApplication::exec();
    program.ExitInstance();
    return outcome == mesaform::app::start::failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
