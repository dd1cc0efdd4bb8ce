/*
 * Paints either the panes or, between begin_progress and end_progress, the meter with its texts.
 * Each report enters through set_progress, which turns the fraction into a width in pixels; only a
 * change of width takes a time sample and shows the progress, while input is polled on every
 * report. Painting works from the stored state alone, so a pane text set during the work appears
 * once end_progress has repainted the bar. The bar made last is the one that instance() returns.
 */
#include "ui/status/auxilliary_status_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "platform/input/input_gate.h"
#include "platform/screen/canvas.h"
#include "ui/controls/window_geometry.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr int meter_left = 4;
constexpr int meter_top = 3;
constexpr int meter_steps = 199;
constexpr int progress_text_left = 210;
constexpr int percent_text_width = 50;
constexpr int pane_gap = 10;  // between one pane's text and the separator of the next
constexpr int etched_edge = 2;

auxilliary_status_bar* the_bar = nullptr;

// A ramp from black towards blue-green, which the filled part repeats.
QBrush meter_texture() {
    QImage ramp(7, 1, QImage::Format_RGB32);
    for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, 0, qRgb(0, 32 * x, 16 * x));
    return ramp;
}

}  // namespace

// Work that cannot be cancelled just has its events pumped. Cancellable work leaves by an
// exception, so whatever calls this must be ready to unwind in the middle of its work.
void poll_input_during_work(bool cancellable) {
    if (!cancellable) return pump_events();
    if (escape_pressed()) throw user_cancelled_process();
}

auxilliary_status_bar::auxilliary_status_bar(QWidget* parent) : QWidget(parent) {
    setFont(tahoma8_font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    panes_[0].x = 2;
    the_bar = this;
}

auxilliary_status_bar::~auxilliary_status_bar() {
    // A later bar may have taken over the pointer, and that one must stay registered.
    if (the_bar == this) the_bar = nullptr;
}

auxilliary_status_bar* auxilliary_status_bar::instance() {
    return the_bar;
}

QSize auxilliary_status_bar::sizeHint() const {
    return {3 * progress_text_left, std::max(20, fontMetrics().height() + 6)};
}

void auxilliary_status_bar::clear_panes() {
    for (pane& each : panes_) each.text.clear();
}

void auxilliary_status_bar::begin_progress(bool cancellable, bool pump_paint) {
    in_progress_ = true;
    cancellable_ = cancellable;
    pump_paint_ = pump_paint;
    progress_ = 0;
    bar_width_ = 0;
    // Drops the last estimate along with the samples. The sample at zero then gives the next
    // accepted one something to be compared with.
    remaining_ = {};
    remaining_.add_sample(0, seconds_since_start());
    redraw();
}

void auxilliary_status_bar::set_progress(float fraction) {
    // Must come before progress_ is overwritten. A fall from 0.9 to 0.1 would otherwise enter the
    // estimate as a negative rate.
    if (fraction < progress_) remaining_.forget_samples();  // a new phase, with a pace of its own
    progress_ = fraction > 0 ? std::min(fraction, 1.0f) : 0;

    // Half the work gives 0.5 * 199 + 0.5 = 100 pixels. A report that does not move the meter by a
    // pixel costs neither a sample nor a repaint, so callers may report often.
    if (const int width = to_int(progress_ * meter_steps + 0.5); width != bar_width_) {
        bar_width_ = width;
        remaining_.add_sample(fraction, seconds_since_start());
        show_progress();
    }
    // Comes last because it may throw; by then the new progress is stored and shown.
    poll_input_during_work(cancellable_);
}

void auxilliary_status_bar::end_progress() {
    in_progress_ = false;
    redraw();
}

int auxilliary_status_bar::percent_done() const {
    return to_int(progress_ * 100 + 0.5);
}

void auxilliary_status_bar::show_progress() {
    if (window()->isMinimized()) return window()->setWindowTitle(to_qt(format_text("%d%% done", percent_done())));
    redraw();
    if (pump_paint_) canvas::update_all_windows();
}

void auxilliary_status_bar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.fillRect(0, height() - etched_edge, width(), 1, palette().mid());
    painter.fillRect(0, height() - etched_edge + 1, width(), 1, palette().light());
    if (in_progress_) {
        paint_meter(painter);
        paint_progress_texts(painter);
    } else {
        paint_panes(painter);
    }
}

