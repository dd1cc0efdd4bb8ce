// The canvas that keeps its own picture and paints from it.
#include "platform/screen/canvas.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "platform/input/input_gate.h"
#include "platform/screen/dib_image.h"
#include "support/message_recorder.h"

namespace quorin {
namespace {

using testing::ElementsAre;

// Records the rectangles that a shown 200 by 100 canvas asks its paint handler for, and from that
// record checks when painting happens and how much it covers. The window tests change the canvas
// and then either run the event loop or call for an update directly, so the order of these steps
// decides what is painted. The last test needs no window and takes bitmaps to a QImage and back.
class shown_canvas : public canvas {
public:
    shown_canvas() {
        // The handler is in place before show(), so the record begins with the full first paint.
        on_paint = [this](const pixel_rect& area) { painted.push_back(area); };
        resize(200, 100);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        QTest::qWait(50);
    }

    std::vector<pixel_rect> painted;
};

TEST(canvas, paints_once_for_all_that_was_invalidated) {
    shown_canvas window;
    window.invalidate({1, 2, 3, 4});
    // Both areas join into one box cut to the canvas: left 1, top 2, right 300 cut to 200, bottom
    // 6.
    window.invalidate({190, 5, 300, 6});
    QApplication::processEvents();
    window.invalidate();
    // Validating drops the waiting area, so the next run of the events adds nothing to the record.
    window.validate();
    QApplication::processEvents();
    window.invalidate({7, 7, 8, 8});
    canvas::update_all_windows();
    EXPECT_THAT(window.painted,
                ElementsAre(pixel_rect{0, 0, 200, 100}, pixel_rect{1, 2, 200, 6}, pixel_rect{7, 7, 8, 8}));
}

TEST(canvas, keeps_its_picture_and_size_during_long_work) {
    shown_canvas window;
    window.painted.clear();
    int_size reported;
    window.on_resize = [&](int_size size) { reported = size; };
    {
        const input_gate_scope gate;
        // Long work may hold this pointer, so the resize must not replace the picture until the
        // gate opens.
        const std::uint8_t* rows = window.window_image().bits();
        window.invalidate();
        window.resize(300, 50);
        pump_events();
        EXPECT_TRUE(window.painted.empty());
        EXPECT_EQ(window.window_image().bits(), rows);
    }
    QApplication::processEvents();
    EXPECT_EQ(reported, (int_size{300, 50}));
    EXPECT_THAT(window.painted, ElementsAre(pixel_rect{0, 0, 300, 50}));
}

TEST(canvas, a_failed_paint_is_reported_once) {
    const test::message_recorder messages;
    shown_canvas window;
    window.on_paint = [](const pixel_rect&) { throw general_error("no ink"); };
    window.invalidate();
    // Leaves time for a second paint, which would add a second message.
    QTest::qWait(20);
    EXPECT_THAT(messages.texts(), ElementsAre("Error occurred: no ink"));
    EXPECT_FALSE(input_gate_closed());
}

TEST(canvas_on_display, drawing_reaches_the_screen_without_an_event_loop) {
    shown_canvas window;
    current_device_context(window).fill_rect({10, 20, 30, 40}, {200, 100, 50});
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    // The right and bottom edges lie outside the filled area: 29 is the last column painted and 30
    // stays black.
    EXPECT_EQ(screen.pixelColor(29, 39), QColor(200, 100, 50));
    EXPECT_EQ(screen.pixelColor(30, 39), QColor(Qt::black));
}

TEST(dib_image, converts_every_depth_upright) {
    for (const int bits : {1, 8, 16, 24}) {
        // Nine pixels at 1 bit run into a second byte, and a picture turned over would show the
        // mark in row 2.
        dib bitmap(9, 3, bits, row_order::bottom_up);
        bitmap.fill(packed_color::black());
        bitmap.dc().set_pixel(8, 0, {255, 255, 0});
        const dib back = to_dib(to_qimage(bitmap));
        EXPECT_NE(back.get_pixel24(8, 0), packed_color::black()) << bits;
        EXPECT_EQ(back.get_pixel24(8, 0), bitmap.color_at(8, 0)) << bits;
        EXPECT_EQ(back.get_pixel24(8, 2), packed_color::black()) << bits;
    }
}

}  // namespace
}  // namespace quorin
