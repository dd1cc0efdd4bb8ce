// Text: a click opens the font dialog, and the text becomes a floating selection with its top left corner at the
// clicked heixel. The rectangle selection tool takes over, so that the piece can be moved and dropped at once.
#include <memory>
#include <string>

#include "document/doc.h"
#include "edits/shapes/text_selection.h"
#include "platform/input/input_gate.h"
#include "settings/user_elevs.h"
#include "tools/shapes/shape_tools.h"
#include "tools/shapes/text_tool_dialog.h"
#include "tools/tool.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "views/view.h"

namespace mesaform {
namespace {

class text_tool : public tool {
public:
    text_tool() : tool(tool_id::text, "Text") {}

    void set_cursor(bool, const pointer_position&) override { set_cursor_resource(cursor_id::crosshair); }

    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        panel.add_label("Click where text should start");
    }

protected:
    bool on_hover(tool_event& event) override {
        set_cursor(false, event.position);
        draw_outline_at_current();
        show_pointer_status(event.position);
        return true;
    }

    bool on_left_down(tool_event&) override { return false; }
    bool on_left_drag(tool_event&) override { return false; }

    // The tool changes once this event is over, not in the middle of its handling, and by its command, which the
    // command log records as if it had been chosen.
    bool on_left_up(tool_event& event) override {
        if (place_text(event)) {
            quorin::post_when_gate_open(attached_view(), [] { quorin::commands().execute("tool.select_rect"); });
        }
        return true;
    }

    bool on_right_down(tool_event&) override { return false; }
    bool on_right_drag(tool_event&) override { return false; }
    bool on_right_up(tool_event&) override { return false; }

private:
    // Whether it made the piece. The dialog keeps the font, the smoothing and the text for the next click.
    bool place_text(const tool_event& release) {
        if (!release.position.inside) return false;
        doc& document = this->document();
        text_tool_choices choices{font_, elev_measure(user_elevations().primary.text, document.elevation_mapping()),
                                  antialias_, text_};
        if (!text_tool_dialog(choices, attached_view()).confirmed()) return false;
        font_ = choices.font;
        antialias_ = choices.antialias;
        text_ = choices.text;
        if (text_.empty()) return false;

        ground_point_measure at;
        at.bind(document.coordsys());
        at.set_from_pixel_point(heixel_of(release.position));
        auto edit = std::make_unique<selection_create_from_text_edit>();
        edit->set_parameters(text_, at, choices.height, font_, antialias_);
        document.perform_edit(std::move(edit));
        return true;
    }

    quorin::text_font font_;
    bool antialias_ = false;
    std::string text_;
};

}  // namespace

std::unique_ptr<tool> make_text_tool() {
    return std::make_unique<text_tool>();
}

}  // namespace mesaform
