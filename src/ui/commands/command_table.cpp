/*
 * Keeps commands by id, each with one or more rows for different target types, and runs the row
 * whose targets are nearest. Both execute and update_action ask state, which routes afresh, so
 * what is shown and what may run follow the same rules. An action is made when first asked for and
 * then shared. Its clicks go through trigger, which executes the command and then refreshes the
 * action.
 */
#include "ui/commands/command_table.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <algorithm>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "platform/input/input_gate.h"
#include "ui/commands/command_menus.h"
#include "ui/exception_relay.h"
#include "ui/idle.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// The lower level is the nearer, and a row counts by its nearest target. A row without target
// types stays at the application level.
route_level level_of(const command& row, const command_targets& targets) {
    route_level level = route_level::application;
    for (const auto type : row.handler.target_types()) level = std::min(level, targets.level(type));
    return level;
}

// The text may hold several keys, so "Ctrl+Z; Alt+Backspace" gives two. No text gives an empty
// list, and a key that Qt can't read throws.
QList<QKeySequence> parse_keys(const command& row) {
    if (row.key.empty()) return {};
    const auto keys = QKeySequence::listFromString(to_qt(row.key));
    for (const QKeySequence& key : keys) {
        if (key.isEmpty() || key[0].key() == Qt::Key_unknown) throw general_error("bad key for command " + row.id);
    }
    return keys;
}

}  // namespace

struct command_table::entry {
    // The row that has the text, the key and the prompt.
    const command& description() const {
        const auto described = std::ranges::find_if(rows, [](const command& row) { return !row.text.empty(); });
        return described != rows.end() ? *described : rows.front();
    }

    // description and route hand out addresses into this vector, so none may be kept across an add
    // for the same id or a remove.
    std::vector<command> rows;
    QPointer<QAction> action;  // the application owns it, since the table may outlive that
};

command_table::command_table() = default;

command_table::~command_table() {
    // If the application has already destroyed the action, the pointer is null and the delete does
    // nothing.
    for (const auto& [id, command] : entries_) delete command->action;
}

void command_table::add(std::vector<command> rows) {
    for (command& row : rows) {
        // Called for its exception alone, and before the map is touched: a bad key must not leave
        // an entry without rows, as description relies on there being at least one.
        parse_keys(row);
        auto& known = entries_[row.id];
        if (!known) known = std::make_unique<entry>();
        for (const command& other : known->rows) {
            // Two rows for the same targets would always tie in route, and the later one could
            // never run.
            if (other.handler.target_types() == row.handler.target_types()) {
                throw general_error("command " + row.id + " is defined twice");
            }
        }
        known->rows.push_back(std::move(row));
    }
}

void command_table::remove(std::string_view id) {
    if (QAction* action = find(id).action) {
        // The deletion waits for the event loop, so the action is hidden at once.
        action->setVisible(false);
        action->deleteLater();  // it may be the one that is running
    }
    entries_.erase(entries_.find(id));
}

bool command_table::contains(std::string_view id) const {
    return entries_.contains(id);
}

// Compares whole sequences, so a key of two strokes doesn't match its first stroke.
bool command_table::binds_key(QKeyCombination key) const {
    return std::ranges::any_of(entries_, [key](const auto& named) {
        return std::ranges::any_of(named.second->rows,
                                   [key](const command& row) { return parse_keys(row).contains(QKeySequence(key)); });
    });
}

std::vector<std::string> command_table::ids() const {
    std::vector<std::string> all;
    for (const auto& [id, command] : entries_) all.push_back(id);
    return all;
}

// Throws for an unknown id, so callers that can't be sure of one ask contains first.
command_table::entry& command_table::find(std::string_view id) const {
    const auto found = entries_.find(id);
    if (found == entries_.end()) throw general_error("unknown command " + std::string(id));
    return *found->second;
}

// Gives null when no row has its targets. On a tie the row added first wins, because only a
// strictly nearer one replaces it.
const command* command_table::route(const entry& rows) const {
    const command* nearest = nullptr;
    for (const command& row : rows.rows) {
        if (!row.handler.can_call(targets_)) continue;
        if (!nearest || level_of(row, targets_) < level_of(*nearest, targets_)) nearest = &row;
    }
    return nearest;
}

