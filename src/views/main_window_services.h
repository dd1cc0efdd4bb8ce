// What the views ask of the main window, which installs itself at start-up. Until it does, each call does nothing.
#pragma once

#include <memory>
#include <span>

#include "foundation/files/pathspec.h"

namespace mesaform {

class doc;
class view;

class main_window_services {
public:
    virtual ~main_window_services() = default;

    // Of the active document window.
    virtual view* active_view() { return nullptr; }

    // Time to show the global elevations and to bring the plug-in menus up to date.
    virtual void view_activated(view& /*active*/) {}

    // A tool has changed the user elevations.
    virtual void show_global_elevations() {}

    // The tool settings panel.
    virtual void refresh_tool_ui() {}
    virtual void focus_tool_settings() {}

    // A window on a document that was made elsewhere, such as by an import. Null without a main window.
    virtual view* open_document_window(std::shared_ptr<doc> /*document*/) { return nullptr; }

    // Files that were dropped on a pane which had no use for them.
    virtual void open_dropped_files(std::span<const quorin::pathspec> /*files*/) {}
};

main_window_services& main_window();

// The caller keeps the window alive; null returns to having none.
void set_main_window(main_window_services* window);

}  // namespace mesaform
