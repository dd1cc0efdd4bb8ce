// The look of the pointer: the hourglass of long work, and the cursors that tools choose. Nothing here needs a window.
#pragma once

#include <memory>

class QCursor;
class QObject;
class QWidget;

namespace quorin {

// Shows the hourglass over all windows while it lives, except while a modal dialog waits for the user. Scopes nest.
class wait_cursor {
public:
    explicit wait_cursor(bool show = true);
    ~wait_cursor();
    wait_cursor(const wait_cursor&) = delete;
    wait_cursor& operator=(const wait_cursor&) = delete;

private:
    std::unique_ptr<QObject> hourglass_;
};

}  // namespace quorin

namespace mesaform {

enum class cursor_id {
    // The system's
    arrow,
    text,
    hourglass,
    cross,
    up_arrow,
    size_all,
    size_nw_se,
    size_ne_sw,
    size_west_east,
    size_north_south,
    forbidden,
    working,
    help,
    // Our own, drawn in artwork/icons/cursors/
    crosshair,
    off_heightfield,
    zoom,
    camera_move,
    camera_aim,  // also for turning a texture
    light,
    sampler,
    polygon_close,  // over the first corner of a polygon that a click would close
    texture_move,
};

QCursor load_cursor(cursor_id id);

// The window that the functions below act on. A pane names itself before it hands a pointer event to a tool.
void set_cursor_window(QWidget* window);

void set_cursor_resource(cursor_id id);

inline void show_arrow_cursor() {
    set_cursor_resource(cursor_id::arrow);
}

}  // namespace mesaform
