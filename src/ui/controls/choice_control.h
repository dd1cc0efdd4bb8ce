// Drop-down lists whose entries carry a number, for panels and pages that are not built as a form.
#pragma once

#include <QComboBox>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorin {

// Returns the new entry's position.
int combo_add_item(QComboBox& combo, std::string_view text, int data);

// The first entry with this whole text, whatever its case. Without one, nothing is selected.
void combo_select_by_text(QComboBox& combo, std::string_view text);

std::optional<int> combo_find_data(const QComboBox& combo, int data);

// -1 when nothing is selected.
int combo_get_selected_data(const QComboBox& combo);

// Returns false, and keeps the selection, when no entry has the data.
bool combo_select_by_data(QComboBox& combo, int data);

// Makes the list as wide as its widest entry needs, now and whenever the entries change.
void fit_combo_to_items(QComboBox& combo);

// An entry of a list that a layout file describes.
struct choice_item {
    int tag = -1;
    std::string name;

    bool has_tag() const { return tag != -1; }
};

// Adds the entries, those without a tag with the data 0, selects the first and fits the width.
void fill_combo(QComboBox& combo, std::span<const choice_item> items);

// The same operations for data of one type, mostly an enum.
template <class T>
class choice_control : public QComboBox {
public:
    using QComboBox::QComboBox;

    int add(std::string_view text, T data) { return combo_add_item(*this, text, static_cast<int>(data)); }
    bool select(T data) { return combo_select_by_data(*this, static_cast<int>(data)); }

    std::optional<T> selected() const {
        if (currentIndex() < 0) return std::nullopt;
        return static_cast<T>(combo_get_selected_data(*this));
    }
};

}  // namespace quorin
