// The tools of the tool plug-ins: what the tool framework asks of each (tools/tool_plugin.h), and the edits of their
// strokes. A plain tool's stroke keeps the events its plug-in was sent; a brush's keeps its path, whose dabs go to the
// plug-in. Both keep the plug-in's settings of the stroke's start and replay with them, and they know their plug-in by
// module file name and index, so that they find it again after Reload Plug-ins.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/memory/tracked_array.h"
#include "foundation/plugin/plugin_api.h"
#include "pluginhost/services/host_binding.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/tool_edit.h"
#include "tools/tool_plugin.h"

namespace mesaform {

class doc_edit;
class tool_kind_plugin;

// One event through the plug-in's tool-event export, with the host's services on `state` (which may be null); `edit`
// says whether a stroke's edit records it. For a dab, `brush` is the mask that get_heightfield_info describes. The
// caller holds a use.
int32_t send_tool_event(tool_kind_plugin& plugin, doc_state* state, MSF_TOOL_EVENT& event, stroke_edit edit,
                        const quorin::intensity_map* brush = nullptr, quorin::int_point brush_placement = {});

// The plug-in's settings as they were when a stroke began.
class plugin_tooledit_stuff {
public:
    explicit plugin_tooledit_stuff(const tool_kind_plugin& maker);

    // The plug-in that made the stroke, or null when it is gone or now keeps settings of another size.
    tool_kind_plugin* find_plugin() const;
    tool_kind_plugin& plugin_or_throw() const;

    void save_plugin_settings(const tool_kind_plugin& plugin);
    void restore_plugin_settings(tool_kind_plugin& plugin) const;

    std::size_t settings_size() const { return settings_copy_.size(); }

protected:
    ~plugin_tooledit_stuff() = default;

private:
    std::string module_file_;
    uint32_t index_;
    quorin::tracked_array<uint8_t> settings_copy_;
};

// A plain plug-in tool's stroke: its presses, drags and releases, sent again on replay.
class plugin_tooledit final : public tool_edit, public plugin_tooledit_stuff, public plugin_stroke {
public:
    explicit plugin_tooledit(const tool_kind_plugin& maker);

    bool has_backing_store() const override { return false; }
    void perform(doc_state& state) override;
    std::size_t memory_used() const override;

    void record_plugin_event(const tool_event& event, int code) override;
    void add_event(const tool_event& event) override { record_plugin_event(event, 0); }

    struct recorded {
        tool_event event;
        int code;  // what the plug-in answered in the live stroke
    };

private:
    std::vector<recorded> recorded_;
};

// A plug-in brush's stroke: a brush stroke whose dabs the plug-in makes, live and on replay.
class plugin_brushtool_edit final : public brushtool_hf_edit, public plugin_tooledit_stuff {
public:
    // The live stroke's dabs go to `maker`, until the stroke ends.
    explicit plugin_brushtool_edit(tool_kind_plugin& maker);

    void begin_pass(doc_state& state) override;
    void apply_dab(doc_state& state, const recorded_event& dab) override;
    void end_stroke() override;
    void perform(doc_state& state) override;
    std::size_t memory_used() const override;

private:
    tool_kind_plugin* sending_to_;  // while a stroke or a replay lasts
    bool replaying_ = false;
    uint32_t dab_number_ = 0;               // in the pass
    std::vector<uint32_t> failed_in_live_;  // the dabs that the plug-in refused in the live stroke, rising
    bool gave_non_finite_ = false;          // a dab of the live stroke was refused for it
};

// The links of the program's tool plug-ins, made from its manager's, in the manager's order; the tool manager makes a
// tool of each.
std::span<tool_plugin* const> make_plugin_tool_links();

// For Reload Plug-ins and the end: the tool manager lets go of its plug-in tools (the default tool is selected first if
// one of them is current), and the links go; then the new manager's come in.
void withdraw_plugin_tools();
void add_plugin_tools();

// An edit of a plug-in tool whose plug-in is gone, after a reload.
bool is_orphaned_plugin_stroke(const doc_edit& edit);

}  // namespace mesaform

namespace mesaform {

// A row of the Plug-in Tools toolbar: the command that selects the tool, and the plug-in's 16 x 15 icon, row by row
// from the top, three bytes a pixel in the order red, green, blue; (0, 0, 1) is transparent.
struct plugin_tool_button {
    int32_t command_id = 0;
    std::string name;
    std::array<uint8_t, MSF_ICON_BYTES> icon{};
};

// One row per tool plug-in, in the manager's order. An icon that the plug-in cannot give is reported, and keeps what
// it did give of it, else transparent.
std::vector<plugin_tool_button> plugin_tool_buttons();

}  // namespace mesaform
