/*
 * Keeps the tools in a vector indexed by `tool_id`, built-in ones first and plug-in ones after
 * them, and passes the role of current tool between them. `select_tool` ends what the old tool was
 * doing, then goes through `try_to_select` to `make_current`, which moves the plug-in's use, the
 * attached view and the settings panel along together. The current tool, the pointer input and the
 * document hooks refer to tools or to this manager without owning them, so they are cleared before
 * tools are destroyed.
 */
#include "tools/tool_manager.h"

#include <utility>

#include "document/doc.h"
#include "document/document_hooks.h"
#include "document/open_documents.h"
#include "document/parts/brush_limit_mask.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/logging_file.h"
#include "images/overlays/app_font.h"
#include "settings/prefs.h"
#include "tools/brushes/brush_tool.h"
#include "tools/builtin_tools.h"
#include "tools/plugin_tool.h"
#include "tools/tool_plugin.h"
#include "tools/tool_settings_panel.h"
#include "tools/view_tools/marker_tool.h"
#include "ui/idle.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

std::unique_ptr<tool> make_plugin_tool(tool_id id, tool_plugin& plugin) {
    switch (plugin.declared().kind) {
        case tool_plugin::tool_kind::plain: return std::make_unique<plugin_tool>(id, plugin);
        case tool_plugin::tool_kind::brush: return std::make_unique<plugin_brush_tool>(id, plugin);
    }
    // A kind outside the enumeration ends here. The exception leaves `add_plugin_tools` with the
    // plug-ins before this one already added.
    throw quorin::text_error("Unknown tool type");
}

// Selecting one of these leaves `previous_id` alone, so the way back from zooming or panning
// survives.
bool is_only_for_looking(tool_id id) {
    return id == tool_id::zoom || id == tool_id::pan ||
           (id == tool_id::camera && preferences().space_includes_camera_tool);
}

}  // namespace

void tool_manager::init(quorin::logging_file* log, std::span<tool_plugin* const> plugins) {
    shutdown();
    // Reserves a place for each built-in id, null until filled, so that the first plug-in tool
    // lands exactly at `first_plugin`.
    tools_.resize(static_cast<std::size_t>(tool_id::first_plugin));
    for (const auto& [id, make] : builtin_tools()) tools_[static_cast<std::size_t>(id)] = make();
    add_plugin_tools(plugins);

    if (auto* markers = dynamic_cast<marker_tool*>(tool_at(tool_id::marker))) {
        markers->char_test = [](char32_t code) {
            // The fonts draw "°" with a glyph of their own.
            return code == U'\u00b0' || (code <= 0xff && quorin::app_font::has_glyph(static_cast<int>(code)));
        };
    }

    read_brush_prefs(log);
    if (log) log->printf("Tool manager initialized.\r\n");
    blur_buffer();
    if (log) log->printf("Blur tool buffer initialized.\r\n");

    set_tool_source(this);
    document_hooks().marker_tool_active = [this] { return is_current(tool_id::marker); };
    document_hooks().tool_works_on_floating_selection = [this] {
        return current_ && current_->usable_while_floating();
    };
}

void tool_manager::shutdown() {
    // The pointer input, the tool source and the hooks let go first, while the tools still exist;
    // `tools_.clear()` comes after them.
    pointer_input().forget_tool();
    set_tool_source(nullptr);
    document_hooks().marker_tool_active = nullptr;  // they ask this manager
    document_hooks().tool_works_on_floating_selection = nullptr;
    release_plugin();
    current_ = nullptr;
    current_id_ = previous_id = tool_id::camera;
    tools_.clear();
    blur_buffer_.reset();
    brush_limit_mask::instance().clear_brush_limit();
}

void tool_manager::withdraw_plugin_tools() {
    // If the camera fails, `select_tool` puts the old tool back, so a plug-in tool can still be
    // current afterwards.
    if (current_ && current_->is_plugin()) select_tool(tool_id::camera);
    if (current_ && current_->is_plugin()) {  // the default tool refused; nothing may point at a plug-in tool
        release_plugin();
        pointer_input().forget_tool();
        current_->attach(nullptr);
        current_ = nullptr;
        current_id_ = tool_id::camera;
    }
    // These ids are about to lose their places: `select_tool` would ignore them, or after a reload
    // they could name a different plug-in.
    if (previous_id >= tool_id::first_plugin) previous_id = tool_id::camera;
    if (pan_return_id >= tool_id::first_plugin) pan_return_id = tool_id::pan;
    if (tools_.size() > static_cast<std::size_t>(tool_id::first_plugin)) {
        tools_.resize(static_cast<std::size_t>(tool_id::first_plugin));
    }
    if (settings_panel) settings_panel->rebuild();
}

