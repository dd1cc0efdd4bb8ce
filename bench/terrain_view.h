// A document of rough terrain in a view of its own, for the benchmarks of the scene pane.
#pragma once

#include <memory>

#include "document/doc.h"
#include "qt_application.h"
#include "views/view.h"

namespace bench {

struct terrain_view {
    explicit terrain_view(int side);

    qt_application qt;

    mesaform::doc document;
    std::unique_ptr<mesaform::view> shown;
};

}  // namespace bench
