/*
 * Keeps a row or column of painted buttons that are not widgets, so the bar does for them what Qt
 * would do for child widgets: layout, hit testing, mouse forwarding, tooltips and painting.
 * attach() rebuilds the whole set, and lay_out() then gives the buttons their places and the bar
 * its fixed size. Mouse events are turned into an index that serves both the buttons and their
 * names, so the two lists must stay in step. A click travels from the release through the button's
 * callback to the bar's on_command, carrying the command id.
 */
#include "app/frames/user_toolbar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QToolTip>
#include <string>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "platform/screen/dib_image.h"
#include "pluginhost/plugin_menus.h"
#include "ui/commands/command_table.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

quorin::int_point point_of(const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    return {at.x(), at.y()};
}

}  // namespace

user_toolbar::user_toolbar(QWidget* parent) : QWidget(parent) {
    setObjectName("Plug-in Tools");
    setMouseTracking(true);  // for the button under the pointer
}

// A vector leaves open in which order it destroys its elements, so popping from the back is what
// fixes the order.
user_toolbar::~user_toolbar() {
    while (!buttons_.empty()) buttons_.pop_back();  // the last first
}

void user_toolbar::attach(const std::vector<plugin_tool_button>& rows) {
    // Must come before the buttons go: it clears the prompt and forgets the old index. Otherwise
    // the pointer entering a new button at that same index would count as no change, and its
    // prompt would not be sent.
    hover(-1);
    while (!buttons_.empty()) buttons_.pop_back();
    names_.clear();
    button_count_ = 0;
    // If the mouse is held down during a rebuild, its release then finds no pressed button and
    // cannot click a new one.
    pressed_ = -1;
    enabled_ = false;
    for (const plugin_tool_button& row : rows) add_button(row);
    lay_out();
}

// Exceptions end here, so one bad row does not keep attach() from adding the rows after it. The
// name and the button are stored last: a failure while the button is being prepared leaves both
// lists as they were.
void user_toolbar::add_button(const plugin_tool_button& row) {
    try {
        auto button = std::make_unique<quorin::fake_bitmap_button>(*this, button_size, picture_size, 1);
        button->set_command(row.command_id);
        // A provisional place, at x 5, 25, 45 and so on; attach() ends with lay_out(), which sets
        // the final one.
        button->set_position(5 + button_size.width * button_count_, 2);
        ++button_count_;
        for (int y = 0; y < picture_size.height; ++y) {
            for (int x = 0; x < picture_size.width; ++x) {
                // The icon holds three bytes per pixel, row by row from the top, without padding.
                // In a picture 16 wide, pixel (2, 1) would start at byte (16 + 2) * 3 = 54.
                const auto at = static_cast<std::size_t>((y * picture_size.width + x) * 3);
                const quorin::packed_color pixel{row.icon[at], row.icon[at + 1], row.icon[at + 2]};
                // Just the exact triple 0, 0, 1 is skipped, so pure black is still drawn.
                if (pixel.red == 0 && pixel.green == 0 && pixel.blue == 1) continue;  // transparent
                button->set_pixel(x, y, pixel);
            }
        }
        // The bar's on_command is looked up at the click, not copied now, so it may be set or
        // replaced after attach(). Capturing this is sound because the bar owns the button.
        button->on_command = [this](int command) {
            if (on_command) on_command(command);
        };
        names_.push_back(row.name);
        buttons_.push_back(std::move(button));
        buttons_.back()->set_visible(true);
    } catch (const quorin::text_error& error) {
        quorin::report_error(error.what());
    } catch (const quorin::string_error& error) {
        quorin::report_error(error.text);
    } catch (...) {
        quorin::report_error("unknown error occurred while building toolbar");
    }
}

// With duplicate ids the first button wins. The bar keeps ownership, and the pointer is good only
// until the next attach().
quorin::fake_bitmap_button* user_toolbar::find_button(int command_id) const {
    for (const auto& button : buttons_)
        if (button->get_command() == command_id) return button.get();
    return nullptr;
}

void user_toolbar::set_button_down(int command_id, bool on) {
    if (quorin::fake_bitmap_button* button = find_button(command_id)) button->set_down(on);
}

// Reaches just the buttons present now. attach() sets the state back to disabled, so a caller must
// enable the bar again after each rebuild.
void user_toolbar::enable_buttons(bool on) {
    enabled_ = on;
    for (const auto& button : buttons_) button->set_enabled(on);
}