command_state command_table::state(std::string_view id) const {
    const entry& rows = find(id);
    command_state state{.text = rows.description().text};
    const command* row = route(rows);
    // execute dereferences the route of an enabled command, so a state without a route must not
    // come out enabled.
    if (!row) return state;

    const command_options& rules = row->options;
    // No rule means enabled, but a rule whose own targets are absent means disabled.
    state.enabled = !rules.enabled || (rules.enabled.can_call(targets_) && rules.enabled(targets_));
    state.checked = rules.checked.can_call(targets_) && rules.checked(targets_);
    if (rules.text.can_call(targets_)) state.text = rules.text(targets_);
    return state;
}

// An unknown id throws to the caller, since find stands outside the guard. Inside it, a command
// that isn't enabled returns early and leaves the result as disabled, while an exception makes it
// failed.
command_result command_table::execute(std::string_view id, command_source source) {
    const entry& rows = find(id);
    command_result result = command_result::disabled;
    const bool came_to_its_end = run_guarded([&] {
        if (before_command_) before_command_();
        // Asked after the hook has run, so that any change the hook makes to the state counts.
        const command_state now = state(id);
        if (!now.enabled) return;
        if (source == command_source::menu) {
            const std::string path = rows.action ? main_menu_item_path(*rows.action)
                                                 : without_mnemonics(caption_text(now.text)).toStdString();
            command_log().write_message("\nMenu cmd %s\n", path.c_str());
        }

        const targeted<void> handler = route(rows)->handler;  // a copy, since it may remove its own row
        // The entry may be gone after this call, so rows must not be used below it.
        handler(targets_);
        result = command_result::done;
    });
    if (!came_to_its_end) {
        result = command_result::failed;
        if (on_failure_) on_failure_();
    }
    request_idle_pass();
    return result;
}

QAction* command_table::action(std::string_view id) {
    entry& rows = find(id);
    if (rows.action) return rows.action;

    const command& row = rows.description();
    auto* action = new QAction(QCoreApplication::instance());
    action->setObjectName(to_qt(id));
    action->setShortcuts(parse_keys(row));
    action->setStatusTip(caption_text(row.prompt));
    action->setToolTip(caption_text(row.options.tip));
    // Any row counts, since the action is made once while the route may change later.
    action->setCheckable(std::ranges::any_of(rows.rows, [](const command& any) { return !!any.options.checked; }));
    if (!row.options.icon.empty()) action->setIcon(load_action_icon(row.options.icon));
    if (row.options.radio) {
        auto* group = new QActionGroup(action);  // only for the look: the rules decide what is checked
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(action);
    }
    QObject::connect(action, &QAction::triggered, action,
                     relayed([this, id = row.id] { trigger(id, command_source::menu); }));
    // Stored before the update, which finds the action through the entry and does nothing without
    // one.
    rows.action = action;
    update_action(id);
    return action;
}

void command_table::trigger(std::string_view id, command_source source) {
    const std::string kept(id);  // the handler may remove its own row, and the text with it
    // With the gate closed nothing runs, but the line below still puts the mark right.
    if (!input_gate_closed()) execute(kept, source);
    if (contains(kept)) update_action(kept);  // Qt has toggled the mark, whatever the handler did
}

void command_table::update_action(std::string_view id) {
    QAction* action = find(id).action;
    // Nothing is shown yet, so a refresh of the whole table doesn't create actions.
    if (!action) return;
    command_state now;
    try {
        now = state(id);
    } catch (...) {
        // A message would come again with every idle pass. Left enabled, the command reports the error when it is
        // chosen.
        now = {.enabled = true, .text = find(id).description().text};
    }
    action->setEnabled(now.enabled);
    // This emits no triggered signal, so a refresh can't run the command.
    action->setChecked(now.checked);
    action->setText(caption_text(now.text));
}

// The rules run inside this loop, so they must not add or remove commands.
void command_table::update_actions() {
    for (const auto& [id, command] : entries_) update_action(id);
}

command_table& commands() {
    static command_table table;
    return table;
}

}  // namespace quorin
