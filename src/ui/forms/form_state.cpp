/*
 * Runs loading, saving and refreshing over all items of a form, in the order of their declaration.
 * Its flags keep these apart: nothing refreshes before the first load, during a quiet change or
 * within another refresh.
 */
#include "ui/forms/form_state.h"

#include <QScopedValueRollback>

namespace quorin {

void form_state::load() {
    {
        const QScopedValueRollback quiet(is_quiet, true);
        // An index stays usable if a load adds items, which could invalidate an iterator.
        for (size_t i = 0; i < items.size(); ++i) items[i]->load();
        for (const auto& react : on_load) react();
    }
    is_loaded = true;
    refresh();
}

void form_state::save() {
    std::vector<form_item::reaction> undo;
    try {
        for (const auto& item : items) {
            try {
                if (auto take_back = item->save()) undo.push_back(std::move(take_back));
            } catch (const form_refusal&) {
                // What the user cannot reach they cannot mend, so it keeps its old value.
                if (item->is_active()) throw;
            }
        }
        // These checks run after the items have been saved, so they see the new values in the
        // variables.
        for (const auto& check : on_save) check();
    } catch (...) {
        // Backwards, because two items may share a variable. If it went from 1 to 2 to 3, undoing
        // in reverse ends at 1, but forwards would end at 2.
        for (auto step = undo.rbegin(); step != undo.rend(); ++step) (*step)();
        throw;
    }
}

void form_state::refresh() {
    // A reaction or rule that calls `set_value` would otherwise start another refresh from within
    // this one, without end.
    if (!is_loaded || is_quiet || is_refreshing) return;
    const QScopedValueRollback refreshing(is_refreshing, true);
    for (const auto& react : on_refresh) react();
    for (const auto& item : items) item->refresh();
}

std::string form_state::log_text() const {
    std::string text;
    for (const auto& item : items) {
        if (!item->log_name_.empty()) text += "\t" + item->log_name_ + " = " + item->logged_value() + "\n";
    }
    for (const auto& lines : log_lines) text += lines();
    return text;
}

}  // namespace quorin
