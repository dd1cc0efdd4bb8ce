// "Scene Appearance": the three render styles of a scene side by side, a page each: "Normal" while the scene is
// still, "While Navigating" while the camera moves and "While Editing" while a tool works. A page shows one section of
// its style at a time, laid out by dialog/va_scene/va_<section>.xml; the editing page has one more, for what tools
// show.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "settings/styles/view_aspects.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/appearance/aspect_section.h"

class QButtonGroup;
class QPushButton;
class QTabWidget;

namespace mesaform {

class view;

enum class renderstyle_page_kind { normal, navigation, editing };

class renderstyle_page : public QWidget {
public:
    explicit renderstyle_page(renderstyle_page_kind kind);

    view_aspects aspects;
    int* active_page_out = nullptr;  // gets the page's kind when its values are taken

    renderstyle_page_kind page_kind() const { return kind_; }
    int section_count() const { return kind_ == renderstyle_page_kind::editing ? 6 : 5; }

    // Shows the section that this kind of page showed last.
    void start();
    void select_section(int index);
    void show_section(int index);

    // Takes the shown section's values and checks the whole style. A refusal shows its section and its message, and
    // leaves the focus on its field.
    bool take_values();

    // The section that each kind of page showed last, for as long as the program runs.
    static std::array<int, 3> remembered_sections;

private:
    void exchange(int section, bool to_record);
    void save_file();
    void load_file();

    renderstyle_page_kind kind_;
    QButtonGroup* section_buttons_;
    QPushButton* save_button_ = nullptr;
    QPushButton* load_button_ = nullptr;
    QWidget* body_;
    aspect_section section_;
    int current_section_ = -1;
};

// The three kinds of page.
class normal_renderstyle_page : public renderstyle_page {
public:
    normal_renderstyle_page() : renderstyle_page(renderstyle_page_kind::normal) {}
};

class flight_renderstyle_page : public renderstyle_page {
public:
    flight_renderstyle_page() : renderstyle_page(renderstyle_page_kind::navigation) {}
};

// With one more section, for what tools show.
class editing_renderstyle_page : public renderstyle_page {
public:
    editing_renderstyle_page() : renderstyle_page(renderstyle_page_kind::editing) {}
};

class rendition_styles_property_sheet : public quorin::CRuggedDialog {
public:
    explicit rendition_styles_property_sheet(std::string_view caption);

    // Copies the records, in the order Normal, Navigation, Edit, into the pages.
    void add_pages(std::span<view_aspects* const> records);
    void set_active_page(int index);
    // After OK: the pages' records back into the caller's, each with its line in the command log.
    void apply_pages(std::span<view_aspects* const> records) const;

    renderstyle_page& page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
    // The kind of the page whose values were taken last.
    int active_page = 0;

private:
    void OnInitDialog() override;
    void OnOK() override;
    void leave_page(int next);

    QTabWidget* tabs_;
    std::array<renderstyle_page*, 3> pages_{};
    int shown_page_ = 0;
};

// The view's "Scene Appearance..." command.
void edit_scene_appearance(view& shown);

}  // namespace mesaform
