/*
 * Drives the map tools as a user would: mouse events go to the map surface at pixels worked out
 * from heightfield posts, and the panel's controls are filled in and signalled by hand. The
 * constructor registers the fixture and its document with the program's globals, start() opens the
 * view and selects a tool, and the destructor takes it all down again.
 */
#include "support/tool_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "document/open_documents.h"
#include "tools/tool_commands.h"
#include "ui/commands/command_table.h"
#include "ui/ui_text.h"

namespace test {

using namespace mesaform;

tool_fixture::tool_fixture() {
    set_main_window(this);
    open_documents().set_active(&document);
    toolbox().init(nullptr);
    toolbox().reselect_tool();
    // The command table is shared by the program, so the commands are added only when they are not
    // there yet.
    if (!quorin::commands().contains("tool.camera")) add_tool_commands(quorin::commands());
}

tool_fixture::~tool_fixture() {
    // The view goes first, while the toolbox and the active document are still in place.
    view.reset();
    toolbox().shutdown();
    open_documents().set_active(nullptr);
    set_main_window(nullptr);
}

tool& tool_fixture::start(tool_id id) {
    // The view is opened once; a second start() in the same test keeps it and its zoom.
    if (!view) {
        open_view();
        zoom_map({1, 1});
    }
    toolbox().select_tool(id);
    settle();
    EXPECT_EQ(toolbox().current_tool_id(), id);
    return *toolbox().current_tool();
}

void tool_fixture::zoom_map(map_zoom zoom) {
    view->map().set_zoom(zoom);
    view->map().center_on_heightfield(false);
    settle();
}

QPoint tool_fixture::pixel_at(heixel place) const {
    const quorin::int_point corner = view->map().grid_to_pane(place);
    // Aims at the middle of an enlarged post: with numerator 8 and corner 40 the pixel is 44. With
    // numerator 1 the half is 0 and the corner itself is used.
    const int half = view->map().zoom().numerator / 2;
    return {corner.x + half, corner.y + half};
}

void tool_fixture::hover(heixel place, Qt::KeyboardModifiers keys) {
    send_move(view->map().surface(), pixel_at(place), {}, keys);
}

void tool_fixture::press(heixel place, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    // Remembered so that move_to() reports the button as held until release(); hover() sends no
    // button at all.
    held_ = button;
    send_press(view->map().surface(), pixel_at(place), button, keys);
}

void tool_fixture::move_to(heixel place, Qt::KeyboardModifiers keys) {
    send_move(view->map().surface(), pixel_at(place), held_, keys);
}

void tool_fixture::release(heixel place, Qt::KeyboardModifiers keys) {
    // The exchange passes on the pressed button and clears it in one step, so later moves carry
    // none.
    send_release(view->map().surface(), pixel_at(place), std::exchange(held_, Qt::NoButton), keys);
}

void tool_fixture::click(heixel place, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    drag({place}, button, keys);
}

// The path must not be empty. The first post gets a move as well: for A, B the events are press A,
// move A, move B, release B.
void tool_fixture::drag(const std::vector<heixel>& path, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    press(path.front(), button, keys);
    for (const heixel place : path) move_to(place, keys);
    release(path.back(), keys);
}

void tool_fixture::type_into_field(int field, std::string_view text) {
    QLineEdit& edit = *panel.controls().fields.at(field);
    ASSERT_FALSE(edit.isHidden());
    edit.setText(quorin::to_qt(text));
    // setText does not emit editingFinished, which Qt sends when a user leaves the field or
    // presses Enter.
    edit.editingFinished();
}

void tool_fixture::choose_in_list(int list, std::string_view item) {
    QComboBox& box = *panel.controls().lists.at(list);
    const int index = box.findText(quorin::to_qt(item));
    // findText gives -1 for an unknown item. The assertion leaves only this helper, and the test
    // itself goes on.
    ASSERT_GE(index, 0) << item;
    box.setCurrentIndex(index);
    // setCurrentIndex does not emit activated, the signal for a choice made by the user.
    box.activated(index);
}

void tool_fixture::click_check_box() {
    ASSERT_FALSE(panel.controls().check_box->isHidden());
    panel.controls().check_box->click();
}

std::string tool_fixture::label_text(int label) const {
    return panel.controls().labels.at(label)->text().toStdString();
}

}  // namespace test
