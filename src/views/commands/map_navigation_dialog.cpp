/*
 * Draws the heightfield shrunk into a window, with its markers and a frame for the part the map
 * pane shows, and turns drags of that frame into scrolling. Painting and dragging both start from
 * measure and end in place_frame, which keeps the frame inside the miniature and derives
 * view_corner_ from it. pan_map sends that corner to the map pane, so the frame must be placed
 * before it runs. The dialog prepares the shading that the window draws with, and keeps its own
 * place on the screen up to date.
 */
#include "views/commands/map_navigation_dialog.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "document/doc.h"
#include "ui/cursors.h"
#include "ui/exception_relay.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

// How the heightfield is shrunk into the window: heightfield pixels per window pixel, and where the miniature lies.
struct map_navigation_window::scale {
    // A miniature width of 0 means that the window has no room, and painting and dragging stop
    // there.
    int width = 0;  // of the heightfield
    int breadth = 0;
    int w = 0;  // of the miniature
    int h = 0;
    int ox = 0;
    int oy = 0;
    double sx = 1;
    double sz = 1;
};

namespace {

constexpr int border = 2;
const QColor frame_color(255, 128, 0);
const QColor marker_color(255, 255, 0);

// Right and bottom are the last pixels inside, as in QRect: left 10 and right 109 make a width of
// 100. The way back uses the same rule, so a stored place does not creep.
QRect to_qrect(const quorin::int_rect& rect) {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom));
}

quorin::int_rect to_int_rect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

}  // namespace

map_navigation_window::map_navigation_window(map_pane& map, const hf_shading_context& shading)
    : map_(map), shading_(shading) {
    // Tells Qt that every pixel is painted here, so paintEvent must go on filling the whole window
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);  // fills the dialog as it grows
    const quorin::int_size pane = map.pane_size();
    const quorin::int_point first = map.pane_to_heixel({0, 0}).point;
    // A pane 800 pixels wide at scale 2 shows 400 heixels. The size is taken once, here, and is at
    // least 1.
    const float scale = map.zoom().scale();
    view_corner_ = first;
    view_size_ = {std::max(1, static_cast<int>(pane.width / scale)),
                  std::max(1, static_cast<int>(pane.height / scale))};
    pan_timer_.setSingleShot(true);
    pan_timer_.setInterval(pan_interval_ms);
    // Fires once after a pan; it pans again only if the mouse moved in the meantime.
    connect(&pan_timer_, &QTimer::timeout, this, quorin::relayed([this] {
        if (pan_pending_) pan_map();
    }));
}

map_navigation_window::scale map_navigation_window::measure() const {
    const quorin::heightfield& hf = map_.document().hf;
    scale at;
    at.width = hf.width();
    at.breadth = hf.breadth();
    const int cw = width() - 2 * border;
    const int ch = height() - 2 * border;
    if (cw < 1 || ch < 1) return at;  // no room: nothing is drawn
    const double across = static_cast<double>(at.width) / cw;
    const double along = static_cast<double>(at.breadth) / ch;
    // The larger ratio wins, so that both sides fit. A heightfield of 1000 by 500 in a window of
    // 204 by 204 has 200 by 200 to fill: the ratios are 5 and 2.5, and the miniature becomes 200
    // by 100 at (2, 52).
    const double s = along >= across ? along : across;
    // A very narrow heightfield still has a row or a column of the miniature.
    at.w = std::max(1, static_cast<int>(at.width / s));
    at.h = std::max(1, static_cast<int>(at.breadth / s));
    at.ox = (cw - at.w) / 2 + border;
    at.oy = (ch - at.h) / 2 + border;
    // Taken again from the whole-number size, since cutting off fractions can make it differ from
    // the common ratio.
    at.sx = static_cast<double>(at.width) / at.w;
    at.sz = static_cast<double>(at.breadth) / at.h;
    return at;
}

QRect map_navigation_window::miniature_rect() const {
    const scale at = measure();
    return {at.ox, at.oy, at.w, at.h};
}

void map_navigation_window::draw_miniature(const scale& at) {
    // Shading every pixel is slow, so the picture is kept until its size changes.
    if (miniature_.width() == at.w && miniature_.height() == at.h) return;
    const quorin::wait_cursor waiting;
    miniature_ = QImage(at.w, at.h, QImage::Format_RGB32);
    for (int y = 0; y < at.h; ++y) {
        // Rounding can step past the end when the miniature is larger than the heightfield. With
        // 50 rows on 200 pixels, y = 199 gives 50, which is held at 49.
        const int row = std::min(static_cast<int>(y * at.sz + 0.5), at.breadth - 1);
        auto* line = reinterpret_cast<QRgb*>(miniature_.scanLine(y));
        for (int x = 0; x < at.w; ++x) {
            const int column = std::min(static_cast<int>(x * at.sx + 0.5), at.width - 1);
            const quorin::_RGBcolor color = shading_.shade_heixel(column, row);
            line[x] = qRgb(static_cast<int>(color.r * 255 + 0.5f), static_cast<int>(color.g * 255 + 0.5f),
                           static_cast<int>(color.b * 255 + 0.5f));
        }
    }
}

