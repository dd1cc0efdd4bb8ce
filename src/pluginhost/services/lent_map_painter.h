// What get_map_dc lends a plug-in: a painter on the map pane's window image, until release_map_dc or the end of the
// plug-in's call.
#pragma once

#include <QImage>
#include <QPainter>

namespace mesaform {

class view;

struct lent_map_painter {
    QImage image;
    QPainter painter;
    view* painted = nullptr;
};

}  // namespace mesaform
