// What everything on a form has in common: a name, a label, rules for being enabled and visible, and reactions.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QFormLayout;
class QLabel;
class QObject;
class QWidget;

namespace quorin {

class dialog_form;
class form_item;
struct form_state;

// Thrown by a check to keep the dialog open. The text is shown as a warning; leave it empty when the check has spoken
// for itself. The item, if any, gets the focus.
struct form_refusal {
    std::string text;
    const form_item* item = nullptr;
};

class form_item {
public:
    using condition = std::function<bool()>;
    using reaction = std::function<void()>;

    form_item() = default;
    virtual ~form_item() = default;
    form_item(const form_item&) = delete;
    form_item& operator=(const form_item&) = delete;

    QWidget* control() const { return control_; }
    void set_label(std::string_view text);

    // The rest of this item's line, for more fields. They are enabled and shown together with it.
    dialog_form& beside();

    // Whether the user can get at it: neither disabled nor hidden.
    bool is_active() const;
    void focus() const;

    [[noreturn]] void fail(std::string text = {}) const { throw form_refusal{std::move(text), this}; }

    // Runs the reactions to a change by the user. Only a custom widget has to call it.
    void changed();

protected:
    // Fills the control from the variable.
    virtual void load() {}
    // Fills the variable from the control, or fails. Returns what takes that back.
    virtual reaction save() { return {}; }
    virtual std::string logged_value() const { return {}; }
    virtual void refresh();

    // Changes the control without counting as the user's doing.
    void show_quietly(const reaction& change);
    // The context for connections, which ends them before the form goes away.
    QObject* connections() const;
    void set_name(std::string_view name);
    // For a control that only holds others: where its focus and its label's mnemonic go.
    void pass_focus_to(QWidget* inner);

    QWidget* control_ = nullptr;
    form_state* state_ = nullptr;
    condition is_enabled_;
    condition is_visible_;
    std::vector<reaction> on_change_;
    std::string log_name_;

private:
    friend class dialog_form;
    friend struct form_state;

    QLabel* label_ = nullptr;
    QWidget* cell_ = nullptr;      // the control and what stands beside it
    QFormLayout* rows_ = nullptr;  // when the cell is a row of its own
    dialog_form* beside_ = nullptr;
};

// The settings that can be chained to any `add_` call.
template <class Self>
class chainable_item : public form_item {
public:
    // The name by which tests and screen readers know it. The default is the label, without "&" and ":".
    Self& named(std::string_view name) {
        set_name(name);
        return self();
    }

    Self& logged_as(std::string name) {
        log_name_ = std::move(name);
        return self();
    }

    // The rules are asked again after every change on the form.
    Self& enabled_when(condition rule) {
        is_enabled_ = std::move(rule);
        return self();
    }

    Self& visible_when(condition rule) {
        is_visible_ = std::move(rule);
        return self();
    }

    // For changes by the user: neither loading nor `set_value` counts.
    Self& on_change(reaction react) {
        on_change_.push_back(std::move(react));
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace quorin
