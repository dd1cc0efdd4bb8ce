/*
 * Shows the current tool's settings in a row of controls taken from a fixed pool, and carries the
 * user's changes back to the tool. `rebuild` hides everything, lets the tool add what it needs,
 * and has it fill in its values; each added control goes through `next_free`, `append` and
 * `lay_out`. A change comes back through `commit_edit`, which tries the typed texts before the
 * tool reads them. `rebuilding_` and `refusing_` stop the signals that these steps raise
 * themselves from reaching the tool.
 */
#include "tools/tool_settings_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <algorithm>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/number_text.h"
#include "tools/tool_manager.h"
#include "ui/exception_relay.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

using quorin::relayed;
using quorin::to_qt;

// In pixels, except the field width, which `lay_out` multiplies by the width of a "0".
constexpr int margin = 6;
constexpr int gap_between_settings = 10;
constexpr int gap_after_label = 5;
constexpr int field_width_in_digits = 10;

}  // namespace

tool_settings_panel::tool_settings_panel(QWidget* parent) : QWidget(parent) {
    const auto commit = relayed([this] { commit_edit(); });
    // The button and the check box share one report, so a tool that shows both has to look at
    // `checked()` to see what changed.
    const auto clicked = relayed([this] { tell_tool(&tool::settings_button_clicked); });
    for (QLabel*& label : pool_.labels) {
        label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
    }
    for (QLineEdit*& field : pool_.fields) {
        field = new QLineEdit(this);
        connect(field, &QLineEdit::editingFinished, this, commit);
    }
    for (QComboBox*& list : pool_.lists) {
        list = new QComboBox(this);
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Qt raises `activated`, like `clicked` below, for the user's actions and not for
        // `setCurrentIndex` or `setChecked`. That is why a tool can show its values without being
        // told of them.
        connect(list, &QComboBox::activated, this, commit);
    }
    pool_.button = new QPushButton(this);
    pool_.check_box = new QCheckBox(this);
    connect(pool_.button, &QPushButton::clicked, this, clicked);
    connect(pool_.check_box, &QCheckBox::clicked, this, clicked);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle("Current Tool Properties");
    // `next_free` takes hidden to mean unused, so the whole pool has to start hidden.
    hide_controls();
    // Last, because from here on the manager may call `rebuild`, which needs the complete pool.
    toolbox().settings_panel = this;
}

tool_settings_panel::~tool_settings_panel() {
    // A field that loses the focus as it goes would report to what is left of this object.
    for (QLineEdit* field : pool_.fields) field->disconnect(this);
    // A newer panel may have entered itself since; its entry must stay.
    if (toolbox().settings_panel == this) toolbox().settings_panel = nullptr;
}

// ---- Following the current tool ----

void tool_settings_panel::rebuild() {
    tool* const current = toolbox().current_tool();
    // A tool without a view counts as none, which leads to the text about no open document.
    const auto wanted = current && current->attached_view() ? std::optional(current->id()) : std::nullopt;
    // `built_` tells "never built" from "built for no tool", as `built_for_` is empty in both
    // cases. Without it the first call with no document open would return early and leave the
    // strip blank.
    if (rebuilding_ || (built_ && wanted == built_for_)) return;

    const QScopedValueRollback scope(rebuilding_, true);
    built_ = true;
    // Set before the tool builds, so that `shown_tool` already recognises it.
    built_for_ = wanted;
    hide_controls();
    if (wanted) {
        current->build_settings_panel(*this);
        current->show_settings(*this);
    } else {
        set_title("Tool Settings");
        add_label("No document open for editing.");
    }
    updateGeometry();
}

tool* tool_settings_panel::shown_tool() const {
    tool* const current = toolbox().current_tool();
    // Between a change of tool and the next `rebuild` the ids differ and this gives null, so a
    // tool does not read controls laid out for another.
    return current && current->attached_view() && built_for_ == current->id() ? current : nullptr;
}

void tool_settings_panel::refresh_tool_ui() {
    // Returns at once if the tool is unchanged, so the values are shown by the call after it.
    rebuild();
    tell_tool(&tool::show_settings);
}

void tool_settings_panel::commit_edit() {
    if (refusing_) return;
    // Cleared even if the text is then refused or no tool is there, so that `commit_typing` does
    // not commit the same text again.
    for (QLineEdit* field : pool_.fields) field->setModified(false);
    // The order matters: `refuse_unread_text` can put up a message, so it is asked last, when
    // there is a tool to commit to.
    if (!shown_tool() || rebuilding_ || refuse_unread_text()) return;
    tell_tool(&tool::settings_text_changed);
}

