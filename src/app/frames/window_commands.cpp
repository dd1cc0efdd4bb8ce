/*
 * Defines the Window menu's commands and adds them to a command table. Most act on the application
 * window passed to them when they run, so they hold no window pointer and can be added before a
 * window exists. The window list is a fixed set of numbered commands, each bound to a position
 * rather than to a window; show_window_list() then hides the positions that have no window.
 */
#include "app/frames/window_commands.h"

#include <QAction>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

#include "app/frames/app_window.h"
#include "app/frames/viewframe.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

using quorin::command;

// The list's upper limit: a twenty-first window gets no item. Adding, naming and showing the items
// all loop to this same number.
constexpr std::size_t listed_windows = 20;

std::string window_list_id(std::size_t index) {
    return "window.activate_" + std::to_string(index + 1);
}

// Null past the last frame, which the list commands use to tell that their position is empty.
viewframe* frame_at(const app_window& window, std::size_t index) {
    const auto frames = window.frames();
    return index < frames.size() ? frames[index] : nullptr;
}

// Each callback looks its frame up afresh, so after a window closes the same command serves
// whichever frame has moved into its position. Running it dereferences that frame, so it must be
// run only while enabled reports true.
command window_list_command(std::size_t index) {
    const auto text = [index](app_window& window) {
        const viewframe* frame = frame_at(window, index);
        // A lone & in a menu text marks the shortcut letter, so those in a title are doubled to
        // show as themselves.
        const QString title = frame ? frame->windowTitle().replace("&", "&&") : QString();
        // Only one-digit numbers get a shortcut key: index 0 gives "&1 ", index 9 gives "10 ".
        return (index < 9 ? "&" : "") + std::to_string(index + 1) + ' ' + title.toStdString();
    };
    return {window_list_id(index),
            "Window",
            "",
            "Activate this window",
            [index](app_window& window) { window.activate(*frame_at(window, index)); },
            {.enabled = [index](app_window& window) { return frame_at(window, index) != nullptr; },
             .checked = [index](app_window& window) { return frame_at(window, index) == window.active_frame(); },
             .text = text}};
}

// The bar is given as a pointer to member and resolved at each call. isHidden() tells whether the
// bar itself was hidden; isVisible() would also be false while its window is not shown, and the
// check mark would then be wrong.
command toolbar_command(const char* id, const char* text, const char* prompt, QToolBar* app_window::bars::*bar) {
    return {id,
            text,
            "",
            prompt,
            [bar](app_window& window) { (window.toolbars().*bar)->setVisible((window.toolbars().*bar)->isHidden()); },
            {.checked = [bar](app_window& window) { return !(window.toolbars().*bar)->isHidden(); }}};
}

command status_bars_command(const char* id, const char* text) {
    return {id,
            text,
            "",
            "Show or hide the status bars",
            &app_window::toggle_status_bars,
            {.checked = [](app_window& window) { return !window.statusBar()->isHidden(); }}};
}

}  // namespace

void add_window_commands(quorin::command_table& table) {
    using bars = app_window::bars;
    // The main toolbar and the status bars each have two commands. Both of a pair read the state
    // from the widget itself, so their check marks agree.
    table.add({
        {"window.new", "&New Window", "", "Open another window for the active document",
         [](app_window& window, viewframe& frame) { window.show_document(frame.document()); }},
        {"window.cascade", "&Cascade", "", "Arrange the windows so that they overlap",
         [](app_window& window, viewframe&) { window.workspace().cascadeSubWindows(); }},
        {"window.tile", "&Tile", "", "Arrange the windows side by side",
         [](app_window& window, viewframe&) { window.workspace().tileSubWindows(); }},

        toolbar_command("window.main_toolbar", "Tool&bar", "Show or hide the main toolbar", &bars::main),
        status_bars_command("window.status_bar", "Status Ba&r"),
        toolbar_command("window.toolbars.main", "&Main", "Show or hide the main toolbar", &bars::main),
        toolbar_command("window.toolbars.editing", "&Editing", "Show or hide the editing tools", &bars::tools),
        toolbar_command("window.toolbars.brushes", "&Brushes", "Show or hide the brushes and their sizes",
                        &bars::brushes),
        toolbar_command("window.toolbars.tool_settings", "&Tool Settings", "Show or hide the current tool's settings",
                        &bars::tool_settings),
        status_bars_command("window.toolbars.status_panels", "Status &Panels"),
        {"window.toolbars.switch_sides", "&Switch Sides", "Alt+9", "Move the tools to the other side of the window",
         &app_window::switch_toolbar_sides},

        {"plugins.none_loaded", "None loaded", "", "", [] {}, {.enabled = [] { return false; }}},
    });
    for (std::size_t index = 0; index < listed_windows; ++index) table.add({window_list_command(index)});
}

std::vector<std::string> window_list_command_ids() {
    std::vector<std::string> ids;
    for (std::size_t index = 0; index < listed_windows; ++index) ids.push_back(window_list_id(index));
    return ids;
}

// With three windows, items 1 to 3 show and 4 to 20 are hidden. The list commands must already be
// in the shared table, and a change in the number of windows shows only after another call.
void show_window_list(const app_window& window) {
    const std::size_t count = window.frames().size();
    for (std::size_t index = 0; index < listed_windows; ++index) {
        quorin::commands().action(window_list_id(index))->setVisible(index < count);
    }
}

}  // namespace mesaform