void map_navigation_window::place_frame(const scale& at) {
    int fw = static_cast<int>(view_size_.width / at.sx);
    int fh = static_cast<int>(view_size_.height / at.sz);
    // Along an axis that is wholly in view the frame has nowhere to go, and the corner keeps its
    // value there.
    const bool fixed_x = fw >= at.w;
    const bool fixed_y = fh >= at.h;
    fw = std::min(fw, at.w);
    fh = std::min(fh, at.h);
    if (fixed_x && fixed_y) {
        frame_ = {};
        return;
    }
    // No centre yet, so the frame starts from the map pane's corner. Otherwise the centre comes
    // from the mouse.
    if (frame_centre_.isNull()) {
        frame_centre_ = {static_cast<int>(view_corner_.x / at.sx) + fw / 2 + at.ox,
                         static_cast<int>(view_corner_.y / at.sz) + fh / 2 + at.oy};
    }
    QRect frame(frame_centre_.x() - fw / 2, frame_centre_.y() - fh / 2, fw, fh);
    // Kept one pixel inside the miniature.
    if (frame.left() < at.ox + 1) frame.moveLeft(at.ox + 1);
    // Tested after the near edge, so it has the last word. A frame as wide as the miniature is
    // first pushed to ox + 1 and then comes back to ox.
    if (frame.left() + fw > at.ox + at.w) frame.moveLeft(at.ox + at.w - fw);
    if (frame.top() < at.oy + 1) frame.moveTop(at.oy + 1);
    if (frame.top() + fh > at.oy + at.h) frame.moveTop(at.oy + at.h - fh);
    // Back to heixels: with a scale of 5 and ox at 2, a frame whose left is 52 gives column 250.
    if (!fixed_x) view_corner_.x = static_cast<int>((frame.left() - at.ox) * at.sx);
    if (!fixed_y) view_corner_.y = static_cast<int>((frame.top() - at.oy) * at.sz);
    frame_ = frame;
}

void map_navigation_window::paintEvent(QPaintEvent*) {
    const scale at = measure();
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (at.w == 0) return;
    draw_miniature(at);
    painter.drawImage(at.ox, at.oy, miniature_);
    for (const auto& marker : map_.document().markers) {
        const int mx = static_cast<int>(marker->position().x / at.sx + 0.5) + at.ox;
        const int mz = static_cast<int>(marker->position().z / at.sz + 0.5) + at.oy;
        // The black square lies one pixel right of and below the yellow one, and shows as a shadow
        // along two sides.
        painter.fillRect(mx - 2, mz - 2, 5, 5, Qt::black);
        painter.fillRect(mx - 3, mz - 3, 5, 5, marker_color);
    }
    place_frame(at);
    if (!frame_.isEmpty()) {
        painter.setPen(QPen(frame_color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame_);
    }
}

void map_navigation_window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frame_centre_ = {};  // placed again from the map pane's corner
}

void map_navigation_window::drag_to(QPoint point) {
    frame_centre_ = point;
    const scale at = measure();
    if (at.w == 0) return;
    // Done now and not left to the paint, which update only schedules: pan_map needs the new
    // corner straight after this.
    place_frame(at);
    update();
}

void map_navigation_window::pan_map() {
    pan_pending_ = false;
    map_.scroll_to_heixel(view_corner_);
}

void map_navigation_window::mousePressEvent(QMouseEvent* event) {
    // The base class ignores a press and lets it go on to the parent. A left press is kept here,
    // though nothing moves until the mouse does or the button is let go.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
}

void map_navigation_window::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    drag_to(event->position().toPoint());
    // Moves at 0, 30 and 60 ms pan the map at once and then, when the timer fires at 100 ms, once
    // more to the last place.
    if (pan_timer_.isActive()) {
        pan_pending_ = true;
        return;
    }
    pan_map();
    pan_timer_.start();
}

// A click without a move jumps the frame there.
void map_navigation_window::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The final pan follows at once, so one still waiting is not needed.
    pan_timer_.stop();
    drag_to(event->position().toPoint());
    pan_map();
}

// ---- The dialog ----

map_navigation_dialog::map_navigation_dialog(view& shown, quorin::int_rect& place)
    : CRuggedDialog("Navigator", "viewing/navigator.htm"), place_(place) {
    // The shading context takes the map pane's settings, and the heightfield is prepared, before
    // begin; the window is made last because it shades from this context.
    shading_ = std::make_unique<hf_shading_context>(shown);
    shown.map().get_draw_settings(*shading_);
    shown.map().prepare_heightfield_for_drawing();
    shading_->begin();
    window_ = new map_navigation_window(shown.map(), *shading_);
    window_->setMinimumSize(200, 200);
    form().add_widget("", window_).named("Miniature");
    set_resizable();
    remove_cancel_button();

    // Never over the map pane, which the user watches while dragging; and never off the screen.
    QRect wanted = to_qrect(place);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) wanted &= screen->availableGeometry();
    const QWidget& map_window = shown.map();
    const QRect map_rect(map_window.mapToGlobal(QPoint(0, 0)), map_window.size());
    if (wanted.intersects(map_rect)) {
        const QWidget& scene_window = shown.scene();
        wanted = QRect(scene_window.mapToGlobal(QPoint(0, 0)), scene_window.size());
    }
    // Clipping to the screen can leave a sliver or nothing. A place of 100 pixels or less either
    // way is not used.
    if (wanted.width() > 100 && wanted.height() > 100) setGeometry(wanted);
}

// Defined here, where hf_shading_context is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
map_navigation_dialog::~map_navigation_dialog() = default;

// Without its frame, which the window system adds again when the place is used: else it would grow at every opening.
void map_navigation_dialog::record_place() {
    // Moves and resizes before the dialog is shown are not the user's, so they do not overwrite
    // the stored place.
    if (isVisible()) place_ = to_int_rect(geometry());
}

void map_navigation_dialog::moveEvent(QMoveEvent* event) {
    CRuggedDialog::moveEvent(event);
    record_place();
}

void map_navigation_dialog::resizeEvent(QResizeEvent* event) {
    CRuggedDialog::resizeEvent(event);
    record_place();
}

}  // namespace mesaform