void tool_manager::add_plugin_tools(std::span<tool_plugin* const> plugins) {
    for (tool_plugin* plugin : plugins) {
        // The id is the index that `push_back` is about to fill: two plug-ins after the built-in
        // tools get `first_plugin` and `first_plugin` + 1.
        const auto id = static_cast<tool_id>(tools_.size());
        tools_.push_back(make_plugin_tool(id, *plugin));
        plugin->set_tool_id(id);
    }
}

tool* tool_manager::tool_at(tool_id id) {
    const auto index = static_cast<std::size_t>(id);
    return index < tools_.size() ? tools_[index].get() : nullptr;
}

void tool_manager::select_tool(tool_id id) {
    // An id without a tool changes nothing: an open press and half-typed text stay as they are.
    if (!tool_at(id)) return;
    // Both steps come before the change, so that the stroke and the typed settings still go to the
    // tool they were meant for.
    pointer_input().end_press();
    if (settings_panel) settings_panel->commit_typing();

    const tool_id old_id = current_id_;
    // Tries the new tool, then the old one, then the camera. When a tool is reselected the two ids
    // are equal, so a failure goes straight to the camera instead of trying the same tool twice.
    if (!try_to_select(id) && (old_id == id || !try_to_select(old_id))) try_to_select(tool_id::camera);
    if (view* shown = current_view()) {
        shown->setFocus();
        shown->map().invalidate_pixels();
    }
    quorin::request_idle_pass();
}

bool tool_manager::try_to_select(tool_id id) {
    try {
        make_current(id);
        return true;
    } catch (const quorin::text_error& error) {
        quorin::report_error(error.what());
    } catch (...) {
        quorin::report_error("could not switch to tool");
    }
    return false;
}

void tool_manager::make_current(tool_id id) {
    // Done before the new use is taken, so reselecting a plug-in's tool releases it once and takes
    // it once.
    release_plugin();
    tool* const chosen = tool_at(id);
    if (current_ && current_ != chosen) current_->attach(nullptr);
    current_id_ = id;
    current_ = chosen;

    if (const auto* driven = dynamic_cast<const plugged_in*>(current_)) {
        // May throw. `plugin_in_use_` is set after it, so a use that was never taken is not
        // released either.
        driven->plugin().take_use();
        plugin_in_use_ = &driven->plugin();
    }
    // Without a view the tool becomes current but stays unattached.
    if (view* shown = current_view()) {
        current_->attach(shown);
        pointer_input().tool_changed(shown->map());
    }
    // Comes after `attach`, because the panel looks at the tool's attached view to decide what to
    // show.
    if (settings_panel) settings_panel->rebuild();
    // Last, so that a tool which failed on the way does not become the one to return to.
    if (!is_only_for_looking(id)) previous_id = id;
}

void tool_manager::release_plugin() {
    // The pointer is cleared before the call, so a second release finds nothing to do.
    if (tool_plugin* plugin = std::exchange(plugin_in_use_, nullptr)) plugin->release_use();
}

void tool_manager::forget_view(view& closing) {
    // The document may live on in another view, so what a stroke has done to it must reach the journal.
    const pointer_tool* pressed = pointer_input().tool();
    if (pressed && pressed->attached_view() == &closing) pointer_input().end_press();

    // Looks at all the tools, not just the current one, since each holds its own pointer to a
    // view. Places without a tool are null.
    for (const auto& each : tools_) {
        if (each && each->attached_view() == &closing) each->attach(nullptr);
    }
}

quorin::heightfield& tool_manager::blur_buffer() {
    if (!blur_buffer_) {
        // Stored when it is complete: if shaping it throws, `blur_buffer_` stays null and the next
        // call starts again. Later calls return the same buffer with whatever it held last.
        auto buffer = std::make_unique<quorin::heightfield>();
        buffer->reshape(blur_buffer_side, blur_buffer_side);
        buffer->remove_limits();
        blur_buffer_ = std::move(buffer);
    }
    return *blur_buffer_;
}

tool_manager& toolbox() {
    open_documents();  // made first, so that it outlives the tools that listen to it
    static tool_manager manager;
    return manager;
}

}  // namespace mesaform
