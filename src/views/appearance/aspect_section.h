// What the appearance dialogs share: the controls of one section, laid out by an XML file of the application
// folder's "dialog" folder, the exchange of its keys with a render style, and the choice of a render-style file.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "foundation/files/pathspec.h"
#include "settings/styles/view_aspects.h"
#include "ui/layouts/xml_layout.h"

class QVBoxLayout;
class QWidget;

namespace quorin {
enum class file_access;
}

namespace mesaform {

struct aspect_refusal;

// The layout file dialog/<folder>/<name> of the application folder.
quorin::pathspec aspect_layout_file(std::string_view folder, std::string_view name);

class aspect_section {
public:
    // The controls go into `host`, which stays theirs.
    explicit aspect_section(QVBoxLayout& host) : host_(host) {}
    ~aspect_section();
    aspect_section(const aspect_section&) = delete;
    aspect_section& operator=(const aspect_section&) = delete;

    // Removes the controls shown so far. A file that is missing leaves the section empty and returns false; one that
    // does not parse throws.
    bool show(const quorin::pathspec& layout, QWidget& parent);
    void clear();
    bool is_shown() const { return controls_ != nullptr; }

    // Throws general_error "can't find widget "<key>"".
    quorin::layout_widget& find_widget(std::string_view key);
    void exchange(view_aspects& style, std::span<const std::string_view> keys, bool to_record);

    // Shows the refusal and puts the focus on its widget, with the text selected in a field.
    void refuse(const aspect_refusal& refusal);

private:
    QVBoxLayout& host_;
    quorin::container_widget root_;
    QWidget* controls_ = nullptr;
};

// A render-style file (*.mrs) to write or to read, or nothing when the user cancels.
std::optional<quorin::pathspec> choose_style_file(quorin::file_access access);

}  // namespace mesaform
