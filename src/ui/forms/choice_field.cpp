/*
 * Translates between the entry chosen in a control and the integer in a variable, for three kinds
 * of control. The kind is found at run time, from `radio_buttons_` or the class of `control_`.
 * Positions in `entries_` equal the control's rows or button ids, so `show_entries` has to follow
 * a change of entries.
 */
#include "ui/forms/choice_field.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

#include "ui/forms/dialog_form.h"
#include "ui/forms/form_layout.h"
#include "ui/ui_text.h"

namespace quorin {

int choice_field::index() const {
    if (radio_buttons_) return radio_buttons_->checkedId();
    if (const auto* combo = qobject_cast<QComboBox*>(control_)) return combo->currentIndex();
    return static_cast<QListWidget*>(control_)->currentRow();
}

int choice_field::value() const {
    const int chosen = index();
    // An entry without a value of its own counts as its position.
    return chosen == none ? none : entries_[chosen].value.value_or(chosen);
}

std::string choice_field::text() const {
    return index() == none ? std::string() : entries_[index()].text;
}

int choice_field::index_of(int value) const {
    for (int i = 0; i < size(); ++i) {
        // The first match wins if two entries share a value. With own values 4 and 2, a search for
        // 2 gives position 1.
        if (entries_[i].value.value_or(i) == value) return i;
    }
    return none;
}

void choice_field::set_index(int index) {
    if (index < 0 || index >= size()) index = none;
    show_quietly([&] {
        if (auto* combo = qobject_cast<QComboBox*>(control_)) return combo->setCurrentIndex(index);
        if (auto* list = qobject_cast<QListWidget*>(control_)) return list->setCurrentRow(index);
        radio_buttons_->setExclusive(false);  // or the last one could not be cleared
        for (int i = 0; i < size(); ++i) radio_buttons_->button(i)->setChecked(i == index);
        radio_buttons_->setExclusive(true);
        if (size() > 0) pass_focus_to(radio_buttons_->button(std::max(index, 0)));
    });
}

void choice_field::set_choices(choices entries) {
    show_quietly([&] {
        // Read before the entries are replaced, as the old ones give the position its meaning. If
        // 7 was chosen at position 1 and the new entries hold 7 at position 0, the choice moves to
        // 0.
        const int chosen = value();
        entries_ = std::move(entries);
        show_entries();
        set_value(chosen);
    });
}

void choice_field::show_entries() {
    if (auto* combo = qobject_cast<QComboBox*>(control_)) {
        combo->clear();
        for (const choice& entry : entries_) {
            if (entry.text.empty()) {
                combo->insertSeparator(combo->count());
            } else {
                combo->addItem(caption_text(entry.text));
            }
        }
    } else if (auto* list = qobject_cast<QListWidget*>(control_)) {
        list->clear();
        for (const choice& entry : entries_) list->addItem(caption_text(entry.text));
    } else {
        // Each button sits in a line widget of its own, which takes the button with it.
        // `buttons()` returns a copy, so the loop is not upset when buttons leave the group.
        for (const QAbstractButton* button : radio_buttons_->buttons()) delete button->parentWidget();
        for (int i = 0; i < size(); ++i) {
            auto* button = new QRadioButton(caption_text(entries_[i].text));
            button->setObjectName(name_from_label(button->text()));
            // The id is the position, which `checkedId` gives back in `index`.
            radio_buttons_->addButton(button, i);
            auto* line = new QWidget;
            QBoxLayout* layout = new_line_layout();
            line->setLayout(layout);
            append_to_line(*layout, button);
            control_->layout()->addWidget(line);
        }
    }
}

form_item::reaction choice_field::save() {
    // `none` is a position of sorts, but no format, unit or mode: a variable that holds one of those keeps it.
    const bool has_own_values = std::ranges::any_of(entries_, [](const choice& entry) { return !!entry.value; });
    // The empty reaction means that nothing was stored and nothing has to be undone.
    return index() == none && has_own_values ? reaction() : variable_.replace(value());
}

}  // namespace quorin
