/*
 * Builds path and URL fields out of ordinary text fields, adding tests that run on saving and
 * buttons that open a chooser. A chosen path enters the field as if the user had typed it, and
 * reaches the variable only when the form is saved. The path label works the other way round: it
 * is only shown, and it shortens its text again whenever the form refreshes or its width changes.
 */
#include "ui/forms/path_fields.h"

#include <utility>

#include "foundation/network/url.h"
#include "ui/dialogs/folder_dialog.h"
#include "ui/forms/form_layout.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr int path_width = 36;  // characters
constexpr std::size_t max_url_length = 1022;

bool is_acceptable(const std::string& text, bool must_exist, bool allow_empty) {
    // Emptiness is settled first, so an allowed empty path passes even when the path must exist.
    if (text.empty()) return allow_empty;
    if (text.size() > pathspec::max_length) return false;
    const pathspec path(text);
    return path.is_valid() && (!must_exist || path.exists());
}

text_field& add_wide_text(dialog_form& form, std::string_view label, binding<std::string> text, text_options options) {
    text_field& field = form.add_text(label, std::move(text), std::move(options));
    field.control()->setMinimumWidth(width_of_characters(*field.control(), path_width));
    return field;
}

void take_choice(text_field& field, std::string_view path) {
    field.set_value(path);
    // `set_value` is quiet, so the reactions to a user's change have to be started by hand.
    field.changed();
    field.focus();
}

}  // namespace

text_field& add_path(dialog_form& form, std::string_view label, pathspec& path, path_options options) {
    // Both functions refer to the caller's `path`, which must therefore outlive the form.
    const binding<std::string> text([&path] { return path.str(); },
                                    [&path](const std::string& typed) { path = typed; });
    text_field& field = add_wide_text(form, label, text, {.trimmed = true, .log_name = options.log_name});
    field.must(
        [options](const std::string& typed) { return is_acceptable(typed, options.must_exist, options.allow_empty); },
        "Please specify a valid pathspec.");
    // If the options ask for both kinds of browsing, only the file button is added. Its handler
    // keeps its own copy of the dialog options, because `options` ends with this call.
    if (options.browse) {
        field.beside().add_button(options.browse_text,
                                  [&field, browse = *options.browse] { browse_file_for_item(field, browse); });
    } else if (options.browse_folder) {
        field.beside().add_button(options.browse_text, [&field] { browse_folder_for_item(field); });
    }
    return field;
}

text_field& add_url(dialog_form& form, std::string_view label, binding<std::string> address, bool required) {
    text_field& field = add_wide_text(form, label, std::move(address), {.max_length = max_url_length, .trimmed = true});
    if (required) {
        // `max_length` counts UTF-16 units but this counts bytes: 600 times "é" passes the first
        // limit and, at 1200 bytes, fails here. An address that is not required gets only the
        // first check.
        field.must([](const std::string& text) { return text.size() <= max_url_length && url(text).is_valid(); },
                   "Please specify a valid URL.");
    }
    return field;
}

bool browse_file_for_item(text_field& field, const file_dialog_options& options) {
    const auto chosen = nice_file_dialog(options, field.value()).run();
    // On cancel the field keeps its text and no reaction runs.
    if (chosen) take_choice(field, *chosen);
    return chosen.has_value();
}

bool browse_folder_for_item(text_field& field, std::string_view title) {
    folder_dialog chooser(field.value(), title);
    if (!chooser.run()) return false;
    take_choice(field, chooser.get_folder());
    return true;
}

io_ref_control::io_ref_control() {
    // A path may contain "<" or "&", which automatic format detection could take for markup.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void io_ref_control::show_abbreviated_pathspec(std::string_view path) {
    constexpr int margin = 5;
    constexpr qsizetype least_cut = 3;

    // The full path is kept, so that a later resize starts from it and can bring back what was
    // cut.
    path_ = path;
    const QString folder = to_qt(strip_file_name(path_));
    QString text = to_qt(path_);
    setToolTip(text.toHtmlEscaped());
    // The full path is measured first, then ever shorter folders. A folder of 10 characters is
    // tried with 3 to 10 cut off; the last round leaves ".../" and the file name, which is shown
    // even if it is still too wide. With a folder under 3 characters nothing is cut.
    for (qsizetype cut = least_cut; cut <= folder.size(); ++cut) {
        if (fontMetrics().horizontalAdvance(text) <= contentsRect().width() - margin) break;
        text = folder.chopped(cut) + ".../" + to_qt(file_name_part(path_));
    }
    setText(text);
}

QSize io_ref_control::sizeHint() const {
    // The width does not depend on the text, so a long path cannot force the dialog wider.
    return {width_of_characters(*this, path_width), QLabel::sizeHint().height()};
}

void io_ref_control::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Passing a copy keeps the view from pointing into `path_` while the call assigns to it.
    show_abbreviated_pathspec(std::string(path_));
}

widget_item& add_path_label(dialog_form& form, std::string_view label, std::function<std::string()> path) {
    auto* control = new io_ref_control;
    // The function is called at each refresh, so whatever it refers to must live as long as the
    // form.
    form.on_refresh([control, path = std::move(path)] { control->show_abbreviated_pathspec(path()); });
    return form.add_widget(label, control);
}

}  // namespace quorin
