#include "pluginhost/plugin_menus.h"

#include <array>
#include <optional>
#include <vector>

#include "document/doc.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_edit.h"
#include "pluginhost/plugin_manager.h"

namespace mesaform {
namespace {

constexpr std::size_t longest_menu_name = 64;
constexpr std::string_view dots = "...";
constexpr std::string_view none_loaded = "plugins.none_loaded";

struct letter_group {
    char first;
    char last;
};
constexpr std::array<letter_group, 4> letter_groups{{{'A', 'F'}, {'G', 'L'}, {'M', 'R'}, {'S', 'Z'}}};

// A name that begins with no letter joins the first group.
std::size_t group_of(std::string_view name) {
    const char initial = name.empty() ? '\0' : static_cast<char>(quorin::to_lower(name.front()) - 'a' + 'A');
    for (std::size_t i = 0; i < letter_groups.size(); ++i)
        if (initial >= letter_groups[i].first && initial <= letter_groups[i].last) return i;
    return 0;
}

std::string menu_name_of(const plugin& each) {
    switch (each.kind) {
        case MSF_KIND_OUTPUTTER: return without_trailing_word(without_trailing_word(each.name(), "output"), "export");
        case MSF_KIND_INPUTTER: return without_trailing_word(without_trailing_word(each.name(), "input"), "import");
        default: return each.name();
    }
}

// The names of the rows that the table has of earlier plug-ins.
std::vector<std::string>& added_rows() {
    static std::vector<std::string> rows;
    return rows;
}

}  // namespace

std::string plugin_command_name(int32_t command_id) {
    return quorin::format_text("plugin.%d", static_cast<int>(command_id));
}

std::string plugin_menu_text(std::string_view name) {
    return "&" + quorin::replace_all(std::string(name), "&", "&&");
}

std::string without_trailing_word(std::string_view name, std::string_view word) {
    std::string text(name.substr(0, longest_menu_name));
    const bool has_dots = text.ends_with(dots);
    if (has_dots) text.resize(text.size() - dots.size());
    if (text.size() >= word.size() &&
        quorin::equals_nocase(std::string_view(text).substr(text.size() - word.size()), word)) {
        text.resize(text.size() - word.size());
        if (text.ends_with(' ')) text.pop_back();
    }
    if (has_dots) text += dots;
    return text;
}

plugin_menu_layout layout_plugin_menus(const plugin_manager* manager) {
    plugin_menu_layout layout;
    std::array<std::optional<quorin::menu_items>, letter_groups.size()> groups;
    std::vector<std::size_t> group_order;
    const std::size_t count = manager ? manager->size() : 0;
    for (std::size_t position = 0; position < count; ++position) {
        const plugin& each = *manager->plugin_at(position);
        const std::string id = plugin_command_name(each.command_id());
        switch (each.kind) {
            case MSF_KIND_FILTER:
            case MSF_KIND_REPORTER: {
                const std::size_t group = group_of(each.name());
                if (!groups[group]) {
                    groups[group].emplace();
                    group_order.push_back(group);
                }
                groups[group]->push_back(id);
                break;
            }
            case MSF_KIND_OUTPUTTER: layout.output.push_back(id); break;
            case MSF_KIND_INPUTTER: layout.input.push_back(id); break;
            case MSF_KIND_SELECTOR: layout.selection.push_back(id); break;
            case MSF_KIND_VIEWER: layout.view.push_back(id); break;
            default: break;
        }
    }
    if (!group_order.empty()) layout.filter.push_back("-");
    for (const std::size_t group : group_order) {
        const letter_group& letters = letter_groups[group];
        layout.filter.push_back(
            quorin::submenu(quorin::format_text("&%c - %c", letters.first, letters.last), std::move(*groups[group])));
    }
    if (layout.selection.empty()) layout.selection.push_back(std::string(none_loaded));
    if (layout.view.empty()) layout.view.push_back(std::string(none_loaded));
    return layout;
}

void add_plugin_commands(const plugin_manager* manager, quorin::command_table& table) {
    for (const std::string& id : added_rows())
        if (table.contains(id)) table.remove(id);
    added_rows().clear();

    std::vector<quorin::command> rows;
    const std::size_t count = manager ? manager->size() : 0;
    for (std::size_t position = 0; position < count; ++position) {
        plugin& each = *manager->plugin_at(position);
        std::string prompt;
        try {
            prompt = each.about_text(MSF_ABOUT_DESCRIPTION, MSF_ABOUT_DESCRIPTION_LENGTH);
        } catch (...) {
            // The prompt stays empty, as for a command without one.
        }
        const int32_t command_id = each.command_id();
        std::string id = plugin_command_name(command_id);
        added_rows().push_back(id);
        rows.push_back({std::move(id), plugin_menu_text(menu_name_of(each)), "", std::move(prompt),
                        [command_id](doc& document) { run_plugin_command(document, command_id); }});
    }
    table.add(std::move(rows));
}

}  // namespace mesaform
