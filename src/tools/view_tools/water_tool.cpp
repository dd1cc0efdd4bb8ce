/*
 * Changes the water level directly while a button is held and performs an edit for it on release.
 * The left button takes the elevation under the pointer, and the right one slides the level by the
 * pointer's travel up or down the screen. Either press calls remember_level first, drags go
 * through preview_level, and commit_level puts the remembered text back before the edit.
 */
#include "tools/view_tools/water_tool.h"

#include <QGuiApplication>
#include <QScreen>

#include "document/doc.h"
#include "document/edits/sea_level_edit.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

QPoint on_screen(const map_pane& pane, const pointer_position& position) {
    return pane.surface().mapToGlobal(QPoint(position.pane_x, position.pane_y));
}

}  // namespace

// Each side of the press has its own scale. From level 100 in a range of 0 to 500, pressed at row
// 400 and dragged to row 300, the rise is 100 of 400, so the level goes a quarter of the way to
// 500 and becomes 200.
float slid_water_level(float start_level, quorin::float_range range, int press_row, int row, int screen_height) {
    const int rise = press_row - row;
    const int room = rise >= 0 ? press_row : screen_height - press_row;
    const double fraction = room > 0 ? static_cast<double>(rise) / room : 0;
    const double span = fraction >= 0 ? range.max - start_level : start_level - range.min;
    return static_cast<float>(start_level + fraction * span);
}

void water_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::crosshair);
}

void water_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    panel.add_label("Click (or right-drag) where waterline should be.");
}

bool water_tool::on_hover(tool_event& event) {
    set_cursor(false, event.position);
    draw_outline_at_current();
    show_pointer_status(event.position);
    return true;
}

bool water_tool::on_left_down(tool_event&) {
    remember_level();
    pane().prepare_heightfield_for_drawing();
    return false;
}

bool water_tool::on_left_drag(tool_event& event) {
    show_pointer_status(event.position);
    if (pointer_over_heightfield()) preview_level(static_cast<float>(event.position.elevation));
    return true;
}

bool water_tool::on_left_up(tool_event& event) {
    if (pointer_over_heightfield()) {
        commit_level(static_cast<float>(event.position.elevation));
    } else if (previewed_) {
        // The level is read before commit_level restores the old text, so a release off the
        // heightfield keeps the last preview.
        commit_level(document().water_level());
    }
    return true;
}

bool water_tool::on_right_down(tool_event& event) {
    remember_level();
    const QScreen* under_press = QGuiApplication::screenAt(on_screen(pane(), event.position));
    screen_ = (under_press ? under_press : pane().screen())->geometry();

    const quorin::float_range range = heightfield().range();
    start_level_ = document().water_level();
    // A start outside the range would make one span negative, and the water would then move
    // against the pointer.
    if (start_level_ < range.min || start_level_ > range.max) start_level_ = (range.min + range.max) / 2;
    return true;
}

bool water_tool::on_right_drag(tool_event& event) {
    // An unmoved press previews nothing, as start_level_ may be the middle of the range. After a
    // first preview the press pixel counts too, so the level can slide back.
    const bool has_moved = previewed_ || pixel_of(event.position) != pixel_of(press_pos);
    if (!event.position.from_map || !has_moved) return true;

    const auto row = [this](const pointer_position& position) {
        return on_screen(pane(), position).y() - screen_.top();
    };
    preview_level(
        slid_water_level(start_level_, heightfield().range(), row(press_pos), row(event.position), screen_.height()));
    return true;
}

bool water_tool::on_right_up(tool_event&) {
    commit_level(document().water_level());
    return true;
}

void water_tool::remember_level() {
    level_at_press_ = document().water.main_elev.text;
    previewed_ = false;
}

void water_tool::preview_level(float level) {
    document().set_water_level(level);
    previewed_ = true;
    attached_view()->water_level_changed();
}

// The preview went past the journal, so the edit must first find the level as it was.
void water_tool::commit_level(float level) {
    document().water.main_elev.text = level_at_press_;
    document().perform_edit(std::make_unique<sea_level_edit>(level, edit_flags{.repaint_now = true}));
}

}  // namespace mesaform
