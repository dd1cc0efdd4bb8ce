// A document with a view on the screen, as the program would open it. It needs OpenGL.
//
//     TEST_F(sampler, reads_the_post_under_the_pointer) {
//         open_view();
//         test::send_press(view->map().surface(), {100, 100});
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
#include <memory>

#include "document/doc.h"
#include "support/dialog_user.h"
#include "views/view.h"

namespace test {

class view_fixture : public ::testing::Test {
protected:
    static constexpr QSize usual_size{900, 500};

    dialog_user user;
    mesaform::doc document;  // flat, 64 by 64
    std::unique_ptr<mesaform::view> view;

    // Adds the commands of view_commands.h.
    view_fixture();

    // Gives the document these elevations, and a fresh journal.
    void set_terrain(const quorin::heightfield& terrain);

    // A square of `side` posts whose ground rises by one with each column.
    void set_rising_terrain(int side = 64);

    // Shown, activated and painted. The first puts it in `view`; the second makes one more.
    mesaform::view& open_view(QSize size = usual_size);
    std::unique_ptr<mesaform::view> new_view(QSize size = usual_size);
};

// Runs the main loop until what was posted has been done and the panes are painted.
void settle();

// Whether every corner of the terrain's box projects into the scene pane's picture, between the clipping planes.
::testing::AssertionResult sees_the_whole_terrain(const mesaform::scene_pane& pane, const quorin::camera& eye);

// As the window system would send them. `window` is a pane's surface(), say.
void send_press(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers = {});
void send_move(QWidget& window, QPoint point, Qt::MouseButtons held = {}, Qt::KeyboardModifiers = {});
void send_release(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers = {});
// The second press of a double click, which comes in place of a press.
void send_double_click(QWidget& window, QPoint point, Qt::MouseButton button = Qt::LeftButton);
void send_drag(QWidget& window, QPoint from, QPoint to, Qt::MouseButton = Qt::LeftButton, Qt::KeyboardModifiers = {});

}  // namespace test
