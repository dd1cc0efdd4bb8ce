// One of a few named values, shown as a drop-down list, a list box or radio buttons.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/forms/binding.h"
#include "ui/forms/form_item.h"

class QButtonGroup;

namespace quorin {

// An entry stands for its position, {"Raise", "Lower"}, or for a value of its own, {{"BMP", format::bmp}, ...}.
struct choice {
    choice(const char* name) : text(name) {}
    choice(std::string name) : text(std::move(name)) {}
    choice(std::string name, number_like auto data) : text(std::move(name)), value(static_cast<int>(data)) {}

    // A dividing line in a drop-down list. It counts as a position.
    static choice separator() { return {""}; }

    std::string text;
    std::optional<int> value;
};

using choices = std::vector<choice>;

inline choices choices_from(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

struct choice_options {
    bool horizontal = false;  // radio buttons
    int lines = 8;            // a list box
    std::string suffix;
    std::string log_name;
};

class choice_field : public chainable_item<choice_field> {
public:
    static constexpr int none = -1;

    // The value, position and text of the chosen entry: `none`, `none` and empty without one.
    int value() const;
    int index() const;
    std::string text() const;
    int size() const { return static_cast<int>(entries_.size()); }

    template <number_like T>
    T as() const {
        return static_cast<T>(value());
    }

    // Chooses nothing when no entry has the value.
    void set_value(number_like auto value) { set_index(index_of(static_cast<int>(value))); }
    void set_index(int index);

    // Keeps the chosen value if it is among the new entries.
    void set_choices(choices entries);

    // A rule for other items: visible_when(kind.is(clip_kind::both)).
    condition is(number_like auto wanted) const {
        return [this, wanted] { return value() == static_cast<int>(wanted); };
    }

private:
    friend class dialog_form;
    explicit choice_field(binding<int> variable) : variable_(std::move(variable)) {}

    void load() override { set_value(variable_.get()); }
    reaction save() override;
    std::string logged_value() const override { return std::to_string(variable_.get()); }
    int index_of(int value) const;
    void show_entries();

    binding<int> variable_;
    choices entries_;
    QButtonGroup* radio_buttons_ = nullptr;
};

}  // namespace quorin
