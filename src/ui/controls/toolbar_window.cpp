#include "ui/controls/toolbar_window.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/screen/dib_image.h"
#include "ui/pictures.h"

namespace quorin {
namespace {

int group_gap(const toolbar_description& description) {
    return (description.button_size.width + 1) / 2;
}

// A button's frame takes one more column.
int button_pitch(const toolbar_description& description) {
    return description.button_size.width + 1;
}

void copy_picture(fake_bitmap_button& button, const QImage& picture, const toolbar_description& description) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const packed_color color = to_packed_color(pixel);
            if (picture.hasAlphaChannel()) {
                const float faded = std::pow(1 - pixel.alphaF(), 1 / description.alpha_gamma);
                button.set_pixel(x, y, color);
                button.blend_pixel(x, y, description.face_colour, faded);
            } else if (color != description.transparent_colour) {
                button.set_pixel(x, y, color);
            }
        }
    }
}

// Two arrows that point right, in the outline colour of the program's pictures.
QImage overflow_picture(int_size size, packed_color face) {
    QImage picture(size.width, size.height, QImage::Format_RGB32);
    picture.fill(to_qcolor(face));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = size.height / 12.0;
    painter.setPen(QPen(QColor(0x37, 0x47, 0x4f), 1.5 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double middle_x = size.width / 2.0;
    const double middle_y = size.height / 2.0;
    for (const double tip : {middle_x, middle_x + 4 * unit}) {
        QPainterPath arrow({tip - 3 * unit, middle_y - 3.5 * unit});
        arrow.lineTo(tip, middle_y);
        arrow.lineTo(tip - 3 * unit, middle_y + 3.5 * unit);
        painter.drawPath(arrow);
    }
    return picture;
}

}  // namespace

toolbar_window::toolbar_window(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int_size toolbar_window::desired_size(const toolbar_description& description) {
    const int count = static_cast<int>(description.buttons.size());
    const int separators = static_cast<int>(description.separators.size());
    const int row = button_pitch(description) * count + description.gap * std::max(count - 1, 0) +
                    group_gap(description) * separators;
    return {description.left_margin + row + description.right_margin,
            description.top_margin + description.button_size.height + description.bottom_margin};
}

QSize toolbar_window::sizeHint() const {
    const int_size size = desired_size(description_);
    return {size.width, size.height};
}

void toolbar_window::create_buttons(toolbar_description description) {
    const QImage strip = read_picture(description.strip_image);
    description_ = std::move(description);
    pressed_ = nullptr;
    buttons_.clear();
    overflow_.reset();
    states_.assign(description_.buttons.size(), false);

    int x = description_.left_margin;
    for (const auto& entry : description_.buttons) {
        if (std::ranges::count(description_.separators, entry.command) > 0) {
            x += group_gap(description_);
        } else if (!buttons_.empty()) {
            x += description_.gap;
        }
        add_button(entry, x, strip);
        x += button_pitch(description_);
    }
    make_overflow_button();
    fit_to_width();
    update_states();
    updateGeometry();
    update();
}

void toolbar_window::add_button(const toolbar_description::button& entry, int x, const QImage& strip) {
    const int scale = description_.picture_scale;
    const int_size cell{description_.image_size.width * scale, description_.image_size.height * scale};
    auto& button = buttons_.emplace_back(*this, description_.button_size, description_.image_size,
                                         description_.press_offset, scale);
    button.set_face_colour(description_.face_colour);
    button.set_flat(true);
    button.set_command(entry.command);
    button.set_position(x, description_.top_margin);
    button.on_command = [this](int command) { report_command(command); };
    copy_picture(button, strip.copy(entry.image_index * cell.width, 0, cell.width, cell.height), description_);
    button.set_visible(true);
    button.set_enabled(true);
}

void toolbar_window::make_overflow_button() {
    const int_size cell = description_.image_size;
    overflow_.emplace(*this, description_.button_size, cell, description_.press_offset);
    overflow_->set_face_colour(description_.face_colour);
    overflow_->set_flat(true);
    overflow_->set_command(no_button);
    overflow_->on_command = [this](int) { show_overflow_menu(); };
    const QImage picture = overflow_picture(cell, description_.face_colour);
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) overflow_->set_pixel(x, y, to_packed_color(picture.pixelColor(x, y)));
    }
    overflow_->set_enabled(true);
}

// A button fits when its frame does. Once one does not, the overflow button takes the end of the row, and the buttons
// that it covers join the menu too.
void toolbar_window::fit_to_width() {
    const int room = width() - description_.right_margin;
    const auto reaches = [&](std::size_t count) { return buttons_[count - 1].get_rect().right + 1; };
    std::size_t shown = buttons_.size();
    while (shown > 0 && reaches(shown) > room) --shown;
    if (overflow_ && shown < buttons_.size()) {
        const int overflow_left = std::max(room - button_pitch(description_), description_.left_margin);
        while (shown > 0 && reaches(shown) + description_.gap > overflow_left) --shown;
        overflow_->set_position(overflow_left, description_.top_margin);
    }
    shown_count_ = shown;
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i].set_visible(i < shown);
    if (overflow_) overflow_->set_visible(shown < buttons_.size());
    update();
}