void user_toolbar::set_orientation(Qt::Orientation orientation) {
    orientation_ = orientation;
    lay_out();
}

// Along a row each button steps by 21 pixels while the bar grows by 20 per button.
void user_toolbar::lay_out() {
    const bool horizontal = orientation_ == Qt::Horizontal;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int n = static_cast<int>(i);
        if (horizontal)
            buttons_[i]->set_position(5 + 21 * n, 4);
        else
            buttons_[i]->set_position(4, 7 + 20 * n);
    }
    // The size follows from the orientation and the number of buttons, so both must be settled by
    // now. Three buttons give 72 x 26 along a row and 32 x 72 down a side.
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

QSize user_toolbar::sizeHint() const {
    const int n = static_cast<int>(buttons_.size());
    return orientation_ == Qt::Horizontal ? QSize(20 * n + 12, 26) : QSize(32, 19 * n + 15);
}

int user_toolbar::button_at(quorin::int_point point) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->hit_test(point)) return static_cast<int>(i);
    return -1;
}

// Sends a status tip only when the button changes, not at each mouse move. For -1 the prompt stays
// empty, which clears the previous one.
void user_toolbar::hover(int button) {
    if (button == hovered_) return;
    hovered_ = button;
    std::string prompt;
    if (button >= 0) {
        const std::string command = plugin_command_name(buttons_[static_cast<std::size_t>(button)]->get_command());
        // The name stands in both when the table lacks the command and when the command has no
        // status tip.
        if (quorin::commands().contains(command))
            prompt = quorin::commands().action(command)->statusTip().toStdString();
        if (prompt.empty()) prompt = names_[static_cast<std::size_t>(button)];
    }
    QStatusTipEvent tip(quorin::to_qt(prompt));
    // sendEvent delivers before it returns, so the event can live on the stack.
    QCoreApplication::sendEvent(this, &tip);
}

// Qt sees one widget here, so the bar finds the button itself. Passing the button's rectangle
// makes Qt hide the tip once the pointer leaves that button, even while it is still over the bar.
bool user_toolbar::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int button = button_at({help->pos().x(), help->pos().y()});
    if (button < 0) {
        QToolTip::hideText();
        event->ignore();
    } else {
        const auto at = static_cast<std::size_t>(button);
        QToolTip::showText(help->globalPos(), quorin::to_qt(names_[at]), this,
                           quorin::to_qrect(buttons_[at]->get_rect()));
    }
    return true;
}

void user_toolbar::leaveEvent(QEvent* event) {
    hover(-1);
    QWidget::leaveEvent(event);
}

void user_toolbar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // At a width of 72 the dark frame covers columns 0 to 70, and the light one, shifted by a
    // pixel, columns 1 to 71, the last of the bar. The light one is drawn second and lies on top
    // where they cross.
    const QRect frame = rect().adjusted(0, 0, -2, -2);  // less one pixel, and room for the highlight
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette().dark().color());
    painter.drawRect(frame);
    painter.setPen(palette().light().color());
    painter.drawRect(frame.translated(1, 1));
    for (const auto& button : buttons_) button->paint(painter);
}

void user_toolbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = -1;
    const quorin::int_point at = point_of(*event);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->hit_test(at)) {
            pressed_ = static_cast<int>(i);
            buttons_[i]->on_mouse_down();
            return;
        }
    }
    event->ignore();  // the bar's own handling: it is dragged
}

void user_toolbar::mouseMoveEvent(QMouseEvent* event) {
    // Hovering is followed only while no mouse button is down. During a press the moves go to the
    // pressed button, wherever the pointer is, and the prompt stays as it was.
    if (event->buttons() == Qt::NoButton) return hover(button_at(point_of(*event)));
    if (pressed_ < 0 || static_cast<std::size_t>(pressed_) >= buttons_.size()) return event->ignore();
    buttons_[static_cast<std::size_t>(pressed_)]->on_mouse_move(point_of(*event));
}

void user_toolbar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ < 0 || static_cast<std::size_t>(pressed_) >= buttons_.size())
        return event->ignore();
    // The release may run a command, and Qt does not support exceptions that pass through its
    // event handlers, so they are stopped here.
    quorin::run_guarded([&] { buttons_[static_cast<std::size_t>(pressed_)]->on_mouse_up(point_of(*event)); });
}

}  // namespace mesaform
