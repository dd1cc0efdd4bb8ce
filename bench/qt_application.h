// The Qt application that a benchmark of windows, panes or pictures needs, with the program's name as its one argument.
#pragma once

#include <QApplication>

namespace bench {

struct qt_application {
    int argument_count = 1;
    char program_name[6] = "bench";
    char* arguments[1] = {program_name};
    QApplication application{argument_count, arguments};
};

}  // namespace bench
