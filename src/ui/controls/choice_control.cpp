/*
 * Fills and searches combo boxes whose entries carry an int as their item data. Selecting by
 * number goes through the search, so an unknown number changes nothing.
 */
#include "ui/controls/choice_control.h"

#include "ui/ui_text.h"

namespace quorin {

int combo_add_item(QComboBox& combo, std::string_view text, int data) {
    combo.addItem(to_qt(text), data);
    return combo.count() - 1;
}

void combo_select_by_text(QComboBox& combo, std::string_view text) {
    // `findText` gives -1 when no entry matches, and index -1 clears the selection.
    combo.setCurrentIndex(combo.findText(to_qt(text), Qt::MatchFixedString));
}

std::optional<int> combo_find_data(const QComboBox& combo, int data) {
    const int index = combo.findData(data);
    return index < 0 ? std::nullopt : std::optional(index);
}

int combo_get_selected_data(const QComboBox& combo) {
    return combo.currentIndex() < 0 ? -1 : combo.currentData().toInt();
}

bool combo_select_by_data(QComboBox& combo, int data) {
    const auto index = combo_find_data(combo, data);
    if (index) combo.setCurrentIndex(*index);
    return index.has_value();
}

void fit_combo_to_items(QComboBox& combo) {
    combo.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The policy above acts through a layout; the resize also sets the width of a list that has
    // none.
    combo.resize(combo.sizeHint().width(), combo.height());
}

void fill_combo(QComboBox& combo, std::span<const choice_item> items) {
    for (const choice_item& item : items) combo_add_item(combo, item.name, item.has_tag() ? item.tag : 0);
    // Entries added earlier stay in front, so this selects the first of the whole list.
    combo.setCurrentIndex(0);
    fit_combo_to_items(combo);
}

}  // namespace quorin
