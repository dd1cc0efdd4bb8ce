/*
 * Runs the General Preferences dialog and carries its results into the live preferences. The
 * command builds the sheet, copies the settings into its pages, runs it, copies the pages back and
 * saves the preferences file. Form fields are bound to members of the pages, so a page has to stay
 * where it was built while the form is in use. The shortcut list keeps its own set of bindings,
 * which passes to and from the page through the form. Listeners hear of the measures only when one
 * of them has really changed.
 */
#include "app/preferences/general_prefs_dialog.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "foundation/errors/message_box.h"
#include "foundation/text/encoding.h"
#include "foundation/text/format_text.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "tools/tool_manager.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/exception_relay.h"
#include "ui/forms/form_layout.h"
#include "ui/forms/path_fields.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

using quorin::data_format_id;
using quorin::dialog_form;

constexpr std::string_view general_help_page = "preferences/general.htm";

// Judged by the navigation keys in the live preferences, so a binding that is allowed now can be
// refused later, once those keys change.
bool key_is_allowed(int key) {
    return tool_key_allowed(key, preferences().navigation_keys);
}

// The tools that the tool manager holds, by index, with the names that the key list shows.
std::vector<tool_key_name> built_in_tool_names() {
    std::vector<tool_key_name> names;
    for (int index = 0; index < tool_key_bindings::built_in_tool_count; ++index) {
        // Indexes at which the manager holds no tool are skipped, and each name keeps its real
        // index. If only index 1 were empty, the entries would carry 0, 2, 3 and so on, so a
        // position in this list is not a tool index.
        if (const tool* each = toolbox().tool_at(static_cast<tool_id>(index))) names.push_back({index, each->name()});
    }
    return names;
}

// An unknown tool gives an empty string, so a binding to a tool without a name still gets a row,
// with a blank second column.
std::string name_of_tool(std::span<const tool_key_name> names, int tool) {
    const std::string* name = tool_key_bindings::find_name(names, tool);
    return name ? *name : std::string();
}

std::string too_long_text(std::size_t limit) {
    return quorin::format_text("Please enter no more than %zu characters.", limit);
}

// Covers the parts of nav_prefs that the Measures page can edit. A field added to that page has to
// be compared here too, or changing it alone would be saved without the listeners being told.
bool same_measures(const nav_prefs& one, const nav_prefs& other) {
    return one.angles == other.angles && one.show_pixel_elevations == other.show_pixel_elevations &&
           one.show_interpolated_elevations == other.show_interpolated_elevations &&
           one.show_projected_degrees == other.show_projected_degrees && one.use_large_units == other.use_large_units;
}

// Edits the tool and key variables of its caller. After a confirmed save the key string holds
// exactly one byte, in upper case if an ASCII letter was typed. The bindings and names are only
// read, and must outlive the dialog.
class tool_binding_dialog : public quorin::CRuggedDialog {
public:
    tool_binding_dialog(int& tool, std::string& key, const tool_key_bindings& bindings,
                        std::span<const tool_key_name> names)
        : CRuggedDialog("Add Tool Shortcut Key", std::string(general_help_page) + "#shortcut") {
        set_log_name("");  // it writes nothing to the command log
        quorin::choices tools;
        for (const auto& [index, name] : names) tools.emplace_back(name, index);
        form().add_choice("Tool:", tool, std::move(tools));
        auto& key_field = form().add_text("Key:", key, {.width = 3});
        form().on_save([&key, &key_field, &bindings, names] {
            const auto characters = quorin::to_qt(key).toUcs4();
            // The checks rely on fail() not returning: characters[0] is read straight after the
            // test for an empty field.
            if (characters.empty()) key_field.fail("Please specify a key character.");
            if (characters.size() > 1) key_field.fail("Please specify a single key character.");
            const char32_t typed = characters[0];
            // Folds only the small ASCII letters: 'g' is 103, and 103 - 97 + 65 gives 71, which is
            // 'G'. Other characters keep their code, so typing g or G finds the same binding.
            const auto code = static_cast<int>(typed >= U'a' && typed <= U'z' ? typed - U'a' + U'A' : typed);
            if (!key_is_allowed(code)) key_field.fail(std::string(tool_key_refused_text));
            // The lookup uses the bindings of the open list, so it also finds a key added a moment
            // ago. Any answer but yes fails the field without a message, and the old mapping
            // stays.
            if (const auto bound = bindings.find_tool(code)) {
                const std::string question = quorin::format_text(
                    "The key '%c' is already mapped to the tool '%s'. Do you want to replace this mapping?", code,
                    name_of_tool(names, *bound).c_str());
                if (quorin::ask_question(question, quorin::question_kind::yes_no) != quorin::answer::yes)
                    key_field.fail();
            }
            key = std::string(1, static_cast<char>(code));
        });
    }
};

