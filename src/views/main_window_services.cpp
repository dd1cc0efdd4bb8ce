/*
 * Keeps a pointer to the installed main window and answers with a do-nothing one while there is
 * none.
 */
#include "views/main_window_services.h"

namespace mesaform {
namespace {

main_window_services* installed_window = nullptr;

}  // namespace

main_window_services& main_window() {
    static main_window_services none;
    return installed_window ? *installed_window : none;
}

void set_main_window(main_window_services* window) {
    installed_window = window;
}

}  // namespace mesaform