void auxilliary_status_bar::paint_meter(QPainter& painter) const {
    // At a height of 20 the track is 20 - 2 - 6 - 1 = 11 pixels high, which leaves room for the
    // frame of two pixels around it.
    const QRect track(meter_left, meter_top, meter_steps, height() - etched_edge - 2 * meter_top - 1);
    const QRect frame = track.adjusted(-2, -2, 2, 2);
    // Each fill covers part of the one before. What remains is a light line at the right and
    // bottom and a darker one at the left and top, so the meter looks sunken.
    painter.fillRect(frame, palette().light());
    painter.fillRect(frame.adjusted(0, 0, -1, -1), palette().mid());
    painter.fillRect(frame.adjusted(1, 1, -1, -1), palette().window());
    painter.fillRect(track, palette().base());
    // Ties the repeating ramp to the track. From the widget's corner, the track at x = 4 would
    // begin with the ramp's fifth column.
    painter.setBrushOrigin(track.topLeft());
    painter.fillRect(track.x(), track.y(), bar_width_, track.height(), meter_texture());
}

void auxilliary_status_bar::paint_progress_texts(QPainter& painter) {
    int x = progress_text_left;
    if (show_progress_percent) {
        paint_text(painter, x, format_text("%d%%", percent_done()));
        x += percent_text_width;
    }
    if (!show_time_remaining || progress_ <= 0) return;
    if (const auto seconds = remaining_.estimate(progress_)) {
        paint_text(painter, x, format_duration(*seconds, false) + " remaining");
    }
}

void auxilliary_status_bar::set_pane_text(int index, std::string_view text) {
    pane& changed = panes_.at(index);
    changed.text = text;
    // The width only grows, and clear_panes leaves it alone, so the panes further right stay put
    // after a long text has gone.
    changed.widest = std::max(changed.widest, fontMetrics().horizontalAdvance(to_qt(text)));
}

// Long projected coordinates would otherwise run into the next pane. Keeping the widest width so far spares the
// panes from jumping as the pointer moves.
int auxilliary_status_bar::shown_position(int index) const {
    int x = panes_.at(0).x;
    for (int each = 1; each <= index; ++each) {
        const pane& before = panes_.at(each - 1);
        // With panes at 2 and 100 and a first text 120 pixels wide, the second starts at max(100,
        // 2 + 120 + 10) = 132. A pane that is pushed in turn pushes those after it.
        x = std::max(panes_.at(each).x, x + before.widest + pane_gap);
    }
    return x;
}

void auxilliary_status_bar::paint_panes(QPainter& painter) const {
    const int separator_height = height() - etched_edge - 2;
    for (int index = 0; index < pane_count; ++index) {
        const std::string& text = panes_.at(index).text;
        // An empty pane draws no separator either, but its widest text still counts in
        // shown_position.
        if (text.empty()) continue;
        const int x = shown_position(index);
        painter.fillRect(x - 5, 1, 1, separator_height, palette().mid());
        painter.fillRect(x - 4, 1, 1, separator_height, palette().light());
        paint_text(painter, x, text);
    }
}

void auxilliary_status_bar::paint_text(QPainter& painter, int x, std::string_view text) const {
    painter.drawText(QRect(x, 0, width(), height() - etched_edge), Qt::AlignVCenter | Qt::TextSingleLine, to_qt(text));
}

void auxilliary_status_bar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && rbutton_callback) rbutton_callback(event->modifiers(), event->pos());
}

}  // namespace quorin
