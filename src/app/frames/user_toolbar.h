// The Plug-in Tools toolbar: one button per tool plug-in, with the plug-in's own icon, that selects its tool. The
// buttons are no windows: the bar paints them inside an etched frame and hands them the mouse. As on the program's own
// toolbars, the tool's name is a button's tooltip, and its command's prompt goes to the status bar while the pointer is
// over it: the plug-in's description, or else its name, since a plug-in may give no icon to tell its button by.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pluginhost/plugin_tools.h"
#include "ui/controls/fake_bitmap_button.h"

namespace mesaform {

class user_toolbar : public QWidget {
public:
    static constexpr quorin::int_size button_size{20, 19};
    static constexpr quorin::int_size picture_size{MSF_ICON_WIDTH, MSF_ICON_HEIGHT};

    explicit user_toolbar(QWidget* parent = nullptr);
    ~user_toolbar() override;

    // A clicked button's command id.
    std::function<void(int command_id)> on_command;

    // The buttons of these rows, in their order, in place of those it had. A button that cannot be built is reported
    // and left out. New buttons are shown, but disabled.
    void attach(const std::vector<plugin_tool_button>& rows);
    void add_button(const plugin_tool_button& row);

    const std::vector<std::unique_ptr<quorin::fake_bitmap_button>>& buttons() const { return buttons_; }
    // Null when no button has the command.
    quorin::fake_bitmap_button* find_button(int command_id) const;

    void set_button_down(int command_id, bool on);
    void enable_buttons(bool on);
    bool buttons_enabled() const { return enabled_; }

    // Docked along the top or the bottom, or down a side.
    void set_orientation(Qt::Orientation orientation);
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void lay_out();
    int button_at(quorin::int_point point) const;  // -1 for none
    void hover(int button);

    std::vector<std::unique_ptr<quorin::fake_bitmap_button>> buttons_;
    std::vector<std::string> names_;  // in step with buttons_
    int hovered_ = -1;
    int button_count_ = 0;  // places each new button
    int pressed_ = -1;      // the button under the last press
    bool enabled_ = false;
    Qt::Orientation orientation_ = Qt::Horizontal;
};

}  // namespace mesaform
