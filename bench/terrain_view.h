// A document of rough terrain in a view of its own, for the benchmarks of the scene pane.
#pragma once

#include <QApplication>
#include <memory>

#include "document/doc.h"
#include "views/view.h"

namespace bench {

struct terrain_view {
    explicit terrain_view(int side);

    int argument_count = 1;
    char program_name[6] = "bench";
    char* arguments[1] = {program_name};
    QApplication application{argument_count, arguments};

    mesaform::doc document;
    std::unique_ptr<mesaform::view> shown;
};

}  // namespace bench
