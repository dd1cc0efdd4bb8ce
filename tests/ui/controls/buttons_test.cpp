// Toolbars and picture buttons.
#include <gmock/gmock.h>

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "foundation/errors/exceptions.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/controls/bitmap_button.h"
#include "ui/controls/color_button.h"
#include "ui/controls/dib_browse_window.h"
#include "ui/controls/toolbar_window.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/ui_text.h"

namespace {

using namespace quorin;
using testing::ElementsAre;
using testing::Pair;

// Sends the move straight to the widget, without the real pointer. The event says that no button
// is down, even between a press and a release, so the widget has to go by its own record of the
// press.
void move_mouse(QWidget& widget, QPoint point) {
    QMouseEvent event(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&widget, &event);
}

// The fixture is also the bar's listener: it records each event with its number, so a test can
// compare whole sequences.
class toolbar : public testing::Test, public listener {
protected:
    enum { click = 1, hover, double_click };

    // The strip must be on disk before create_buttons runs, because the description gives only its
    // path. The bar is not shown, so it is given its natural size by hand.
    void create(const QImage& strip) {
        strip.save(to_qt(description.strip_image.str()));
        bar.create_buttons(description);
        bar.resize(bar.sizeHint());
        bar.add_listener(this);
    }
    void create() { create(filled(QImage::Format_RGB32, Qt::red)); }

    // Six by two pixels make three pictures of two by two, side by side.
    static QImage filled(QImage::Format format, QColor color) {
        QImage strip(6, 2, format);
        strip.fill(color);
        return strip;
    }
    void on_notify(int code, void* param) override { events.emplace_back(code, param_as_number(param)); }

    // Stands before the description, whose initializer asks it for a path; members are built in
    // the order of their declaration.
    test::scratch_folder folder;
    // The one command whose button is down. The state function reads it on each call, so changing
    // it later changes the answer.
    int lit = 20;
    // Each button pairs the index of its picture in the strip with its command, so the first
    // button shows the third picture. The separator is named by the command it stands before.
    toolbar_description description{.strip_image = folder.path("strip.png"),
                                    .buttons = {{2, 10}, {0, 20}, {1, 30}},
                                    .separators = {30},
                                    .image_size = {2, 2},
                                    .button_size = {22, 10},
                                    .face_colour = {200, 200, 200},
                                    .left_margin = 3,
                                    .gap = 2,
                                    .command_event = click,
                                    .hover_event = hover,
                                    .double_click_event = double_click,
                                    .state_of = [this](int command) { return command == lit; },
                                    .text_of = [](int command) { return "Button " + std::to_string(command); }};
    toolbar_window bar;
    std::vector<std::pair<int, std::intptr_t>> events;
};

TEST_F(toolbar, lays_out_groups_and_reports_clicks_with_the_new_state) {
    create();
    // A button of 22 takes up 23, and with the gap of 2 the next one starts 25 further on. The
    // line before the last group adds 9, so the third starts at 2 * 25 + 9 = 59.
    EXPECT_EQ(bar.buttons()[1].get_rect().left, 3 + 25);
    EXPECT_EQ(bar.buttons()[2].get_rect().left, 3 + 59);
    EXPECT_EQ(bar.sizeHint(), QSize(3 + 3 * 23 + 2 * 2 + 11, 10));

    // A click reports the command with 0x8000 added when the button is now down. Command 10 was
    // up, so it comes with the bit; command 20 was lit and goes up, so it comes without.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {5, 5});
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {30, 5});
    move_mouse(bar, {70, 5});
    // Column 55 lies between the second button's end at 51 and the third's start at 62. Hovering
    // there reports 0xffff for no button, and a double click there is reported with 0.
    move_mouse(bar, {55, 5});
    QTest::mouseDClick(&bar, Qt::LeftButton, {}, {55, 5});
    EXPECT_THAT(events, ElementsAre(Pair(click, 0x8000 + 10), Pair(click, 20), Pair(hover, 30), Pair(hover, 0xffff),
                                    Pair(double_click, 0)));

    lit = 10;
    // The bar does not watch the state by itself; this notice makes it ask again.
    bar.on_notify(event_code(toolbar_owner_event::settings_changed), nullptr);
    EXPECT_FALSE(bar.buttons()[1].is_down());
    // No button has command 99, and the answer is then true although the state function would say
    // false.
    EXPECT_TRUE(bar.state_of_command(99));
}

TEST_F(toolbar, a_held_button_rises_when_the_pointer_leaves_it) {
    create();
    // Presses the second button, which is lit and so already down. Held, it must follow the
    // pointer: up at 5, down at 30, up again at 5.
    QTest::mousePress(&bar, Qt::LeftButton, {}, {30, 5});
    for (const int x : {5, 30, 5}) {
        move_mouse(bar, {x, 5});
        EXPECT_EQ(bar.buttons()[1].is_down(), x == 30);
    }
    // Drops the events of the moves, so that only what the release causes is left.
    events.clear();
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {5, 5});
    EXPECT_THAT(events, testing::IsEmpty());
    // A release outside is no click, and the button returns to its lit state.
    EXPECT_TRUE(bar.buttons()[1].is_down());
}

