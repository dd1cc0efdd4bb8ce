// A row of small buttons whose pictures are cut from one strip, like the panels above the map and the scene.
//
// Its listeners hear of clicks and of the button under the pointer, with a number as the parameter, under the codes
// that its owner chose. It is a listener itself, of its owner, who sends it `toolbar_owner_event::settings_changed`.
//
// The buttons keep their places however narrow the window is. Those that it cannot show whole wait behind a button at
// its right end, which lists them in a menu; choosing one there is clicking it.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/pathspec.h"
#include "foundation/objects/notifier.h"
#include "ui/controls/fake_bitmap_button.h"

namespace quorin {

// What the owner of a toolbar tells it.
enum class toolbar_owner_event {
    settings_changed = 8,  // any of those that the buttons show: the toolbar asks for the state of every button
};

struct toolbar_description {
    struct button {
        int image_index = 0;  // which picture of the strip
        int command = 0;
    };

    pathspec strip_image;
    std::vector<button> buttons;
    std::vector<int> separators;  // the commands that begin a new group
    int_size image_size;
    int_size button_size;
    int picture_scale = 1;  // pixels of the strip to one of the window's, for a screen that scales
    std::optional<packed_color> transparent_colour;  // for a strip without alpha
    packed_color face_colour;
    int press_offset = 0;
    int left_margin = 0;
    int top_margin = 0;
    int right_margin = 0;
    int bottom_margin = 0;
    int gap = 0;
    float alpha_gamma = 1;
    bool draw_border = false;

    // What the toolbar sends: codes of the owner's events, whose listener hears them.
    int command_event = 0;
    int hover_event = 0;
    std::optional<int> double_click_event;  // beside the buttons
    std::function<bool(int command)> state_of;
    // A button's line in the menu of those that do not fit.
    std::function<std::string(int command)> text_of;
};

class toolbar_window : public QWidget, public listener, public notifier {
public:
    // Added to the command of a button that was up when it was clicked.
    static constexpr int switched_on = 0x8000;
    // The hover event's parameter while the pointer is over no button.
    static constexpr int no_button = 0xffff;

    explicit toolbar_window(QWidget* parent = nullptr);

    static int_size desired_size(const toolbar_description& description);

    // Throws when the strip cannot be read.
    void create_buttons(toolbar_description description);
    const std::vector<fake_bitmap_button>& buttons() const { return buttons_; }
    // The buttons before this one fit; the rest are in the menu of the overflow button.
    std::size_t shown_count() const { return shown_count_; }
    // Null while every button fits.
    const fake_bitmap_button* overflow_button() const;

    // A command that no button has stands for the first button.
    std::size_t index_of_command(int command) const;
    bool state_of_command(int command) const;
    void set_button_state(int command, bool down);
    void update_states();

    void on_notify(int code, void* param) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void add_button(const toolbar_description::button& entry, int x, const QImage& strip);
    fake_bitmap_button* button_at(int_point point);
    void report_command(int command) const;
    void make_overflow_button();
    void fit_to_width();
    void show_overflow_menu();

    toolbar_description description_;
    std::vector<fake_bitmap_button> buttons_;
    std::vector<bool> states_;  // as the owner gave them: a held button is down whatever its state
    std::optional<fake_bitmap_button> overflow_;
    std::size_t shown_count_ = 0;
    fake_bitmap_button* pressed_ = nullptr;
};

}  // namespace quorin
