#include "ui/cursors.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <map>
#include <string>

#include "ui/pictures.h"

namespace quorin {
namespace {

class hourglass : public QObject {
public:
    hourglass() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(this);
    }
    ~hourglass() override { QApplication::restoreOverrideCursor(); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool shows = event->type() == QEvent::Show;
        if (!shows && event->type() != QEvent::Hide) return false;
        if (const auto* window = qobject_cast<QWidget*>(watched); window && window->isModal()) {
            open_dialogs_ += shows ? 1 : -1;
            QApplication::changeOverrideCursor(open_dialogs_ > 0 ? Qt::ArrowCursor : Qt::WaitCursor);
        }
        return false;
    }

    int open_dialogs_ = 0;
};

}  // namespace

wait_cursor::wait_cursor(bool show) {
    if (show && qApp && QThread::currentThread() == qApp->thread()) hourglass_ = std::make_unique<hourglass>();
}

wait_cursor::~wait_cursor() = default;

}  // namespace quorin

namespace mesaform {
namespace {

struct cursor_look {
    Qt::CursorShape shape;  // for one of our own, what stands in when its drawing is missing
    const char* drawing = nullptr;
    QPoint hot_spot;
};

const std::map<cursor_id, cursor_look> looks = {
    {cursor_id::arrow, {Qt::ArrowCursor}},
    {cursor_id::text, {Qt::IBeamCursor}},
    {cursor_id::hourglass, {Qt::WaitCursor}},
    {cursor_id::cross, {Qt::CrossCursor}},
    {cursor_id::up_arrow, {Qt::UpArrowCursor}},
    {cursor_id::size_all, {Qt::SizeAllCursor}},
    {cursor_id::size_nw_se, {Qt::SizeFDiagCursor}},
    {cursor_id::size_ne_sw, {Qt::SizeBDiagCursor}},
    {cursor_id::size_west_east, {Qt::SizeHorCursor}},
    {cursor_id::size_north_south, {Qt::SizeVerCursor}},
    {cursor_id::forbidden, {Qt::ForbiddenCursor}},
    {cursor_id::working, {Qt::BusyCursor}},
    {cursor_id::help, {Qt::WhatsThisCursor}},
    {cursor_id::crosshair, {Qt::CrossCursor, "crosshair", {15, 15}}},
    {cursor_id::off_heightfield, {Qt::ForbiddenCursor, "off_heightfield", {15, 15}}},
    {cursor_id::zoom, {Qt::CrossCursor, "zoom", {12, 12}}},
    {cursor_id::camera_move, {Qt::CrossCursor, "camera_move", {6, 6}}},
    {cursor_id::camera_aim, {Qt::CrossCursor, "camera_aim", {15, 15}}},
    {cursor_id::light, {Qt::CrossCursor, "light", {15, 15}}},
    {cursor_id::sampler, {Qt::CrossCursor, "sampler", {4, 27}}},
    {cursor_id::polygon_close, {Qt::CrossCursor, "polygon_close", {15, 15}}},
    {cursor_id::texture_move, {Qt::SizeAllCursor, "texture_move", {15, 15}}},
};

QPointer<QWidget> cursor_window;

// Tools choose a cursor on every move of the pointer, so each is drawn only once. They go with the application object.
class drawn_cursors : public QObject {
public:
    static QCursor get(const cursor_look& look) {
        static QPointer<drawn_cursors> cache;
        if (!cache) cache = new drawn_cursors;
        const auto [entry, is_new] = cache->cursors_.try_emplace(&look);
        if (is_new) entry->second = draw(look);
        return entry->second;
    }

private:
    drawn_cursors() : QObject(qApp) {}

    static QCursor draw(const cursor_look& look) {
        const QPixmap picture = quorin::load_icon(std::string("cursors/") + look.drawing, qApp->devicePixelRatio());
        return picture.isNull() ? QCursor(look.shape) : QCursor(picture, look.hot_spot.x(), look.hot_spot.y());
    }

    std::map<const cursor_look*, QCursor> cursors_;
};

}  // namespace

QCursor load_cursor(cursor_id id) {
    const cursor_look& look = looks.at(id);
    return look.drawing ? drawn_cursors::get(look) : QCursor(look.shape);
}

void set_cursor_window(QWidget* window) {
    cursor_window = window;
}

void set_cursor_resource(cursor_id id) {
    if (!cursor_window) return;
    if (const QCursor cursor = load_cursor(id); cursor_window->cursor() != cursor) cursor_window->setCursor(cursor);
}

}  // namespace mesaform
