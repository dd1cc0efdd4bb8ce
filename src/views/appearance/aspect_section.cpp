/*
 * Builds one section's controls from a layout file and carries values between them and a render
 * style. show() has to succeed before values can be exchanged; each call replaces the earlier
 * controls, and clear() and the destructor remove them. Keys link the two sides: the same text
 * finds the member's functions and the widget.
 */
#include "views/appearance/aspect_section.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "foundation/app_identity.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/folders.h"
#include "foundation/text/format_text.h"
#include "ui/dialogs/file_dialog.h"
#include "views/appearance/appearance_keys.h"

namespace mesaform {

quorin::pathspec aspect_layout_file(std::string_view folder, std::string_view name) {
    return quorin::app_folder() / "dialog" / folder / name;
}

aspect_section::~aspect_section() {
    clear();
}

void aspect_section::clear() {
    root_.delete_children();
    // Deleting a QWidget also takes it out of its layout, and deleting null does nothing, so
    // clear() may be called repeatedly.
    delete controls_;
    controls_ = nullptr;
}

bool aspect_section::show(const quorin::pathspec& layout, QWidget& parent) {
    clear();
    if (!layout.exists()) return false;
    // If this throws, controls_ is still null and is_shown() stays false.
    root_.load_layout(layout);
    // The controls lie at the places that the layout works out, on a surface as large as they need, which the
    // dialog's own layout places.
    controls_ = new QWidget(&parent);
    root_.create_controls(*controls_);
    root_.place({0, 0});
    // Follows place(), as the size is taken from the finished layout.
    controls_->setFixedSize(root_.size());
    host_.addWidget(controls_);
    controls_->show();
    root_.show(true);
    if (QWidget* first = root_.first_focusable()) first->setFocus();
    return true;
}

quorin::layout_widget& aspect_section::find_widget(std::string_view key) {
    if (quorin::layout_widget* widget = root_.find_widget(key)) return *widget;
    throw quorin::general_error(
        quorin::format_text("can't find widget \"%.*s\"", static_cast<int>(key.size()), key.data()));
}

void aspect_section::exchange(view_aspects& style, std::span<const std::string_view> keys, bool to_record) {
    // Without controls the record keeps its values.
    if (!is_shown()) return;
    for (const std::string_view key : keys) find_aspect_key(key).exchange(style, &find_widget(key), to_record);
}

void aspect_section::refuse(const aspect_refusal& refusal) {
    QWidget* control = is_shown() ? find_widget(refusal.key).value_control() : nullptr;
    if (control) {
        // Focus and selection are set before the message is shown.
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    }
    quorin::message_box(refusal.message, quorin::message_kind::error);
}

std::optional<quorin::pathspec> choose_style_file(quorin::file_access access) {
    quorin::file_dialog_options options;
    options.access = access;
    options.filter = quorin::format_text("%s render styles (*.mrs)|*.mrs||", program_name().c_str());
    options.default_extension = "mrs";
    // Only saving suggests a file name.
    return quorin::nice_file_dialog(options, access == quorin::file_access::save ? "untitled.mrs" : "").run();
}

}  // namespace mesaform