// The shortcut keys and their tools, in the order of the bindings. A binding whose key is no longer allowed stays in
// the list without a row, and so survives the dialog unchanged.
class tool_key_list : public QTreeWidget {
public:
    // The names are only viewed, so the vector behind them has to outlive the widget; tools_page
    // keeps it as a member.
    explicit tool_key_list(std::span<const tool_key_name> names) : names_(names) {
        setColumnCount(2);
        setHeaderLabels({"Key", "Tool"});
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        header()->setStretchLastSection(true);
        header()->setSectionsMovable(false);
        header()->resizeSection(0, quorin::width_of_characters(*this, 6));
    }

    const tool_key_bindings& bindings() const { return bindings_; }

    // Chooses the first row.
    void show_bindings(const tool_key_bindings& bindings) {
        bindings_ = bindings;
        fill();
        choose_row(0);
    }

    // Chooses its row.
    void add_binding(tool_key_binding binding) {
        bindings_.add_binding(binding);
        fill();
        // fill() has discarded the old rows, and their order comes from the bindings, so the new
        // row is found by its key and not assumed to be the last.
        for (int row = 0; row < topLevelItemCount(); ++row) {
            if (topLevelItem(row)->data(0, Qt::UserRole).toInt() == binding.key) choose_row(row);
        }
    }

    // The row that takes its place is chosen, or else the last.
    void remove_chosen() {
        QTreeWidgetItem* chosen = currentItem();
        if (!chosen) return;
        const int row = indexOfTopLevelItem(chosen);
        // The binding goes before its row does. Deleting the item changes the current row, which
        // signals a change to the form, and whoever then reads bindings() must find the key
        // already gone.
        bindings_.remove_binding(chosen->data(0, Qt::UserRole).toInt());
        delete chosen;
        // Removing row 2 of rows 0 to 2 leaves two, and min(2, 1) chooses row 1. Removing the only
        // row gives min(0, -1), and choose_row() ignores -1.
        choose_row(std::min(row, topLevelItemCount() - 1));
    }

    bool has_chosen_row() const { return currentItem() != nullptr; }

    QSize sizeHint() const override {
        return {quorin::width_of_characters(*this, 36), fontMetrics().lineSpacing() * 9};
    }

private:
    void fill() {
        clear();
        for (const tool_key_binding binding : bindings_.bindings()) {
            if (!key_is_allowed(binding.key)) continue;
            auto* row = new QTreeWidgetItem(
                this, {QString(QChar(binding.key)), quorin::to_qt(name_of_tool(names_, binding.tool))});
            row->setData(0, Qt::UserRole, binding.key);
        }
    }

    void choose_row(int row) {
        if (row >= 0 && row < topLevelItemCount()) setCurrentItem(topLevelItem(row));
    }

    // The full set, including bindings without a row. Rows are rebuilt from it and carry their
    // key, because a row number need not match a position here: with keys A, B and C, where B is
    // not allowed, row 1 is C.
    tool_key_bindings bindings_;
    std::span<const tool_key_name> names_;
};

