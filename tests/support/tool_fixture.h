// A view with the tools and their settings panel. The pointer goes by way of the map pane, as the user's does.
//
//     TEST_F(raise, heaps_up_the_ground) {
//         start(tool_id::raise);
//         type_into_field(0, "5 px");
//         drag({{10, 10}, {20, 10}});
#pragma once

#include <QPoint>
#include <string_view>
#include <vector>

#include "support/view_fixture.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "views/main_window_services.h"
#include "views/map/map_pane.h"

namespace test {

class tool_fixture : public view_fixture, public mesaform::main_window_services {
protected:
    using heixel = quorin::int_point;

    mesaform::tool_settings_panel panel;

    // Starts the tool manager, and adds the tool commands.
    tool_fixture();
    ~tool_fixture() override;

    // Selects the tool. The first call opens the view, with the map at 1:1 and centred.
    mesaform::tool& start(mesaform::tool_id id);
    void zoom_map(mesaform::map_zoom zoom);

    // The pixel of the map pane in the middle of a heixel, which need not be on the heightfield.
    QPoint pixel_at(heixel place) const;

    void hover(heixel place, Qt::KeyboardModifiers keys = {});
    void press(heixel place, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    void move_to(heixel place, Qt::KeyboardModifiers keys = {});  // with the button of the press
    void release(heixel place, Qt::KeyboardModifiers keys = {});
    void click(heixel place, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {});
    void drag(const std::vector<heixel>& path, Qt::MouseButton = Qt::LeftButton, Qt::KeyboardModifiers keys = {});

    // As the user works the panel.
    void type_into_field(int field, std::string_view text);
    void choose_in_list(int list, std::string_view item);
    void click_check_box();
    std::string label_text(int label = 0) const;

    int edits_done() const { return document.journal.position() + 1; }

    mesaform::view* active_view() override { return view.get(); }
    void refresh_tool_ui() override { panel.refresh_tool_ui(); }

private:
    Qt::MouseButton held_ = Qt::NoButton;
};

}  // namespace test
