// The kinds of field. `dialog_form` makes them; a dialog keeps a reference to those that its rules and reactions need.
// `value` and `set_value` are about what the control shows now: the variable changes only when the form is saved.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/forms/binding.h"
#include "ui/forms/form_item.h"

class QSlider;
class QString;

namespace quorin {

struct number_options {
    std::optional<double> min;  // the limits of the variable's type apply in any case
    std::optional<double> max;
    std::string suffix;  // "degrees", "%"
    // Said of a number below `min`, and of a text that is no number at all, in place of the range, when the dialog has
    // its own words: both ask for a bigger number.
    std::string too_small;
    std::string log_name;
    int log_decimals = 6;  // of a real
};

class number_field : public chainable_item<number_field> {
public:
    struct number_type {
        double lowest;
        double highest;
        int digits;  // the significant ones to show; 0 for whole numbers
    };

    // Nothing while the text is no number of the field's kind. The range is not checked.
    std::optional<double> value() const;
    // The same as an integer, with 0 for anything else.
    int count() const;
    void set_value(double value);

    // Puts a slider beside a whole number that has both limits. Each follows the other.
    number_field& with_slider(int page_step = 10);

private:
    friend class dialog_form;
    number_field(binding<double> variable, number_type type, number_options options);

    void load() override;
    reaction save() override;
    std::string logged_value() const override;
    void refresh() override;
    bool is_whole() const { return type_.digits == 0; }
    bool is_no_number_at_all() const;
    std::string format(double value) const;
    std::string range_message() const;

    binding<double> variable_;
    number_type type_;
    number_options options_;
    QSlider* slider_ = nullptr;
};

struct text_options {
    std::size_t max_length = 0;  // in characters; 0 for no limit
    int width = 0;               // in characters; 0 takes the whole line
    int lines = 1;
    bool trimmed = false;
    bool read_only = false;
    std::string suffix;
    std::string log_name;
};

class text_field : public chainable_item<text_field> {
public:
    std::string value() const;
    void set_value(std::string_view text);

    // Fails with the message when the text does not pass the test, before the variable sees it.
    text_field& must(std::function<bool(const std::string&)> test, std::string message);
    // The same for a reading that throws: what it throws is the message.
    text_field& must_read(std::function<void(const std::string&)> read);

private:
    friend class dialog_form;
    text_field(binding<std::string> variable, text_options options);

    void load() override { set_value(variable_.get()); }
    reaction save() override;
    std::string logged_value() const override { return variable_.get(); }
    QString shown_text() const;

    binding<std::string> variable_;
    text_options options_;
    std::string given_;  // handed back while the text is unchanged, since not all bytes survive a text box
    std::vector<std::pair<std::function<bool(const std::string&)>, std::string>> tests_;
    std::vector<std::function<void(const std::string&)>> readings_;
};

struct field_options {
    std::string log_name;
};

class check_field : public chainable_item<check_field> {
public:
    bool value() const;
    void set_value(bool checked);

    // Rules for other items: enabled_when(box.checked()).
    condition checked() const;
    condition unchecked() const;

private:
    friend class dialog_form;
    explicit check_field(binding<bool> variable) : variable_(std::move(variable)) {}

    void load() override { set_value(variable_.get()); }
    reaction save() override { return variable_.replace(value()); }
    std::string logged_value() const override { return variable_.get() ? "1" : "0"; }

    binding<bool> variable_;
};

// A text that is only read.
class label_item : public chainable_item<label_item> {
public:
    void set_text(std::string_view text);

private:
    friend class dialog_form;
    explicit label_item(std::function<std::string()> source) : source_(std::move(source)) {}

    void refresh() override;

    std::function<std::string()> source_;
};

// A button, a picture or a widget of the dialog's own.
class widget_item : public chainable_item<widget_item> {
public:
    // Lets the widget take part in loading and saving. `read` may `fail`.
    template <class T, class Show, class Read>
    widget_item& exchanges(T& variable, Show show, Read read) {
        load_ = [&variable, show] { show(variable); };
        save_ = [&variable, read] { return binding<T>(variable).replace(read()); };
        return *this;
    }

private:
    void load() override {
        if (load_) load_();
    }
    reaction save() override { return save_ ? save_() : reaction(); }

    reaction load_;
    std::function<reaction()> save_;
};

}  // namespace quorin