const fake_bitmap_button* toolbar_window::overflow_button() const {
    return overflow_ && overflow_->is_visible() ? &*overflow_ : nullptr;
}

void toolbar_window::show_overflow_menu() {
    // Whatever closes the window while the menu is open must not take the menu with it.
    QMenu menu;
    menu.winId();
    if (QWindow* window = this->window()->windowHandle()) menu.windowHandle()->setTransientParent(window);
    const QPointer<toolbar_window> alive(this);
    for (std::size_t i = shown_count_; i < buttons_.size(); ++i) {
        const int command = buttons_[i].get_command();
        if (i > shown_count_ && std::ranges::count(description_.separators, command) > 0) menu.addSeparator();
        const std::string text = description_.text_of ? description_.text_of(command) : std::string();
        QAction* item =
            menu.addAction(QPixmap::fromImage(to_qimage(buttons_[i].image())), QString::fromStdString(text));
        item->setCheckable(true);
        item->setChecked(states_[i]);
        item->setData(command);
    }
    connect(&menu, &QMenu::hovered, this, [this](const QAction* item) {
        if (item->isSeparator()) return;
        notify_code(description_.hover_event, number_as_param(item->data().toInt()));
    });
    connect(&menu, &QMenu::aboutToHide, this,
            [this] { notify_code(description_.hover_event, number_as_param(no_button)); });

    const pixel_rect place = overflow_->get_rect();
    const QAction* chosen = menu.exec(mapToGlobal(QPoint(place.left, place.bottom + 1)));
    if (!alive) return;
    overflow_->set_down(false);
    if (chosen) report_command(chosen->data().toInt());
}

std::size_t toolbar_window::index_of_command(int command) const {
    const auto found = std::ranges::find(buttons_, command, &fake_bitmap_button::get_command);
    return found == buttons_.end() ? 0 : found - buttons_.begin();
}

bool toolbar_window::state_of_command(int command) const {
    return !buttons_.empty() && states_[index_of_command(command)];
}

void toolbar_window::set_button_state(int command, bool down) {
    if (buttons_.empty()) return;
    const std::size_t index = index_of_command(command);
    states_[index] = down;
    buttons_[index].set_down(down);
}

void toolbar_window::update_states() {
    for (const fake_bitmap_button& button : buttons_) {
        const int command = button.get_command();
        set_button_state(command, description_.state_of && description_.state_of(command));
    }
}

void toolbar_window::on_notify(int code, void*) {
    if (code == event_code(toolbar_owner_event::settings_changed)) update_states();
}

void toolbar_window::report_command(int command) const {
    notify_code(description_.command_event,
                number_as_param(state_of_command(command) ? command : command + switched_on));
}

fake_bitmap_button* toolbar_window::button_at(int_point point) {
    const auto shown = std::span(buttons_).first(shown_count_);
    const auto found = std::ranges::find_if(shown, [&](const auto& button) { return button.hit_test(point); });
    if (found != shown.end()) return &*found;
    return overflow_button() && overflow_->hit_test(point) ? &*overflow_ : nullptr;
}

void toolbar_window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect face = rect();
    if (description_.draw_border) {
        painter.fillRect(face, Qt::black);
        painter.fillRect(face.adjusted(0, 0, -1, -1), palette().light());
        face.adjust(1, 1, -1, -1);
    }
    painter.fillRect(face, to_qcolor(description_.face_colour));
    for (const fake_bitmap_button& button : buttons_) button.paint(painter);
    if (overflow_) overflow_->paint(painter);
}

void toolbar_window::resizeEvent(QResizeEvent*) {
    fit_to_width();
}

void toolbar_window::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = button_at(to_int_point(event->pos()));
    if (pressed_) pressed_->on_mouse_down();
}

void toolbar_window::mouseMoveEvent(QMouseEvent* event) {
    const int_point point = to_int_point(event->pos());
    const fake_bitmap_button* hovered = button_at(point);
    notify_code(description_.hover_event, number_as_param(hovered ? hovered->get_command() : no_button));
    if (pressed_) pressed_->on_mouse_move(point);
}

void toolbar_window::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    fake_bitmap_button& button = *std::exchange(pressed_, nullptr);
    const int_point point = to_int_point(event->pos());
    const bool inside = button.hit_test(point);
    button.on_mouse_up(point);
    if (!inside) update_states();
}

void toolbar_window::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);  // on a button, it is just a second click
    if (event->button() == Qt::LeftButton && !pressed_ && description_.double_click_event) {
        notify_code(*description_.double_click_event);
    }
}

}  // namespace quorin