// The tool keeps what it had; the user mends the text where it was typed.
bool tool_settings_panel::refuse_unread_text() {
    for (std::size_t index = 0; index < pool_.fields.size(); ++index) {
        QLineEdit& field = *pool_.fields[index];
        // Passes over fields that have no reading, that this tool does not use, or that it has
        // disabled.
        if (!readings_[index] || field.isHidden() || !field.isEnabled()) continue;
        const auto refused = quorin::refusal_of([&] { readings_[index](field.text().toStdString()); });
        if (!refused) continue;
        // Holds until the return, so it covers the message, the restored values and the move of
        // the focus.
        const QScopedValueRollback scope(refusing_, true);
        quorin::message_box(*refused, quorin::message_kind::warning);
        // Before `selectAll`, so that the selection covers the restored value and typing replaces
        // it.
        tell_tool(&tool::show_settings);
        field.setFocus(Qt::OtherFocusReason);
        field.selectAll();
        return true;
    }
    return false;
}

void tool_settings_panel::commit_typing() {
    // Typing sets Qt's modified flag and `setText` clears it, so values that a tool has put in do
    // not count. Changing tools with untouched fields commits nothing.
    if (std::ranges::any_of(pool_.fields, &QLineEdit::isModified)) relayed([this] { commit_edit(); })();
}

void tool_settings_panel::tell_tool(void (tool::*operation)(tool_settings_panel&)) {
    if (tool* const shown = shown_tool(); shown && !rebuilding_) (shown->*operation)(*this);
}

void tool_settings_panel::focus_first_control() {
    for (QWidget* control : shown_controls()) {
        if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus) {
            // Noted before the focus moves; afterwards it would be the control itself. If no
            // control can take the focus, the old note stays.
            came_from_ = QApplication::focusWidget();
            return control->setFocus(Qt::TabFocusReason);
        }
    }
}

// The controls leave Escape to the panel, which gives the focus back to the pane; a field that it leaves commits what
// was typed, as a click elsewhere would.
void tool_settings_panel::keyPressEvent(QKeyEvent* event) {
    // If that widget has been destroyed, the `QPointer` is null and Escape goes on to the base
    // class, as it does when the widget is hidden.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && came_from_ &&
        came_from_->isVisible()) {
        came_from_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Building ----

void tool_settings_panel::hide_controls() {
    row_.clear();
    // Goes through all direct children, so a control that was put into the panel from outside the
    // pool is hidden too.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A field that loses the focus by being hidden reports `editingFinished`; during a rebuild
        // `commit_edit` does not pass that on.
        control->hide();
        control->setEnabled(true);
    }
    for (QLineEdit* field : pool_.fields) field->clear();
    readings_ = {};
    for (QComboBox* list : pool_.lists) list->clear();
    pool_.check_box->setChecked(false);
}

template <class Control, std::size_t Count>
Control& tool_settings_panel::next_free(const std::array<Control*, Count>& kind) const {
    // `isHidden` and not `!isVisible()`: while the panel itself is not on screen, a control
    // already in use is not visible either, and would be handed out twice.
    const auto unused = std::ranges::find_if(kind, &QWidget::isHidden);
    // The labels of fields and lists come from the same four: after four labelled lists,
    // `add_label` throws.
    if (unused == kind.end()) throw quorin::range_error();
    return **unused;
}

void tool_settings_panel::append(QWidget& control, std::string_view label) {
    // Takes its place in the row first; it comes back here with an empty label, so this goes one
    // level deep.
    if (!label.empty()) add_label(label);
    control.setAccessibleName(quorin::name_from_label(to_qt(label)));
    const auto takes_focus = [](const placed_control& each) { return each.widget->focusPolicy() != Qt::NoFocus; };
    // Searches backwards past the labels, which take no focus, so that Tab goes from control to
    // control in the order of adding.
    if (const auto last = std::find_if(row_.rbegin(), row_.rend(), takes_focus); last != row_.rend()) {
        setTabOrder(last->widget, &control);
    }
    row_.push_back({&control, label.empty() ? gap_between_settings : gap_after_label});
    // This is also what marks the control as used for `next_free`.
    control.show();
    lay_out();
}

