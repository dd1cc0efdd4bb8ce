// Owns all the tools, and knows which one is current.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "heightfield/heightfield.h"
#include "tools/tool.h"

namespace quorin {
class logging_file;
}

namespace mesaform {

class tool_plugin;

class tool_manager : public tool_source {
public:
    static constexpr int blur_buffer_side = 200;

    bool brush_continuously = false;

    // Makes the tools, reads the brush preferences, and installs itself as the views' source of tools. The log may be
    // null. The plug-ins must outlive `shutdown`.
    void init(quorin::logging_file* log, std::span<tool_plugin* const> plugins = {});
    void shutdown();

    // Reload Plug-ins: the plug-in tools go, after the default tool has taken over from one that was current, and the
    // new ones come in, with ids from tool_id::first_plugin on. The built-in tools and the brush settings stay.
    void withdraw_plugin_tools();
    void add_plugin_tools(std::span<tool_plugin* const> plugins);

    // Reports a failure.
    void write_brush_prefs() const;

    // By tool_id. A place is null when the program has no such tool.
    const std::vector<std::unique_ptr<tool>>& all() const { return tools_; }
    tool* tool_at(tool_id id) override;
    tool* current_tool() override { return current_; }  // null until one has been selected
    tool_id current_tool_id() const { return current_id_; }

    // Ends an open press first. A failure is reported, and the tool that was current stays so.
    void select_tool(tool_id id) override;
    void reselect_tool() { select_tool(current_id_); }

    // The last tool that was chosen for its own sake, rather than to zoom or to pan.
    tool_id previous_id = tool_id::camera;

    // To go back to from Toggle Pan Tool.
    tool_id pan_return_id = tool_id::pan;

    // The main window's, or null. A panel enters and removes itself.
    tool_settings_panel* settings_panel = nullptr;

    void forget_view(view& closing) override;

    // Scratch for the Blur and Smudge brushes, made when first asked for.
    quorin::heightfield& blur_buffer();

private:
    void read_brush_prefs(quorin::logging_file* log);
    bool try_to_select(tool_id id);
    void make_current(tool_id id);
    void release_plugin();

    std::vector<std::unique_ptr<tool>> tools_;
    tool_id current_id_ = tool_id::camera;
    tool* current_ = nullptr;
    tool_plugin* plugin_in_use_ = nullptr;
    std::unique_ptr<quorin::heightfield> blur_buffer_;
};

// The program's one manager.
tool_manager& toolbox();

}  // namespace mesaform
