#include "ui/forms/form_layout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QWidget>

namespace quorin {

int width_of_characters(const QWidget& widget, int count) {
    return widget.fontMetrics().horizontalAdvance('0') * count;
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
    // This takes the room that nothing else wants: unlike a stretch, it does not make the line ask for more.
    layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    return layout;
}

void append_to_line(QBoxLayout& line, QWidget* widget) {
    line.insertWidget(line.count() - 1, widget);
}

}  // namespace quorin
