// Picking the significant digit positions of gridline labels.
#include <gtest/gtest.h>

#include <QTest>

#include "ui/controls/significant_digits_wnd.h"

namespace {

using quorin::significant_digits_wnd;

// Fixture around one strip that is resized to its own size hint, so that the cell rectangles used
// for aiming are those of a strip at its natural size. The drag helper sends a press and a release
// straight to the widget, with no move between them; a drag from a cell to itself is a click.
class significant_digits : public testing::Test {
protected:
    significant_digits() { strip.resize(strip.sizeHint()); }

    QPoint centre(int position) const { return strip.cell_rect(position).center(); }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&strip, Qt::LeftButton, {}, from);
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, to);
    }

    significant_digits_wnd strip;
};

TEST_F(significant_digits, starts_with_nothing_selected_and_cells_from_eleven_down_to_zero) {
    EXPECT_EQ(strip.low, 12);
    EXPECT_EQ(strip.high, 12);
    for (int p = 0; p < 12; ++p) EXPECT_FALSE(strip.is_selected(p)) << p;
    // Position 11 is leftmost, 0 rightmost, and each cell starts where the one to its left ends.
    EXPECT_EQ(strip.cell_rect(11).left(), 0);
    // QRect::right() is the last column inside the rectangle, so this equality means that
    // neighbouring cells share one pixel column.
    for (int p = 10; p >= 0; --p) EXPECT_EQ(strip.cell_rect(p).left(), strip.cell_rect(p + 1).right()) << p;
    EXPECT_EQ(strip.cell_rect(0).bottom(), strip.height() - 1);
}

TEST_F(significant_digits, a_click_selects_one_position_and_widens_its_cell) {
    // Measured before the click, because the selection changes the width. Position 6 must still
    // have this width afterwards.
    const int narrow = strip.cell_rect(7).width();
    drag(centre(7), centre(7));
    EXPECT_EQ(strip.low, 7);
    EXPECT_EQ(strip.high, 7);
    EXPECT_GT(strip.cell_rect(7).width(), narrow);
    EXPECT_EQ(strip.cell_rect(6).width(), narrow);
}

TEST_F(significant_digits, a_drag_either_way_selects_every_position_crossed) {
    for (const auto& [from, to] : {std::pair{2, 9}, std::pair{9, 2}}) {
        // Back to 12, the empty selection, so that the second drag cannot pass on what the first
        // one left behind.
        strip.low = strip.high = 12;
        drag(centre(from), centre(to));
        EXPECT_EQ(strip.low, 2) << from;
        EXPECT_EQ(strip.high, 9) << from;
    }
}

TEST_F(significant_digits, a_release_outside_the_strip_keeps_the_selection) {
    strip.low = 3;
    strip.high = 5;
    // Rows run from 0 to height() - 1, so y = height() is the first row below the strip. For a
    // point outside, hit_test gives 12, the number that also stands for an empty selection.
    drag(centre(8), {centre(8).x(), strip.height()});
    EXPECT_EQ(strip.low, 3);
    EXPECT_EQ(strip.high, 5);
    EXPECT_EQ(strip.hit_test({0, -1}), 12);
    EXPECT_EQ(strip.hit_test({strip.cell_rect(0).right() + 1, 0}), 12);
}

}  // namespace
