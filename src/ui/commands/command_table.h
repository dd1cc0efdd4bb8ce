// Every command of the program, by name. Each feature adds its own rows from a function that the start-up calls:
//
//     void add_terrace_commands(command_table& table) {
//         table.add({
//             {"filter.terrace", "&Terrace...", "Ctrl+T", "Cut the <HF> into steps", on_filter_terrace},
//             {"view.grid", "&Grid", "", "Show the grid", &view::toggle_grid, {.checked = &view::shows_grid}},
//         });
//     }
//
// Menus and toolbars then name commands by id only. Handlers and rules get their targets as targeted.h describes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QKeyCombination>

#include "ui/commands/targeted.h"

class QAction;

namespace quorin {

struct command_options {
    targeted<bool> enabled;      // without it, the command is enabled whenever its handler's targets exist
    targeted<bool> checked;      // gives the command a check mark
    targeted<std::string> text;  // for a text that changes, such as "&Undo Smooth"
    bool radio = false;          // the mark is a bullet
    std::string icon;            // as `load_icon` names it
    std::string tip;             // the tooltip, when it is not the text
};

struct command {
    std::string id;      // "<menu or feature>.<what>", in lower case
    std::string text;    // empty in a further row for the same id, which only adds a handler for other targets
    std::string key;     // "Ctrl+Z", or several: "Ctrl+Z; Alt+Backspace"
    std::string prompt;  // for the status bar
    targeted<void> handler;
    command_options options;
};

struct command_state {
    bool enabled = false;
    bool checked = false;
    std::string text;
};

enum class command_result { done, failed, disabled };

// Where the user chose a command. A key, a menu bar and a context menu count as the menu.
enum class command_source { menu, toolbar };

// An id that the table does not hold is a mistake in the program, and throws `general_error`.
class command_table {
public:
    command_table();
    ~command_table();

    void add(std::vector<command> rows);
    void remove(std::string_view id);
    bool contains(std::string_view id) const;
    // Whether a command has this key, enabled or not. Qt hands on the key of a disabled command to the focus widget,
    // which must not take it for a key of its own.
    bool binds_key(QKeyCombination key) const;
    std::vector<std::string> ids() const;

    command_targets& targets() { return targets_; }

    command_state state(std::string_view id) const;

    // Runs the handler inside the catch ladder. A command from the menu is written to the command log first.
    command_result execute(std::string_view id, command_source source = command_source::menu);
    // What choosing it in a menu or on a toolbar does: nothing while long work holds the input gate.
    void trigger(std::string_view id, command_source source);
    // Runs before any command that was chosen, and before it is asked whether it is enabled.
    void before_command(std::function<void()> prepare) { before_command_ = std::move(prepare); }
    // Runs after the ladder has reported a handler's error.
    void on_failure(std::function<void()> react) { on_failure_ = std::move(react); }

    // The one action that all menus and toolbars share. Its key works once it is in the window's menu bar.
    QAction* action(std::string_view id);
    // Brings the actions up to date. Every idle pass does so for the program's table.
    void update_actions();
    void update_action(std::string_view id);

private:
    struct entry;

    entry& find(std::string_view id) const;
    const command* route(const entry& rows) const;

    std::map<std::string, std::unique_ptr<entry>, std::less<>> entries_;
    command_targets targets_;
    std::function<void()> before_command_;
    std::function<void()> on_failure_;
};

// The program's table.
command_table& commands();

}  // namespace quorin
