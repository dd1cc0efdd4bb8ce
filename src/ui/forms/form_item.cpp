/*
 * Implements what form items share: captions, focus, reachability, and the difference between
 * changes by the user and by the program. A user's change runs the item's reactions and then
 * refreshes the whole form through the shared `form_state`. A change by the program raises the
 * quiet flag there, which mutes the reactions, and refreshes afterwards. A refresh asks the item's
 * enabling and visibility rules again.
 */
#include "ui/forms/form_item.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>

#include "ui/forms/dialog_form.h"
#include "ui/forms/form_state.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// `QTabWidget` keeps its pages in an inner `QStackedWidget`, so the tabs are the page's
// grandparent.
QTabWidget* tabs_holding(const QWidget* page) {
    const auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

}  // namespace

void form_item::set_label(std::string_view text) {
    if (label_) {
        label_->setText(caption_text(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control_)) {
        button->setText(caption_text(text));
    } else if (auto* group = qobject_cast<QGroupBox*>(control_)) {
        group->setTitle(caption_text(text));
    }
}

void form_item::set_name(std::string_view name) {
    control_->setObjectName(to_qt(name));
    control_->setAccessibleName(to_qt(name));
}

void form_item::pass_focus_to(QWidget* inner) {
    control_->setFocusProxy(inner);
    if (label_) label_->setBuddy(inner);
}

dialog_form& form_item::beside() {
    // The line is made once and then reused, so repeated calls add to the same one.
    if (!beside_) beside_ = &dialog_form::continue_line(*state_, *cell_);
    return *beside_;
}

bool form_item::is_active() const {
    for (const QWidget* widget = control_; widget && widget != state_->host; widget = widget->parentWidget()) {
        // Qt also reports children as hidden before the dialog is first shown; the attribute
        // singles out those hidden on purpose. A page behind another tab is hidden as well, but
        // the user can get to it, so it does not count.
        const bool was_hidden = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (was_hidden && !tabs_holding(widget)) return false;
    }
    return control_->isEnabledTo(state_->host);
}

void form_item::focus() const {
    for (QWidget* widget = control_; widget; widget = widget->parentWidget()) {
        // Tabs may be nested, so the walk goes up to the window and brings each enclosing page to
        // the front.
        if (QTabWidget* tabs = tabs_holding(widget)) tabs->setCurrentWidget(widget);
    }
    control_->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control_)) edit->selectAll();
}

void form_item::changed() {
    if (!state_->is_loaded || state_->is_quiet) return;
    for (const auto& react : on_change_) react();
    state_->refresh();
}

void form_item::refresh() {
    if (is_enabled_) {
        const bool enabled = is_enabled_();
        // The cell, not the control, is switched, so that the fields beside it follow. The label
        // lies outside the cell and needs its own call.
        cell_->setEnabled(enabled);
        if (label_) label_->setEnabled(enabled);
    }
    if (is_visible_) {
        const bool visible = is_visible_();
        if (rows_) {
            rows_->setRowVisible(cell_, visible);
        } else if (QTabWidget* tabs = tabs_holding(cell_)) {
            tabs->setTabVisible(tabs->indexOf(cell_), visible);
        } else {
            cell_->setVisible(visible);
        }
    }
}

void form_item::show_quietly(const reaction& change) {
    {
        // The rollback restores the earlier value rather than false. Inside `form_state::load` the
        // form therefore stays quiet, and the refresh below does nothing until loading is done.
        const QScopedValueRollback quiet(state_->is_quiet, true);
        change();
    }
    state_->refresh();
}

QObject* form_item::connections() const {
    // This object is the last member of `form_state` and so is destroyed first, which cuts the
    // connections while the items still exist.
    return &state_->connections;
}

}  // namespace quorin
