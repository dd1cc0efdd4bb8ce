// Brush Tool Settings: how each brush answers to the pressure of a stylus.
#include <QGridLayout>
#include <QLabel>
#include <string>
#include <vector>

#include "tools/brushes/brush_tool.h"
#include "tools/brushes/brush_tools.h"
#include "tools/plugin_tool.h"
#include "tools/tool_manager.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

using quorin::dialog_form;

// One row of the dialog: the tool to look up, the text that labels it and the picture beside that
// text.
struct builtin_brush {
    tool_id id;
    const char* label;
    const char* icon;
};

// The rows appear in this order. Each id must name a tool that derives from brush_tool, because
// add_builtin_rows casts to a reference and a failed cast throws std::bad_cast.
constexpr builtin_brush builtin_brushes[] = {
    {tool_id::dig, "Dig", "tools/dig"},
    {tool_id::raise, "Raise", "tools/raise"},
    {tool_id::tween, "Tween", "tools/tween"},
    {tool_id::flatten, "Flatten", "tools/flatten"},
    {tool_id::blur, "Blur/Sharpen", "tools/blur_sharpen"},
    {tool_id::smudge, "Smudge", "tools/smudge"},
    {tool_id::clone, "Rubberstamp", "tools/rubber_stamp"},
};

// The dialog works on copies.
struct brush_entry {
    // Not owned. hand_back writes through this pointer, so the tool must outlive the dialog.
    brush_tool* brush;
    integer_brush_data data;
};

// Adds the four cells that follow a row's name: minimum size with its unit, gamma, scale and the
// two clamps. The fields refer to `data` rather than copy it, so `data` must neither move nor die
// while the form is in use.
void add_fields(dialog_form& table, const std::string& name, integer_brush_data& data) {
    const quorin::number_options percentage{.min = 0, .max = 100, .suffix = "%"};
    // Translates between the stored unit and the list's index. A stored value other than
    // size_in_percent reads as index 1, pixels, and the chosen index is stored as it stands.
    const quorin::binding<int> unit([&data] { return data.sizeu == integer_brush_data::size_in_percent ? 0 : 1; },
                                    [&data](int chosen) { data.sizeu = chosen; });

    // The nested row puts two fields into a single grid cell, which keeps the count at five cells
    // per brush.
    dialog_form& size = table.add_row();
    size.add_count("", data.sizemin, {.min = 0, .max = 100}).named(name + " minimum size");
    size.add_choice("", unit, {"percent", "pixels"}).named(name + " unit");
    table.add_real("", data.gamma, {.min = 0.1, .max = 10}).named(name + " gamma");
    table.add_count("", data.scale, {.min = 1, .max = 100, .suffix = "%"}).named(name + " scale");
    dialog_form& clamp = table.add_row();
    clamp.add_count("", data.clamplo, percentage).named(name + " clamp low");
    clamp.add_count("", data.clamphi, percentage).named(name + " clamp high");
}

class brush_tool_settings_dialog : public quorin::CRuggedDialog {
public:
    explicit brush_tool_settings_dialog(tool_manager& tools)
        : CRuggedDialog("Brush Tool Settings", "modeling/tools/brush_settings.htm") {
        set_log_name("brush_tool_settings_dialog");
        dialog_form& table = form().add_grid(column_count);
        // Five labels fill grid row 0, so that the column headings land in row 1 and the wide
        // heading added below has a row to itself.
        for (const char* text : {"", "", "", "", ""}) table.add_label(text);
        for (const char* text : {"", "Minimum brush size", "Gamma", "Scale", "Clamp"}) table.add_label(text);
        add_builtin_rows(table, tools);
        add_plugin_row(table, tools);

        // Last, since the form places its cells by their count.
        auto& grid = static_cast<QGridLayout&>(*table.control()->layout());
        // Starts at column 2 and spans 5 - 2 = 3 columns, those of gamma, scale and clamp.
        grid.addWidget(new QLabel("<b>Stylus pressure mapping</b>"), 0, gamma_column, 1, column_count - gamma_column);
    }

    // Copies the edited values into the tools. The plug-in row has to go back to its entry first,
    // since the edits to the plug-in shown last are otherwise only in plugin_row_.
    void hand_back() {
        if (!plugins_.empty()) plugins_[shown_].data = plugin_row_;
        for (const brush_entry& entry : builtins_) entry.brush->brush_data = entry.data;
        for (const brush_entry& entry : plugins_) entry.brush->brush_data = entry.data;
    }

private:
    static constexpr int column_count = 5;
    static constexpr int gamma_column = 2;

    void add_builtin_rows(dialog_form& table, tool_manager& tools) {
        // Without the reserve, a later push_back could reallocate the vector and leave the fields
        // of the earlier rows referring to freed memory.
        builtins_.reserve(std::size(builtin_brushes));  // the fields refer to the entries
        for (const auto& [id, label, icon] : builtin_brushes) {
            auto& brush = dynamic_cast<brush_tool&>(*tools.tool_at(id));
            builtins_.push_back({&brush, brush.brush_data});
            // Picture and name share the first cell of the row.
            table.add_picture(icon).beside().add_label(label);
            add_fields(table, label, builtins_.back().data);
        }
    }

    // The plug-ins' brushes take turns in one row.
    void add_plugin_row(dialog_form& table, const tool_manager& tools) {
        // Filled in step with plugins_, so an index in the list is also an index into plugins_.
        quorin::choices names;
        for (const auto& each : tools.all()) {
            auto* brush = dynamic_cast<plugin_brush_tool*>(each.get());
            if (!brush) continue;
            plugins_.push_back({brush, brush->brush_data});
            names.emplace_back(brush->name());
        }
        // With no plug-in brush there is no row, and hand_back makes the same test before it
        // touches plugin_row_.
        if (plugins_.empty()) return;

        // The first entry matches the zero that shown_ and chosen_ start with.
        plugin_row_ = plugins_.front().data;
        quorin::choice_field& list = table.add_choice("", chosen_, names).named("Plug-in");
        list.on_change([this, &list] { switch_plugin(list); });
        // These fields refer to plugin_row_ and not to an entry, which is why plugins_ may grow
        // without a reserve.
        add_fields(table, "Plug-in", plugin_row_);
    }

    // Swaps the row's values when another plug-in is picked. Going from 0 to 2, save_values puts
    // the fields into plugin_row_ and 2 into chosen_; entry 0 takes the row, shown_ becomes 2, the
    // row takes entry 2 and load_values displays it. If the values cannot be saved, the list goes
    // back to the plug-in whose values are still shown.
    void switch_plugin(quorin::choice_field& list) {
        if (!form().save_values()) return list.set_index(shown_);
        plugins_[shown_].data = plugin_row_;
        shown_ = chosen_;
        plugin_row_ = plugins_[shown_].data;
        form().load_values();
    }

    std::vector<brush_entry> builtins_;
    std::vector<brush_entry> plugins_;
    integer_brush_data plugin_row_;
    int shown_ = 0;   // the plug-in whose values the row holds
    int chosen_ = 0;  // and the one that the list names
};

// The preferences are written last, because they should hold what hand_back has just given the
// tools.
void on_brush_tool_settings() {
    brush_tool_settings_dialog dialog(toolbox());
    dialog.run();
    dialog.hand_back();
    toolbox().write_brush_prefs();
}

}  // namespace

void add_brush_settings_commands(quorin::command_table& table) {
    table.add({{"tools.brush_settings", "Brush Tool Settings...", "",
                "Set how the brush tools respond to stylus pressure", on_brush_tool_settings}});
}

}  // namespace mesaform