TEST_F(toolbar, pictures_are_keyed_or_blended_onto_the_face) {
    const auto first_pixel = [&](int button) { return bar.buttons()[button].image().get_pixel24(0, 0); };
    // Nothing has been saved yet, so there is no strip to read and an exception is due.
    EXPECT_THROW(bar.create_buttons(description), exception);

    description.transparent_colour = {255, 0, 0};
    QImage keyed = filled(QImage::Format_RGB32, Qt::red);
    // Column 4 is where the third picture begins, the one on the first button. That pixel stays
    // blue; the red ones count as transparent and take the colour of the face.
    keyed.setPixelColor(4, 0, Qt::blue);
    create(keyed);
    EXPECT_EQ(first_pixel(0), (packed_color{0, 0, 255}));
    EXPECT_EQ(first_pixel(1), description.face_colour);

    description.alpha_gamma = 2;
    // Black at alpha 191 leaves 1 - 191 / 255, about 0.25, of the face. With a gamma of 2 the root
    // of that, about 0.5, is applied to the face's 200 and gives 100.
    create(filled(QImage::Format_ARGB32, {0, 0, 0, 191}));
    EXPECT_EQ(first_pixel(0), packed_color::grey(100));  // the root of a quarter of the way
}

// What the menu of the overflow button lists, with the ticks; then `choose` is chosen from it, if any.
std::vector<std::pair<std::string, bool>> open_overflow(toolbar_window& bar, const std::string& choose = {}) {
    std::vector<std::pair<std::string, bool>> lines;
    // The menu runs its own event loop inside the click below, so this must be queued beforehand;
    // it then runs while the menu is open.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return ADD_FAILURE() << "no menu";
        QAction* chosen = nullptr;
        for (QAction* item : menu->actions()) {
            lines.emplace_back(item->isSeparator() ? "-" : item->text().toStdString(), item->isChecked());
            if (item->text().toStdString() == choose) chosen = item;
        }
        // The menu has to close either way, or the click that opened it would never return.
        if (chosen) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        } else {
            menu->close();
        }
    });
    const pixel_rect place = bar.overflow_button()->get_rect();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {place.left + 2, place.top + 2});
    return lines;
}

// A shown window's resize is a request: the window system answers it later, and an answer to an earlier request that
// is still on its way would undo this one. Waits for this one's answer.
void resize_shown(QWidget& window, int width, int height) {
    // Watches the QWindow and not the widget: a shown widget gets a resize event from resize()
    // itself, before the window system has answered. Comparing the size passes over answers to
    // earlier requests.
    struct answer_filter : QObject {
        QSize wanted;
        bool answered = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() == wanted) answered = true;
            // The event goes on to the window as usual.
            return false;
        }
    } answer;
    answer.wanted = {width, height};
    // Installed before the request, so that the answer cannot slip by, and removed afterwards
    // because the filter is a local object.
    window.windowHandle()->installEventFilter(&answer);
    window.resize(width, height);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.answered; })) << "the window system did not answer the resize";
    window.windowHandle()->removeEventFilter(&answer);
}

// The buttons' frames end at 26, 51 and 85. On a narrower bar the overflow button, 23 wide, takes the right end.
TEST_F(toolbar, a_narrow_bar_keeps_every_button_within_reach) {
    create();
    // At 60 the overflow button starts at 60 - 23 = 37, so only the button ending at 26 stays. At
    // 84 it starts at 61, which leaves room for two. At 85 all three fit and it is not needed. At
    // 10 it would start left of the bar, so it is held at the margin of 3.
    const struct {
        int width;
        std::size_t shown;
        int overflow_left;  // none when 0
    } cases[] = {{10, 0, 3}, {30, 0, 7}, {60, 1, 37}, {84, 2, 61}, {85, 3, 0}, {87, 3, 0}};
    bar.show();  // a hidden window hears of its size only when it shows
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        resize_shown(bar, each.width, 10);
        EXPECT_EQ(bar.shown_count(), each.shown);
        const fake_bitmap_button* overflow = bar.overflow_button();
        // There is no overflow button when everything fits, hence the null test.
        EXPECT_EQ(overflow ? overflow->get_rect().left : 0, each.overflow_left);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bar.buttons()[i].is_visible(), i < each.shown);
    }
    EXPECT_EQ(bar.buttons()[2].get_rect().left, 3 + 59);  // the places are kept

    resize_shown(bar, 60, 10);
    ASSERT_EQ(bar.shown_count(), 1u);
    events.clear();
    // The menu lists the hidden buttons with their separator, and the lit one is ticked. Choosing
    // an entry reports the same event as a click on its button, again with 0x8000 when it goes
    // down.
    EXPECT_THAT(open_overflow(bar, "Button 30"),
                ElementsAre(Pair("Button 20", true), Pair("-", false), Pair("Button 30", false)));
    EXPECT_THAT(open_overflow(bar, "Button 20"), testing::SizeIs(3));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {5, 5});
    // Looks for single events and not for the whole sequence, since the moves of the pointer may
    // be reported in between.
    EXPECT_THAT(events, testing::Contains(Pair(click, 0x8000 + 30)));
    EXPECT_THAT(events, testing::Contains(Pair(click, 20)));
    EXPECT_THAT(events, testing::Contains(Pair(click, 0x8000 + 10)));

    // The part of the bar that the hidden buttons had is no button.
    events.clear();
    // Column 30 belonged to the second button, which is now hidden, and lies left of the overflow
    // button at 37. A hover over no button is all that may be reported.
    move_mouse(bar, {30, 5});
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {30, 5});
    EXPECT_THAT(events, testing::Each(Pair(hover, 0xffff)));
}

