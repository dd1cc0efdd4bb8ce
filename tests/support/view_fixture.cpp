/*
 * Sets up a document with views on it for tests, and feeds their widgets mouse events as Qt would
 * deliver them. The constructor readies the shared commands, the picture loader and the document;
 * set_terrain swaps the ground, and open_view puts a shown, active view on it. The send functions
 * all end in one helper that delivers its event at once, whereas posted work such as painting
 * waits for settle.
 */
#include "support/view_fixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <array>
#include <optional>

#include "images/io/picture_loading.h"
#include "views/scene/geometry/scene_projection.h"
#include "views/scene/scene_pane.h"
#include "views/view_commands.h"

namespace test {
namespace {

void send_mouse(QWidget& window, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held,
                Qt::KeyboardModifiers keys) {
    // `button` is the one that changed and `held` those down afterwards: a press names its button
    // in both, a move in `held` alone, a release in `button` alone.
    QMouseEvent event(type, point, window.mapToGlobal(point), button, held, keys);
    QCoreApplication::sendEvent(&window, &event);
}

}  // namespace

view_fixture::view_fixture() {
    // The command table is shared and outlives a fixture, so a later test finds the commands
    // already there.
    if (!quorin::commands().contains("view.save")) mesaform::add_view_commands(quorin::commands());
    quorin::install_picture_loader();
    document.init_content();
    document.set_title("hills");
}

void view_fixture::set_terrain(const quorin::heightfield& terrain) {
    mesaform::doc_state state = document;
    state.assign_heightfield(terrain);
    // The range has to match the new posts before the document takes the state over.
    state.hf.update_range();
    document.replace_content(state);
}

void view_fixture::set_rising_terrain(int side) {
    quorin::heightfield slope;
    slope.reshape(side, side);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) slope.post(column, row) = static_cast<float>(column);
    }
    set_terrain(slope);
}

mesaform::view& view_fixture::open_view(QSize size) {
    // The old view goes before its successor is built; assigning alone would keep both alive for a
    // while.
    view.reset();
    view = new_view(size);
    return *view;
}

std::unique_ptr<mesaform::view> view_fixture::new_view(QSize size) {
    auto made = std::make_unique<mesaform::view>(document);
    made->resize(size);
    made->initial_update();
    made->show();
    // Activation passes from one view to the next in this order, so that two are not active at
    // once.
    if (mesaform::view* previous = mesaform::current_view()) previous->set_active(false);
    made->set_active(true);
    settle();
    return made;
}

::testing::AssertionResult sees_the_whole_terrain(const mesaform::scene_pane& pane, const quorin::camera& eye) {
    const quorin::int_size picture = pane.picture_size();
    const mesaform::scene_projection projection = mesaform::project_scene(pane, eye, picture);
    for (const quorin::FVector& corner : pane.geometry().surface_bounds().corners()) {
        const std::optional<quorin::DVector> seen = projection.transform.project(corner.as<double>());
        // A corner on the picture's edge still counts as seen, but one on a clipping plane does
        // not. No projection at all is reported as "the eye".
        if (!seen || seen->x < 0 || seen->x > picture.width || seen->y < 0 || seen->y > picture.height ||
            seen->z <= 0 || seen->z >= 1) {
            return ::testing::AssertionFailure()
                   << "from (" << eye.position.x << ", " << eye.position.y << ", " << eye.position.z << ") the corner ("
                   << corner.x << ", " << corner.y << ", " << corner.z << ") lies at "
                   << (seen ? ::testing::PrintToString(std::array{seen->x, seen->y, seen->z}) : "the eye")
                   << " of a picture of " << picture.width << " x " << picture.height;
        }
    }
    return ::testing::AssertionSuccess();
}

void settle() {
    // What one pass does may post more.
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
}

void send_press(QWidget& window, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    send_mouse(window, QEvent::MouseButtonPress, point, button, button, keys);
}

void send_move(QWidget& window, QPoint point, Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
    send_mouse(window, QEvent::MouseMove, point, Qt::NoButton, held, keys);
}

void send_release(QWidget& window, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    send_mouse(window, QEvent::MouseButtonRelease, point, button, Qt::NoButton, keys);
}

void send_double_click(QWidget& window, QPoint point, Qt::MouseButton button) {
    send_mouse(window, QEvent::MouseButtonDblClick, point, button, button, {});
}

void send_drag(QWidget& window, QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    send_press(window, from, button, keys);
    // The halfway move gives a tool a real path, not a single jump.
    send_move(window, (from + to) / 2, button, keys);
    send_move(window, to, button, keys);
    send_release(window, to, button, keys);
}

}  // namespace test