void tool_settings_panel::lay_out() {
    const int height = row_height();
    // Starts at 6 - 10 = -4, so the gap of 10 before the first control puts it at 6. If that is a
    // label 40 wide, it ends at 46 and its field starts at 51.
    int right = margin - gap_between_settings;
    for (const auto& [control, gap] : row_) {
        QSize size = control->sizeHint();
        if (qobject_cast<QLineEdit*>(control)) {
            size.setWidth(field_width_in_digits * fontMetrics().horizontalAdvance('0'));
        }
        control->setGeometry({{right + gap, (height - size.height()) / 2}, size});
        right += gap + size.width();
    }
    updateGeometry();
}

void tool_settings_panel::set_title(std::string_view title) {
    setWindowTitle(to_qt(title));
}

void tool_settings_panel::add_label(std::string_view text) {
    QLabel& label = next_free(pool_.labels);
    label.setText(to_qt(text));
    append(label, {});
}

void tool_settings_panel::add_field(std::string_view label, field_reading reading) {
    QLineEdit& field = next_free(pool_.fields);
    // `readings_` runs parallel to the pool's fields, so the reading goes to the index of the
    // field just taken. An empty one means that the text is not checked.
    readings_.at(static_cast<std::size_t>(std::ranges::find(pool_.fields, &field) - pool_.fields.begin())) =
        std::move(reading);
    append(field, label);
}

void tool_settings_panel::add_list(std::string_view label, const std::vector<std::string>& items) {
    QComboBox& list = next_free(pool_.lists);
    for (const std::string& item : items) list.addItem(to_qt(item));
    append(list, label);
}

void tool_settings_panel::add_blend_mode_picker() {
    // A tool gets the position back from `selection`, from 0 for Replace to 6 for Average, so the
    // order carries the meaning.
    add_list("Draw:", {"Replace", "Add", "Subtract", "Union", "Intersect", "Difference", "Average"});
}

void tool_settings_panel::add_check_box(std::string_view text) {
    pool_.check_box->setText(to_qt(text));
    append(*pool_.check_box, {});
}

void tool_settings_panel::add_button(std::string_view text) {
    pool_.button->setText(to_qt(text));
    append(*pool_.button, {});
}

// ---- Values ----

void tool_settings_panel::set_label(int label, std::string_view text) {
    // The index counts the labels of fields and lists too: after one labelled field, a label added
    // by `add_label` is number 1. An index outside the pool throws.
    pool_.labels.at(label)->setText(to_qt(text));
    lay_out();
}

std::string tool_settings_panel::text(int field) const {
    return pool_.fields.at(field)->text().toStdString();
}

void tool_settings_panel::set_text(int field, std::string_view text) {
    QLineEdit& edit = *pool_.fields.at(field);
    if (edit.text() == to_qt(text)) return;
    // `setText` drops the selection. A field whose whole text was selected gets it back, so that
    // typing still replaces the value. An empty field has no selection, though both lengths are 0.
    const bool all_selected = edit.hasSelectedText() && edit.selectionLength() == edit.text().size();
    edit.setText(to_qt(text));
    if (all_selected) edit.selectAll();
}

void tool_settings_panel::set_number_field(int field, double value) {
    set_text(field, quorin::format_number(value, 3));
}

void tool_settings_panel::enable_field(int field, bool enabled) {
    pool_.fields.at(field)->setEnabled(enabled);
}

int tool_settings_panel::selection(int list) const {
    return pool_.lists.at(list)->currentIndex();
}

void tool_settings_panel::select(int list, int item) {
    pool_.lists.at(list)->setCurrentIndex(item);
}

bool tool_settings_panel::checked() const {
    return pool_.check_box->isChecked();
}

void tool_settings_panel::set_checked(bool on) {
    pool_.check_box->setChecked(on);
}

// ---- Size ----

QList<QWidget*> tool_settings_panel::shown_controls() const {
    QList<QWidget*> shown = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    shown.removeIf([](const QWidget* control) { return control->isHidden(); });
    // By position and not by order of creation, so controls placed by pixel also fall into their
    // place from left to right.
    std::ranges::sort(shown, {}, &QWidget::x);
    return shown;
}

// The same for every tool, so that the document windows keep their size.
int tool_settings_panel::row_height() const {
    // Hidden controls have a size hint too, so the result does not depend on what the tool shows.
    return std::max(
        {pool_.fields[0]->sizeHint().height(), pool_.lists[0]->sizeHint().height(), pool_.button->sizeHint().height()});
}

QSize tool_settings_panel::sizeHint() const {
    // Measured from where the controls really are and not from `row_`: one that ends at 131 gives
    // a width of 141, and an empty strip gives 10.
    int right = 0;
    for (const QWidget* control : shown_controls()) right = std::max(right, control->x() + control->width());
    return {right + gap_between_settings, row_height()};
}

}  // namespace mesaform