// On a screen that scales by 2, a strip of twice the size gives each pixel of the screen a pixel of its own.
TEST_F(toolbar, a_finer_strip_keeps_its_pixels_on_a_screen_that_scales) {
    // The file holds pictures of four by four pixels, but the layout still counts them as two by
    // two, so the bar's size must not change.
    description.picture_scale = 2;
    QImage strip(12, 4, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        // In a checkerboard neighbours always differ, so smoothing or a shift by one pixel changes
        // the colours compared below.
        for (int x = 0; x < strip.width(); ++x) strip.setPixelColor(x, y, (x + y) % 2 ? Qt::blue : Qt::yellow);
    }
    create(strip);
    EXPECT_EQ(bar.sizeHint(), QSize(3 + 3 * 23 + 2 * 2 + 11, 10));
    EXPECT_EQ(bar.buttons()[0].image().width(), 4);

    // Twice the bar's size at a ratio of 2 imitates a finer screen without needing one.
    QImage screen(bar.size() * 2, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    bar.render(&screen);
    // The first button shows the third picture, centred on its face: at (13, 5), two of the bar's pixels square.
    for (int y = 0; y < 4; ++y) {
        // In screen pixels (13, 5) becomes (26, 10). The third picture starts at column 2 * 4 = 8
        // of the strip.
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(screen.pixelColor(26 + x, 10 + y), strip.pixelColor(8 + x, y)) << x << " " << y;
        }
    }
}

TEST(fake_bitmap_button, disabled_it_is_embossed_and_ignores_the_mouse) {
    QWidget owner;
    fake_bitmap_button button(owner, {8, 8}, {4, 4}, 1);
    // Fails if it is ever called, so the press and release below prove that a disabled button runs
    // nothing.
    button.on_command = [](int) { ADD_FAILURE(); };
    button.set_face_colour({0, 200, 0});
    button.set_flat(true);
    button.set_pixel(0, 0, packed_color::black());
    // Almost black, but only pure black is embossed: this pixel must come out in the face's
    // colour.
    button.set_pixel(2, 0, {1, 0, 0});
    button.set_visible(true);
    button.on_mouse_down();
    button.on_mouse_up({1, 1});

    QImage picture(9, 9, QImage::Format_RGB32);
    QPainter painter(&picture);
    button.paint(painter);
    // The black pixels are embossed: white one pixel down and to the right, then in the grey 172, 168, 153.
    EXPECT_EQ(picture.pixelColor(2, 3), QColor(172, 168, 153));
    EXPECT_EQ(picture.pixelColor(3, 4), Qt::white);
    EXPECT_EQ(picture.pixelColor(4, 3), QColor(0, 200, 0));
    // A flat button that is up has no frame, so even its corner shows the face.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 200, 0));

    button.set_enabled(true);
    // Pressed but not released, so no command is due. While down, the picture moves by one pixel,
    // from (2, 3) to (3, 4), and the corner takes the shadow colour of the frame.
    button.on_mouse_down();
    button.paint(painter);
    EXPECT_EQ(picture.pixelColor(3, 4), Qt::black);
    EXPECT_EQ(picture.pixel(0, 0), owner.palette().shadow().color().rgb());
}

TEST(bitmap_button, shows_its_picture) {
    dib picture(18, 12);
    picture.fill({10, 20, 30});
    bitmap_button button;
    button.set_image(picture);
    // Looks at the picture's last pixel, which would be wrong if the picture were cut short.
    EXPECT_EQ(button.grab().toImage().pixelColor(17, 11), QColor(10, 20, 30));
}