class tools_page {
public:
    tools_page(dialog_form& page, std::vector<tool_key_name> names) : names_(std::move(names)) {
        page.add_check("&Animate zoom level changes", animate_zoom, {.log_name = "m_bAnimateZoom"});
        page.add_check("Zoom in large steps instead of to next available scale", zoom_fast,
                       {.log_name = "m_bZoomFast"});
        page.add_check("Show reticle elevations in projected units only", elevations_in_projected_units,
                       {.log_name = "m_bElevFormatWorld"});
        page.add_check("Right mouse button reverses Dig/Raise tool behavior", second_button_reverses,
                       {.log_name = "m_bDigRaiseSBR"});
        page.add_check("Let Camera tool be selectable with the spacebar", space_includes_camera,
                       {.log_name = "m_bIncludeCamInQuikTools"});

        dialog_form& shortcuts = page.add_group("Keyboard shortcuts").add_row();
        list_ = new tool_key_list(names_);
        auto& list = shortcuts.add_widget("", list_).named("Shortcuts");
        // The form hands `bindings` to the list and reads the list's own set back; in between,
        // edits live only in the list.
        list.exchanges(
            bindings, [this](const tool_key_bindings& given) { list_->show_bindings(given); },
            [this] { return list_->bindings(); });
        // Adding and removing both end by choosing a row, so a change of the current row tells the
        // form of an edit as well as of a new selection.
        QObject::connect(list_, &QTreeWidget::currentItemChanged, list_, quorin::relayed([&list] { list.changed(); }));

        dialog_form& buttons = shortcuts.add_section();
        buttons.add_button("Add...", [this] { add_key(); });
        buttons.add_button("Remove", [this] { list_->remove_chosen(); }).enabled_when([this] {
            return list_->has_chosen_row();
        });
    }

    void copy_from(const prefs& settings) {
        animate_zoom = settings.zoom_tool.animate;
        zoom_fast = settings.zoom_tool.large_steps;
        elevations_in_projected_units = settings.reticle_in_projected_units;
        second_button_reverses = settings.dig_raise_tools.second_button_reverses;
        space_includes_camera = settings.space_includes_camera_tool;
        bindings = settings.tool_keys;
    }

    void copy_to(prefs& settings) const {
        settings.zoom_tool.animate = animate_zoom;
        settings.zoom_tool.large_steps = zoom_fast;
        settings.reticle_in_projected_units = elevations_in_projected_units;
        settings.dig_raise_tools.second_button_reverses = second_button_reverses;
        settings.space_includes_camera_tool = space_includes_camera;
        settings.tool_keys = bindings;
    }

    bool animate_zoom = false;
    bool zoom_fast = false;
    bool elevations_in_projected_units = false;
    bool second_button_reverses = false;
    bool space_includes_camera = false;
    tool_key_bindings bindings;

private:
    // Offers the first tool that has no key yet.
    int unbound_tool() const {
        // Asks the list and not `bindings`, which lacks the edits made since the dialog opened.
        // With tools 0 to 2 and keys on 0 and 2 it offers 1; when each tool has a key it falls
        // back to 0.
        for (const auto& [tool, name] : names_) {
            if (!list_->bindings().has_tool(tool)) return tool;
        }
        return 0;
    }

    void add_key() {
        int tool = unbound_tool();
        std::string key;
        // A confirmed dialog leaves one byte in the key, so at(0) does not throw. The unsigned
        // step keeps a byte of 128 or more from becoming a negative key code where char is signed.
        if (tool_binding_dialog(tool, key, list_->bindings(), names_).confirmed())
            list_->add_binding({tool, static_cast<unsigned char>(key.at(0))});
    }

    std::vector<tool_key_name> names_;
    tool_key_list* list_;
};

