// The contents of a dialog or a panel. A field is declared once, and that gives its control, its place in the layout,
// the exchange with its variable, its check and its line in the command log:
//
//     form().add_note("Choose a direction angle and a displacement distance.");
//     form().add_real("&Angle:", angle, {.min = -360, .max = 360, .suffix = "degrees", .log_name = "m_fAngle"})
//         .beside().add_choice("", direction, {"clockwise", "counterclockwise"}).named("Direction");
//     auto& limited = form().add_check("&Limit the distance", is_limited);
//     auto& limit = form().add_count("&To:", posts, {.min = 1}).enabled_when(limited.checked());
//     form().add_readout("Area:", [&limit] { return area_text(limit.count()); });
//     form().on_save([&] { if (posts % 2 == 0) limit.fail("Please enter an odd number."); });
//
// The references that `add_` returns last as long as the form. Groups, rows and pages are forms themselves. Fields for
// paths and URLs are in path_fields.h.
#pragma once

#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/forms/binding.h"
#include "ui/forms/choice_field.h"
#include "ui/forms/fields.h"
#include "ui/forms/form_item.h"

class QLayout;
class QTabWidget;

namespace quorin {

// What a measure field holds: a `text` as the user typed it, and a `check_text` that throws what is wrong with a text.
// The measures themselves, with their units, are georef's.
template <class T>
concept readable_measure = requires(T& measure, const std::string& typed) {
    { measure.text } -> std::same_as<std::string&>;
    T::check_text(typed);
};

class dialog_form : public chainable_item<dialog_form> {
public:
    // Fills `host`, which has no layout yet.
    explicit dialog_form(QWidget& host);
    ~dialog_form() override;

    // Fields

    template <std::integral T>
    number_field& add_count(std::string_view label, T& variable, number_options options = {}) {
        return add_number(label, variable, type_of<T>(), std::move(options));
    }
    number_field& add_count(std::string_view label, binding<double> variable, number_options options = {}) {
        return add_number(label, std::move(variable), type_of<int>(), std::move(options));
    }

    template <std::floating_point T>
    number_field& add_real(std::string_view label, T& variable, number_options options = {}) {
        return add_number(label, variable, type_of<T>(), std::move(options));
    }
    number_field& add_real(std::string_view label, binding<double> variable, number_options options = {}) {
        return add_number(label, std::move(variable), type_of<float>(), std::move(options));
    }

    // "Span: [low] to [high]". A reversed pair is swapped. The second box is named "<label> to".
    dialog_form& add_range(std::string_view label, double& low, double& high, number_options options = {});

    text_field& add_text(std::string_view label, binding<std::string> variable, text_options options = {});
    // A quantity typed with its units, such as "12.5 m" or "5 ft 3 in", kept as it was typed. Its own type reads it
    // on saving, so a text that cannot be read keeps the dialog on the field with what the reading said.
    template <readable_measure Measure>
    text_field& add_measure(std::string_view label, Measure& measure, text_options options = {}) {
        return add_measure<Measure>(label, measure.text, std::move(options));
    }
    // The same for a measure's text that is kept apart from any measure: add_measure<its type>(...).
    template <readable_measure Measure>
    text_field& add_measure(std::string_view label, std::string& text, text_options options = {}) {
        return add_text(label, text, std::move(options)).must_read(&Measure::check_text);
    }
    check_field& add_check(std::string_view text, binding<bool> variable, field_options options = {});

    // A drop-down list, radio buttons and a list box. The variable is an integer, a bool or an enum.
    choice_field& add_choice(std::string_view label, binding<int> variable, choices entries, choice_options = {});
    choice_field& add_radios(std::string_view label, binding<int> variable, choices entries, choice_options = {});
    choice_field& add_list(std::string_view label, binding<int> variable, choices entries, choice_options = {});

    // Other items

    // A paragraph across the whole form. One that comes from a function follows every change.
    label_item& add_note(std::string_view text);
    label_item& add_note(std::function<std::string()> source);
    // A few words, such as the "x" between two fields of a row.
    label_item& add_label(std::string_view text);
    // A labelled value that follows every change. Without a function, use `set_text`.
    label_item& add_readout(std::string_view label, std::function<std::string()> source = {});

    widget_item& add_button(std::string_view text, reaction on_click);
    // The icon of this name, as `load_icon` finds it.
    widget_item& add_picture(std::string_view icon);
    // Takes over the widget.
    widget_item& add_widget(std::string_view label, QWidget* widget);
    void add_separator();

    // Structure

    dialog_form& add_group(std::string_view title);
    // Its items stand side by side.
    dialog_form& add_row(std::string_view label = {});
    // Its items stand below each other: a column of a row, or some lines that are enabled or hidden together.
    dialog_form& add_section();
    // The same, set in below a check box.
    dialog_form& add_indented();
    // Its items fill the cells of a table, line by line.
    dialog_form& add_grid(int columns);
    // One more tab.
    dialog_form& add_page(std::string_view title);

    // The whole form, whichever part of it is asked

    // After the controls were filled from the variables.
    void on_load(reaction react);
    // After loading and after every change, before the enable and visibility rules.
    void on_refresh(reaction react);
    // Once every variable has its new value. If it calls an item's `fail` or throws, they all get their old ones back.
    void on_save(reaction check);
    // Log lines that no `log_name` can give. They follow those, each with its own "\t" and "\n".
    void log_also(std::function<std::string()> lines);

    void load_values();
    // Returns false, after showing why, when a check fails. No variable has changed then.
    bool save_values();
    // The same without a word or a change of focus, for previews.
    bool try_save_values();
    // Asks the rules and readouts again, after a change that was not made through a field.
    void refresh_items();
    std::string log_text() const;
    // Whether a list or a text on it would gain from a larger window.
    bool wants_room() const;

private:
    friend class choice_field;
    friend class form_item;

    dialog_form(form_state& state, QLayout* layout);

    template <class T>
    static number_field::number_type type_of() {
        using limits = std::numeric_limits<T>;
        constexpr double exact = 1LL << std::numeric_limits<double>::digits;
        if constexpr (std::floating_point<T>) {
            return {limits::lowest(), limits::max(), std::same_as<T, float> ? 7 : limits::digits10};
        } else {
            const auto lowest = static_cast<double>(limits::lowest());
            const auto highest = static_cast<double>(limits::max());
            return {lowest < -exact ? -exact : lowest, highest > exact ? exact : highest, 0};
        }
    }

    static dialog_form& continue_line(form_state& state, QWidget& cell);

    number_field& add_number(std::string_view label, binding<double> variable, number_field::number_type type,
                             number_options options);
    choice_field& add_choice_control(std::string_view label, binding<int> variable, QWidget* control,
                                     const choice_options& options);
    dialog_form& add_part(std::string_view label, QWidget* widget, QLayout* layout);

    template <class Item>
    Item& adopt(Item* item, QWidget* control);
    template <class Item>
    Item& place(Item* item, std::string_view label, QWidget* control, std::string_view suffix = {});
    void lay_out(form_item& item, std::string_view label, std::string_view suffix);

    std::unique_ptr<form_state> own_state_;  // of the outermost form only
    QLayout* layout_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    int grid_columns_ = 0;
};

}  // namespace quorin