TEST(color_button, takes_the_chosen_color_unless_cancelled) {
    // Blue is beyond the range a screen can show, to see whether the value survives the chooser.
    _RGBcolor sky{0.3f, 0.5f, 2};
    int clicks = 0;
    test::dialog_user user;
    // The answers are queued before any dialog opens and used in this order. Pressing Color opens
    // the chooser inside the first dialog, so its answer comes second.
    user.expect("Sky", [](test::dialog_driver& dialog) { dialog.press("Color").ok(); });
    user.expect_cancel("Color");
    user.expect("Sky", [](test::dialog_driver& dialog) { dialog.press("Color").ok(); });
    user.expect("Color", [](test::dialog_driver& dialog) {
        auto& chooser = dynamic_cast<QColorDialog&>(dialog.window());
        // The chooser gets 0.3 * 255 = 76.5 rounded to 77, 127.5 rounded to 128, and 2 limited to
        // 255.
        EXPECT_EQ(chooser.currentColor(), QColor(77, 128, 255));
        chooser.setCurrentColor(Qt::yellow);
        dialog.ok();
    });

    CRuggedDialog dialog("Sky", "dialogs/color.htm");
    add_color(dialog.form(), "&Color:", sky).on_change([&] { ++clicks; });
    dialog.run();
    // After a cancel the colour is exactly as before, with its 2, and not read back from the
    // limited value.
    EXPECT_EQ(sky, (_RGBcolor{0.3f, 0.5f, 2}));
    dialog.run();
    EXPECT_EQ(sky, (_RGBcolor{1, 1, 0}));
    // Counts both presses, the cancelled one included.
    EXPECT_EQ(clicks, 2);
}

// A window of 200 by 100 over a domain of any size. It records the x of each mouse callback from
// the base class.
class overview : public dib_browseWnd {
public:
    overview(unsigned width, unsigned height) : width_(width), height_(height) {
        set_image(dib(200, 100));
        resize(sizeHint());
    }

    std::vector<std::pair<std::string, int>> calls;

private:
    unsigned domain_width() const override { return width_; }
    unsigned domain_height() const override { return height_; }
    // Each drawing puts its mark one pixel further right, so a mark left over from the last
    // drawing would be seen.
    void draw_overlay(dib& picture) override { picture.set_pixel24(marks_++, 0, packed_color::white()); }
    void on_press(int_point point) override { calls.emplace_back("press", point.x); }
    void on_hover(int_point point) override { calls.emplace_back("hover", point.x); }
    void on_drag(int_point point) override { calls.emplace_back("drag", point.x); }
    void on_release(int_point point) override { calls.emplace_back("release", point.x); }
    void on_context_click(int_point point) override { calls.emplace_back("context", point.x); }

    unsigned width_, height_;
    int marks_ = 0;
};

TEST(dib_browseWnd, fits_the_domain_and_draws_each_overlay_on_a_clean_picture) {
    // The domain keeps its proportions and is centred. A square one is limited by the height of
    // 100, which leaves 50 on each side; one of 400 by 100 is limited by the width and becomes 200
    // by 50, with 25 above and below.
    EXPECT_EQ(overview(1000, 1000).fitted_rect(), (pixel_rect{50, 0, 150, 100}));
    EXPECT_EQ(overview(400, 100).fitted_rect(), (pixel_rect{0, 25, 200, 75}));

    overview empty(0, 0);
    // An empty domain has no proportions to keep, so its rectangle is empty.
    EXPECT_TRUE(empty.fitted_rect().is_empty());
    EXPECT_EQ(empty.grab().toImage().pixelColor(0, 0), Qt::white);
    // The second drawing marks (1, 0) on a fresh copy, so (0, 0) is black again.
    EXPECT_EQ(empty.grab().toImage().pixelColor(0, 0), Qt::black);
}

TEST(dib_browseWnd, hands_on_the_mouse_in_the_domains_terms) {
    overview window(1000, 1000);
    // A release without a press must leave no trace in the calls.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {51, 5});
    // Points are counted from the left edge of the fitted rectangle, at 50, in the window's own
    // pixels. So 40 gives -10, which is outside, and 60 gives 10.
    move_mouse(window, {40, 5});
    QTest::mousePress(&window, Qt::LeftButton, {}, {60, 5});
    move_mouse(window, {70, 5});
    // The left button is still held, so this right click is ignored; only the one after the
    // release is handed on.
    QTest::mouseClick(&window, Qt::RightButton, {}, {75, 5});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {80, 5});
    QTest::mouseClick(&window, Qt::RightButton, {}, {90, 5});
    EXPECT_THAT(window.calls, ElementsAre(Pair("hover", -10), Pair("press", 10), Pair("drag", 20), Pair("release", 30),
                                          Pair("context", 40)));
}

}  // namespace