class measures_page {
public:
    explicit measures_page(dialog_form& page) {
        page.add_check("Show pixel elevation values", measures.show_pixel_elevations);
        page.add_check("Show interpolated elevations", measures.show_interpolated_elevations);
        page.add_check("Convert meters/feet to km/miles when reporting large ground distances",
                       measures.use_large_units);
        page.add_check("Show projected degree coordinates", measures.show_projected_degrees);
        auto& in_degrees = page.add_check("Report latitude/longitude in degrees", measures.angles.report_in_degrees);
        dialog_form& angles = page.add_indented().enabled_when(in_degrees.checked());
        angles.add_check("Include zero arcminutes", measures.angles.zero_arcminutes);
        angles.add_check("Include zero arcseconds", measures.angles.zero_arcseconds);
        angles.add_count("Arcsecond decimal places:", measures.angles.arcsecond_decimals, {.min = 0, .max = 4});
    }

    // A copy of the whole nav_prefs, so values without a field on this page go back as they came.
    nav_prefs measures;
};

class filehandling_page {
public:
    explicit filehandling_page(dialog_form& page) {
        dialog_form& reload = page.add_row("Reload externally modified");
        reload.add_check("Documents", files.reload_documents);
        reload.add_check("Textures", files.reload_textures);
        page.add_check("Confirm reloads", files.confirm_reloads);

        page.add_choice("Preferred image format:", image_format,
                        {{"BMP", data_format_id::bmp},
                         {"GIF", data_format_id::gif},
                         {"JPEG", data_format_id::jpeg},
                         {"PNG", data_format_id::png},
                         {"TGA", data_format_id::tga},
                         {"TIFF", data_format_id::tiff}});
        page.add_count("Imports over", subarea_threshold,
                       {.min = 1024, .max = 32000, .suffix = "pixels offer subsectioning"});

        auto& use_browser = page.add_check("Open HTML files using:", browser.use_browser);
        dialog_form& program = page.add_indented().enabled_when(use_browser.checked());
        // The field edits text but the setting is a pathspec, so a getter and a setter convert
        // between them in place of a direct binding.
        auto& path = program
                         .add_text("",
                                   {[this] { return browser.program.str(); },
                                    [this](const std::string& text) { browser.program = quorin::pathspec(text); }},
                                   {.max_length = quorin::pathspec::max_length, .trimmed = true})
                         .named("Program")
                         // A letter beyond ASCII takes more than one of the path's bytes.
                         .must([](const std::string& text) { return text.size() <= quorin::pathspec::max_length; },
                               too_long_text(quorin::pathspec::max_length));
        path.beside().add_button("&Browse...",
                                 [&path] { quorin::browse_file_for_item(path, {.filter = "Programs|*||"}); });
        program
            .add_text("Optional program argument(s):", browser.arguments,
                      {.max_length = browser_settings::max_arguments_length})
            .must(
                [](const std::string& text) {
                    // Measures the encoded text, because encoding can change the length and the
                    // limit applies to the result.
                    return quorin::encode_text(text).size() <= browser_settings::max_arguments_length;
                },
                too_long_text(browser_settings::max_arguments_length));

        page.log_also([this] {
            return quorin::format_text(
                "\tm_bReloadDocuments = %d\n\tm_bReloadTextures = %d\n\tm_bUseBrowserApp = %d\n\tm_strBrowserApp = %s\n"
                "\tm_eBmpFormat = %d\n",
                files.reload_documents, files.reload_textures, browser.use_browser, browser.program.c_str(),
                static_cast<int>(image_format));
        });
    }

    void copy_from(const prefs& settings) {
        files = settings.files;
        image_format = settings.bitmaps.format;
        subarea_threshold = settings.hf_import.subarea_threshold;
        browser = settings.browser;
    }

    void copy_to(prefs& settings) const {
        settings.files = files;
        settings.bitmaps.format = image_format;
        settings.hf_import.subarea_threshold = subarea_threshold;
        settings.browser = browser;
    }

    file_prefs files;
    data_format_id image_format = data_format_id::bmp;
    // Starts below the field's minimum of 1024, so copy_from() has to fill it before the dialog
    // runs.
    std::int32_t subarea_threshold = 0;
    browser_settings browser;
};

