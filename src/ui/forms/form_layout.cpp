/*
 * Supplies the measures and layouts that forms are built from, with size policies deciding which
 * widgets receive spare room.
 */
#include "ui/forms/form_layout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QWidget>

namespace quorin {

int width_of_characters(const QWidget& widget, int count) {
    return widget.fontMetrics().horizontalAdvance('0') * count;
}

bool is_wide(const QWidget& widget) {
    // This tests one bit, so `Expanding` and `MinimumExpanding` both qualify, while `Preferred`
    // does not.
    return widget.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
}

bool is_tall(const QWidget& widget) {
    return widget.sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
}

QFormLayout* new_column_layout() {
    auto* layout = new QFormLayout;
    layout->setContentsMargins({});
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return layout;
}

QBoxLayout* new_line_layout() {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins({});
    layout->addStretch(0);  // takes the room that nothing else wants
    return layout;
}

void append_to_line(QBoxLayout& line, QWidget* widget) {
    // The stretch from `new_line_layout` has to stay last, so widgets go in just before it: the
    // first at index 0, the next at 1. A wide widget's factor of 1 outweighs the stretch's 0.
    line.insertWidget(line.count() - 1, widget, is_wide(*widget) ? 1 : 0);
}

}  // namespace quorin
