// Small helpers of the dialogs: constrained drags, texts, image maps.
#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>

#include "foundation/drawing/drawing_context.h"
#include "ui/controls/window_text.h"
#include "ui/drag_constraint.h"
#include "ui/picture_drawing.h"
#include "ui/ui_text.h"

namespace {

using namespace quorin;

TEST(constrain_to_45_degrees, turns_the_drag_and_keeps_its_length) {
    const int_point start{100, -20};
    // A drag of (10, 8) is about 12.8 long, which along a diagonal is 9 each way, hence (9, 9);
    // (10, 3) lies nearer the axis and becomes its rounded length of 10 along it.
    const std::pair<int_point, int_point> cases[] = {
        {{10, 3}, {10, 0}}, {{10, 8}, {9, 9}},   {{-5, 0}, {-5, 0}}, {{0, -7}, {0, -7}},
        {{3, 10}, {0, 10}}, {{-8, 10}, {-9, 9}}, {{0, 0}, {0, 0}},
    };
    for (const auto& [drag, turned] : cases) {
        EXPECT_EQ(constrain_to_45_degrees(true, start, start + drag), start + turned) << drag.x << ", " << drag.y;
        // With the flag off the end point comes back as given.
        EXPECT_EQ(constrain_to_45_degrees(false, start, start + drag), start + drag);
    }
}

TEST(ui_text, splits_lines_and_strips_words) {
    std::string text = "a\r\nb\n\nc\r\n\r\nd\r\n";
    std::vector<std::string> lines;
    while (const auto line = split_first_line(text)) lines.push_back(*line);
    // Both kinds of line end count, an empty line between two of them is kept, and the last one
    // opens no further line.
    EXPECT_THAT(lines, testing::ElementsAre("a", "b", "c", "", "d"));

    // Case does not matter, an ellipsis behind the word stays, and the word may be the tail of a
    // longer one.
    EXPECT_EQ(strip_trailing_word("Mesh Output...", "output"), "Mesh...");
    EXPECT_EQ(strip_trailing_word("Quick Reimport", "import"), "Quick Re");
    EXPECT_EQ(strip_trailing_word("A b ...", "output"), "A b ...");
}

TEST(window_text, reads_and_changes_items_by_name) {
    QWidget dialog;
    QLabel note("one\n<HF>\n<HF>\n", &dialog);
    note.setObjectName("Note");
    QLineEdit size("2.5 m", &dialog);
    size.setObjectName("Size");

    replace_in_item_text(dialog, "Note", "<HF>", "heightfield");
    EXPECT_EQ(note.text(), "one\nheightfield\nheightfield\n");
    // The final line break does not open a fourth line.
    EXPECT_EQ(count_text_lines(note), 3);
    EXPECT_EQ(read_item_double(dialog, "Size"), 2.5);
    EXPECT_EQ(read_item_double(dialog, "Absent"), 0);
}

TEST(draw_image_map, blends_by_alpha_and_is_cut_to_the_bitmap) {
    QImage picture(5, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 128));
    dib target(3, 1);
    target.fill(packed_color::white());
    drawing_context dc(target);

    // Picture columns 1 to 3 land on target columns 0 to 2: transparent leaves white, black at
    // alpha 128 leaves 255 - 128 = 127, and opaque replaces.
    draw_image_map(dc, {-1, 0}, picture);
    EXPECT_EQ(target.color_at(0, 0), packed_color::white());
    EXPECT_EQ(target.color_at(1, 0), packed_color::grey(127));
    EXPECT_EQ(target.color_at(2, 0), (packed_color{10, 20, 30}));

    // One row up, the second picture row meets the single target row; this format carries no alpha
    // and is drawn opaque.
    draw_image_map(dc, {0, -1}, picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(target.color_at(0, 0), (packed_color{10, 20, 30}));
}

}  // namespace
