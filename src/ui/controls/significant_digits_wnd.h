// A strip of the twelve digit positions 11 down to 0 of a number, on which the user picks a contiguous range by
// clicking or dragging; the picked positions are drawn larger. Gridline labels use it to say which digits count.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace quorin {

class significant_digits_wnd : public QWidget {
public:
    static constexpr int position_count = 12;
    static constexpr int none = position_count;  // a position outside the strip

    explicit significant_digits_wnd(QWidget* parent = nullptr);

    // The selected positions run from low to high; none when nothing is selected. The owner sets and reads them.
    int low = none;
    int high = none;

    bool is_selected(int position) const { return low <= position && position <= high; }

    // The cell of one position: cells run from position 11 at the left to 0 at the right.
    QRect cell_rect(int position) const;
    // The position whose cell holds the point, edges included, trying 0 to 11 in order; none when no cell does.
    int hit_test(QPoint point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int cell_width(int position) const { return is_selected(position) ? big_width : normal_width; }

    QPoint press_point;
    bool pressed = false;
    QFont normal_font;
    QFont big_font;
    int normal_width = 0;
    int big_width = 0;
};

}  // namespace quorin
