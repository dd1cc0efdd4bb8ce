// The choice control, and text that gives way in the middle.
#include <gmock/gmock.h>

#include <QLabel>

#include "ui/controls/choice_control.h"
#include "ui/controls/window_geometry.h"

namespace {

using namespace quorin;

TEST(choice_control, finds_entries_by_data_and_by_text) {
    choice_control<int> combo;
    const choice_item items[] = {{7, "Bitmap"}, {-1, "Plain"}, {9, "bitmap"}};
    fill_combo(combo, items);
    EXPECT_EQ(combo.selected(), 7);
    // No entry has 0, so the search ends at the one with -1.
    EXPECT_EQ(combo_find_data(combo, 0), 1);

    EXPECT_TRUE(combo.select(9));
    // Selecting does not fall back like that: it fails and leaves the choice where it was.
    EXPECT_FALSE(combo.select(8));
    EXPECT_EQ(combo.currentIndex(), 2);

    // Case does not count, so the first of the two entries wins; a mere beginning such as "Bit"
    // matches neither.
    combo_select_by_text(combo, "bitmap");
    EXPECT_EQ(combo.currentIndex(), 0);
    combo_select_by_text(combo, "Bit");
    EXPECT_EQ(combo_get_selected_data(combo), -1);
}

TEST(abbreviate_text, lets_the_middle_give_way) {
    QLabel label;
    // Just enough room for three letters at each end.
    label.resize(text_width("abc...xyz", label.font()) + 3, 20);
    EXPECT_EQ(abbreviate_text("abcxyz", label), "abcxyz");
    EXPECT_EQ(abbreviate_text("abcdefghijklmnopqrstuvwxyz", label), "abc...xyz");
    label.resize(1, 20);
    // However narrow the label, the first three letters stay.
    EXPECT_EQ(abbreviate_text("abc", label), "abc");
    EXPECT_EQ(abbreviate_text("abcdef", label), "abc...");
}

}  // namespace