class pane_page {
public:
    explicit pane_page(dialog_form& page) {
        page.add_check("Show control panels above viewpanes by default", show_overlay_panel);
        page.add_check("Use vertical pane orientation by default", vertical_layout);
        page.log_also([this] {
            return quorin::format_text("\tm_bShowOverlayPanel = %d\n\tm_bVertLayout = %d\n", show_overlay_panel,
                                       vertical_layout);
        });
    }

    void copy_from(const prefs& settings) {
        show_overlay_panel = settings.map_pane.show_control_panel;
        // The preference is stored the other way round from the check box: a true
        // horizontal_layout shows an unticked box, and copy_to() turns it back. Changing one
        // negation without the other would flip the setting at each OK.
        vertical_layout = !settings.views.horizontal_layout;
    }

    void copy_to(prefs& settings) const {
        settings.map_pane.show_control_panel = show_overlay_panel;
        settings.views.horizontal_layout = !vertical_layout;
    }

    bool show_overlay_panel = false;
    bool vertical_layout = false;
};

class statusbar_page {
public:
    explicit statusbar_page(dialog_form& page) {
        page.add_check("Show percentage next to progress bar", progress.show_percent);
        page.add_check("Show estimated time remaining", progress.show_time_remaining);
    }

    progress_prefs progress;
};

// Its pages hold copies of the preferences, which go back only on OK.
class general_prefs_dialog : public quorin::CRuggedDialog {
public:
    // The base class is built first, so form() can be used here. The pages are then built in the
    // order in which the members are declared, whatever the order of this list, so the
    // declarations set the order of the pages.
    explicit general_prefs_dialog(std::vector<tool_key_name> tool_names)
        : CRuggedDialog("General Preferences", std::string(general_help_page)),
          tools_(form().add_page("Tools"), std::move(tool_names)),
          measures_(form().add_page("Measures")),
          files_(form().add_page("File Handling")),
          panes_(form().add_page("Pane Display")),
          status_bar_(form().add_page("Status Bar")) {}

    void copy_from(const prefs& settings) {
        tools_.copy_from(settings);
        measures_.measures = settings.measures;
        files_.copy_from(settings);
        panes_.copy_from(settings);
        status_bar_.progress = settings.progress;
    }

    void copy_to(prefs& settings) const {
        tools_.copy_to(settings);
        settings.measures = measures_.measures;  // its listeners stay
        files_.copy_to(settings);
        panes_.copy_to(settings);
        settings.progress = status_bar_.progress;
    }

private:
    tools_page tools_;
    measures_page measures_;
    filehandling_page files_;
    pane_page panes_;
    statusbar_page status_bar_;
};

void on_general_preferences() {
    prefs& settings = preferences();
    general_prefs_dialog sheet(built_in_tool_names());
    sheet.copy_from(settings);
    // The result of run() is not tested, so the rule that settings change only on OK depends on
    // run() not returning normally when the dialog is cancelled.
    sheet.run();

    // Taken before copy_to() overwrites the settings, as nothing else here keeps the old measures
    // to compare with.
    const nav_prefs measures_before = settings.measures;
    sheet.copy_to(settings);
    write_prefs_file();

    // The status bar keeps its own copies of these two settings, so changing the preferences alone
    // would not reach it during this session.
    quorin::auxilliary_status_bar::show_progress_percent = settings.progress.show_percent;
    quorin::auxilliary_status_bar::show_time_remaining = settings.progress.show_time_remaining;
    if (same_measures(settings.measures, measures_before)) return;
    // The new angle style is applied before the listeners are told, so one that formats an angle
    // in response already uses it.
    settings.measures.apply_angle_style();
    settings.measures.notify_changed();
}

}  // namespace

void add_general_prefs_commands(quorin::command_table& table) {
    table.add({{"preferences.general", "&General...", "", "General application preferences", on_general_preferences}});
}

}  // namespace mesaform
