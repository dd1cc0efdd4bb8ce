/*
 * Links the tool plug-ins to the toolbox and carries events to them, live and on replay. Live
 * events reach a plug-in through its host_tool_plugin, a brush's dabs through the brush edit's
 * apply_dab, and replays through the edits' perform; all of these end in send_tool_event. An edit
 * copies the plug-in's settings when it is made, and its replay finds the plug-in again, takes a
 * use, restores the settings and only then sends events. The toolbox holds bare pointers to links
 * owned here, so it must let go of them before they are destroyed.
 */
#include "pluginhost/plugin_tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/doc_state.h"
#include "document/file/doc_file.h"
#include "document/parts/brush_limit_mask.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "heightfield/grid/paste.h"
#include "heightfield/surface/sampling.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_module.h"
#include "pluginhost/services/host_binding.h"
#include "tools/brushes/dabs/dab_frame.h"
#include "tools/tool.h"
#include "tools/tool_manager.h"

namespace mesaform {
namespace {

constexpr const char* tool_event_failure = "MesaformPlugin_ToolEvent() failed";

// A plain tool's event may write into the posts that it is lent, where no entry checks the value. What is then no
// number is filled as a damaged file's posts are, and the event fails, live and in every replay alike.
bool fills_non_finite(doc_state* state, int32_t& code) {
    // Without a state there are no posts to check. When posts were filled, the code replaces
    // whatever the plug-in answered, even MSF_OK.
    if (!state || fill_non_finite_elevations(state->hf) == 0) return false;
    code = MSF_OUT_OF_RANGE;
    return true;
}

bool holds_non_finite(const quorin::heightfield& grid, const quorin::int_rect& area) {
    // The rectangle's bottom row belongs to it, hence the <=.
    for (int row = area.top; row <= area.bottom; ++row) {
        if (!std::ranges::all_of(grid.row(row, area), [](float post) { return std::isfinite(post); })) return true;
    }
    return false;
}

bool is_pointer_event(int32_t code) {
    // Relies on the codes between these two all being pointer events.
    return code >= MSF_TOOL_LEFT_DOWN && code <= MSF_TOOL_RIGHT_UP;
}

// What the tools ask of one tool plug-in.
class host_tool_plugin final : public tool_plugin {
public:
    // Keeps a reference only, so the plug-in has to outlive this link.
    explicit host_tool_plugin(tool_kind_plugin& plugin) : plugin_(plugin) {}

    traits declared() const override {
        return {.name = plugin_.display_name(),
                .kind = plugin_.tool_type == MSF_TOOL_TYPE_BRUSH ? tool_kind::brush : tool_kind::plain,
                .takes_right_button = plugin_.takes_right_button,
                .refuses_floating = true,
                .makes_edit_on_press = plugin_.edits_on_press};
    }

    void set_tool_id(tool_id id) override { plugin_.tool_index = static_cast<int>(id); }

    void take_use() override {
        try {
            plugin_.acquire();
        } catch (...) {
            plugin_.release();
            throw;
        }
    }
    void release_use() override { plugin_.release(); }

    // A plain tool that edits on press has its stroke's edit made before the press is sent, and committed after the
    // release; the brush's dabs go to the plug-in from its edit, and nothing else of a brush is recorded.
    int send(doc_state* state, tool_event& event) override {
        // Only these events are sent as inside a stroke's edit, and only after them are the posts
        // checked. Moves without a button, and whatever a brush tool gets this way, go as outside.
        const bool recorded =
            plugin_.tool_type == MSF_TOOL_TYPE_PLAIN && plugin_.edits_on_press && is_pointer_event(event.code);
        int32_t code = send_tool_event(plugin_, state, event, recorded ? stroke_edit::inside : stroke_edit::outside);
        if (recorded && fills_non_finite(state, code)) {
            quorin::report_error(
                quorin::format_text("%s gave elevations that are not numbers, or infinite. They were "
                                    "given the lowest elevation of the others.",
                                    plugin_.display_name().c_str()));
        }
        return code;
    }

    // Making either edit copies the plug-in's settings as they are at this moment, and a replay
    // starts from that copy.
    std::unique_ptr<doc_edit> make_edit(tool& maker, const tool_event& /*press*/) override {
        std::unique_ptr<doc_edit> edit;
        if (plugin_.tool_type == MSF_TOOL_TYPE_BRUSH) {
            // The brush tool begins the stroke itself, as it does its own.
            edit = std::make_unique<plugin_brushtool_edit>(plugin_);
        } else {
            auto plain = std::make_unique<plugin_tooledit>(plugin_);
            plain->begin_stroke();
            edit = std::move(plain);
        }
        edit->flags.changes_heightfield = true;
        edit->duration = 0.001F;
        edit->title = maker.name();
        edit->description = maker.name();
        return edit;
    }

private:
    tool_kind_plugin& plugin_;
};

// The toolbox is given the pointers, and owned keeps their objects alive. Each object is allocated
// by itself, so its address holds while the vector grows.
struct tool_links {
    std::vector<std::unique_ptr<host_tool_plugin>> owned;
    std::vector<tool_plugin*> pointers;
};

tool_links& links() {
    static tool_links all;
    return all;
}

}  // namespace

int32_t send_tool_event(tool_kind_plugin& plugin, doc_state* state, MSF_TOOL_EVENT& event, stroke_edit edit,
                        const quorin::intensity_map* brush, quorin::int_point brush_placement) {
    // The scope must span the call, since the host's entries work on what it binds.
    tool_event_scope scope(state, plugin, event, edit, brush, brush_placement);
    const int32_t code = plugin.tool_event(event);
    // An exception that an entry kept while the module ran is thrown here, once the module's
    // export has returned. The plug-in's code is then lost, as the exception takes its place.
    scope.rethrow_kept();
    return code;
}

// ---- The settings of a stroke ----

plugin_tooledit_stuff::plugin_tooledit_stuff(const tool_kind_plugin& maker)
    : module_file_(maker.module_file_name()), index_(maker.index()) {
    save_plugin_settings(maker);
}

// Looks the plug-in up at every call, because a reload replaces the plug-in objects and a stored
// pointer would dangle. Null comes out when there is no manager, no such plug-in, one that is not
// a tool, or one whose settings size differs from the copy's.
tool_kind_plugin* plugin_tooledit_stuff::find_plugin() const {
    auto* const found = dynamic_cast<tool_kind_plugin*>(plugins() ? plugins()->find(module_file_, index_) : nullptr);
    return found && found->settings_size() == settings_copy_.size() ? found : nullptr;
}

tool_kind_plugin& plugin_tooledit_stuff::plugin_or_throw() const {
    tool_kind_plugin* const found = find_plugin();
    if (!found) throw quorin::general_error("The plug-in of this edit is no longer loaded.");
    return *found;
}

void plugin_tooledit_stuff::save_plugin_settings(const tool_kind_plugin& plugin) {
    // The copy takes the declared size even when there is no block to copy from, since find_plugin
    // compares that size.
    settings_copy_ = quorin::tracked_array<uint8_t>(plugin.settings_size(), "");
    if (settings_copy_.empty() || !plugin.settings_block) return;
    // Copies no more than the block holds: with a declared size of 64 and a block of 40 bytes, 40
    // are copied.
    std::memcpy(settings_copy_.data(), plugin.settings_block,
                std::min<std::size_t>(settings_copy_.size(), plugin.settings_block_size));
}

// Writes the copy over the plug-in's present settings. An empty copy leaves them alone. A missing
// or smaller block is made anew at the copy's size; a larger one stays, and its bytes past the
// copy keep their values.
void plugin_tooledit_stuff::restore_plugin_settings(tool_kind_plugin& plugin) const {
    if (settings_copy_.empty()) return;
    if (!plugin.settings_block || plugin.settings_block_size < settings_copy_.size())
        plugin.make_settings_block(static_cast<uint32_t>(settings_copy_.size()));
    std::memcpy(plugin.settings_block, settings_copy_.data(), settings_copy_.size());
}

// ---- The plain tool's stroke ----

plugin_tooledit::plugin_tooledit(const tool_kind_plugin& maker)
    : tool_edit({maker.display_name(), maker.display_name(), {}}, {.changes_heightfield = true}),
      plugin_tooledit_stuff(maker) {}

// Keeps the plug-in's answer beside the event, because perform judges a refusal by what was
// answered live. Other events, such as notices, are dropped.
void plugin_tooledit::record_plugin_event(const tool_event& event, int code) {
    if (!is_pointer_event(event.code)) return;
    recorded_.push_back({event, code});
    recorded_.back().event.position.from_map = false;  // a replay goes by the heixel
}

// An event that the plug-in refused in the live stroke may be refused again; any other refusal is a failure, which
// the journal reports.
void plugin_tooledit::perform(doc_state& state) {
    // Thrown outside the try below, so the message that the plug-in is no longer loaded leaves as
    // it is.
    tool_kind_plugin& plugin = plugin_or_throw();
    // The journal settles the slabs and range of what the replay changes, and tells the listeners when it is done.
    const plugin_use use(plugin);
    restore_plugin_settings(plugin);
    try {
        for (const recorded& sent : recorded_) {
            // Sends a copy, because the plug-in gets the event by reference and may write into it;
            // the recording must stay the same for the next replay.
            tool_event event = sent.event;
            int32_t code = send_tool_event(plugin, &state, event, stroke_edit::inside);
            fills_non_finite(&state, code);
            // Compares only success with failure, after a fill has set its own code. An event
            // refused live may be refused now with another code, and the loop goes on; one that
            // succeeded live and fails now ends the replay.
            if (code != MSF_OK && sent.code == MSF_OK) throw_plugin_error(tool_event_failure);
        }
    } catch (...) {
        rethrow_as_replay_failure();
    }
}

std::size_t plugin_tooledit::memory_used() const {
    return sizeof *this + settings_size() + recorded_.size() * sizeof(recorded);
}

// ---- The brush's stroke ----

plugin_brushtool_edit::plugin_brushtool_edit(tool_kind_plugin& maker)
    : brushtool_hf_edit(maker.display_name()), plugin_tooledit_stuff(maker), sending_to_(&maker) {}

void plugin_brushtool_edit::begin_pass(doc_state& state) {
    brushtool_hf_edit::begin_pass(state);
    // Numbering starts again at 0, so a dab has the same number in a replay as it had live. The
    // lookup in failed_in_live_ depends on that.
    dab_number_ = 0;
}

void plugin_brushtool_edit::end_stroke() {
    brushtool_hf_edit::end_stroke();
    // Reported once for the stroke, however many dabs were put back. This must come before
    // sending_to_ is cleared, as the message takes the name from it.
    if (gave_non_finite_) {
        quorin::report_error(quorin::format_text(
            "%s gave elevations that are not numbers, or infinite. Where it did, the heightfield was left as it was.",
            sending_to_->display_name().c_str()));
    }
    // From here apply_dab sends nothing until a replay sets the pointer again.
    sending_to_ = nullptr;
}

void plugin_brushtool_edit::perform(doc_state& state) {
    tool_kind_plugin& plugin = plugin_or_throw();
    // The journal settles the slabs and range of what the replay changes, and tells the listeners when it is done.
    const plugin_use use(plugin);
    // Directs apply_dab to the plug-in found for this replay. The destructor clears both members
    // even when the replay throws, so no pointer is left behind that a reload could make stale.
    struct sending_scope {
        plugin_brushtool_edit& edit;
        sending_scope(plugin_brushtool_edit& e, tool_kind_plugin& p) : edit(e) {
            edit.sending_to_ = &p;
            edit.replaying_ = true;
        }
        ~sending_scope() {
            edit.sending_to_ = nullptr;
            edit.replaying_ = false;
        }
    } sending(*this, plugin);

    restore_plugin_settings(plugin);
    int32_t is_replay = 1;
    tool_event start{};
    start.code = MSF_TOOL_BRUSH_STROKE_BEGINS;
    // The argument points at a local, which lives until the notice has been answered.
    start.argument = &is_replay;
    try {
        // As in the live stroke, where the notice comes before the edit is made.
        send_tool_event(plugin, &state, start, stroke_edit::outside);
        // Runs the recorded path again, which comes back to apply_dab for its dabs. The answer to
        // the notice above is not looked at; only an exception from it stops the replay.
        brushtool_hf_edit::perform(state);
    } catch (...) {
        rethrow_as_replay_failure();
    }
}

// Lends the plug-in the part of the heightfield under one dab, checks what it wrote, and then
// keeps or undoes it. The block holds raw pointers into the grid, the selection and the masks, and
// to locals here, so it is good only during the call.
void plugin_brushtool_edit::apply_dab(doc_state& state, const recorded_event& dab) {
    // Counted before any early return, so a dab that is clipped away still uses up its number and
    // the later ones keep theirs.
    const uint32_t number = dab_number_++;
    if (!sending_to_) return;

    quorin::heightfield& grid = state.hf;
    const quorin::int_point centre = centre_of(dab);
    const round_brush& mask = mask_for(dab.device);
    dab_frame frame = clip_dab(state, centre, mask);
    const brush_limit_mask& limit = brush_limit_mask::instance();
    const bool limited = limit.is_set();
    // Cuts the area but not the footprint, from which the offsets into the brush mask are
    // measured.
    if (limited) frame.area = frame.area.intersected(limit.covered_rect());
    if (!frame.area.has_cells()) return;

    const quorin::int_rect& area = frame.area;
    // How much of the mask is clipped away on the left and at the top: a footprint starting at
    // column -3 with an area starting at 0 gives 3, so the plug-in begins at the mask's fourth
    // column.
    const int first_column = area.left - frame.footprint.left;
    const int first_row = area.top - frame.footprint.top;
    // Start as the grid's present range; the plug-in may move them through the pointers in the
    // block.
    float lowest = grid.current_min();
    float highest = grid.current_max();

    MSF_DAB_BLOCK block{};
    block.mask = mask.row(0).data();
    block.elevations = grid.row(area.top, area).data();
    // Strides are in bytes and span a whole grid row, not the area's width: on a grid 1025 posts
    // wide, 4100 bytes lead to the post below.
    block.elevation_stride = grid.width() * static_cast<int32_t>(sizeof(float));
    block.lowest = &lowest;
    block.highest = &highest;
    block.lower_limit = grid.eelevmin();
    block.upper_limit = grid.eelevmax();
    // Without a selection its pointer stays null from the block's initialisation; the brush limit
    // below works the same way.
    if (state.selection.has_selection()) {
        block.selection = state.selection.row(area.top, area).data();
        block.selection_stride = static_cast<int32_t>(state.selection.row_stride());
    }
    block.selection_bits = 16;
    if (limited) {
        // The limit mask has its own origin: with origin_x 100 and an area starting at column 130,
        // the pointer moves 30 cells into the row.
        block.brush_limit = limit.row(area.top - limit.origin_z).data() + (area.left - limit.origin_x);
        block.brush_limit_stride = static_cast<int32_t>(limit.row_stride());
    }
    // The mask cell that lies over the area's first post, while block.mask above is the start of
    // the whole mask.
    block.mask_cell = mask.row(first_row).data() + first_column;
    block.mask_stride = static_cast<int32_t>(mask.row_stride());
    block.mask_width = mask.width();
    block.mask_height = mask.height();
    block.mask_bits = 32;
    block.first_mask_column = first_column;
    block.first_mask_row = first_row;
    // Last column and row are inclusive: a first column of 3 and a width of 10 give 12.
    block.last_mask_column = first_column + area.width() - 1;
    block.last_mask_row = first_row + area.height() - 1;

    tool_event event{};
    event.second_argument = &block;
    event.code = MSF_TOOL_BRUSH_DAB;
    MSF_POINTER_POSITION& at = event.position;
    at.from_host = 1;
    // The centre can lie off the grid while the dab's edge still covers part of it. The two
    // elevations are then not filled in.
    at.inside = grid.extents().contains(centre.x, centre.y);
    if (at.inside) {
        // Keeps the interpolation within the posts: on a grid 1025 wide, 1024.4 becomes 1024.
        const double x = std::clamp<double>(dab.grid_x, 0, grid.width() - 1);
        const double z = std::clamp<double>(dab.grid_z, 0, grid.breadth() - 1);
        at.elevation = interpolated_elevation(grid, x, z);
        at.heixel_elevation = grid.elevation(centre.x, centre.y);
    }
    at.column = centre.x;
    at.row = centre.y;
    at.grid_x = dab.grid_x;
    at.grid_z = dab.grid_z;
    // Measures from the middle of the grid: with 1025 columns, column 512 becomes 0 and column 0
    // becomes -512.
    at.centred_x = dab.grid_x - static_cast<float>(grid.width() - 1) / 2;
    at.centred_z = dab.grid_z - static_cast<float>(grid.breadth() - 1) / 2;
    // The upper bounds are exclusive, as no cell begins at the last column or row, though a post
    // lies there.
    at.inside_cell = dab.grid_x >= 0 && dab.grid_x < static_cast<float>(grid.width() - 1) && dab.grid_z >= 0 &&
                     dab.grid_z < static_cast<float>(grid.breadth() - 1);
    at.from_map = false;
    event.device = dab.device;

    // What the plug-in writes into the block passes no entry's check. A dab that leaves a post there that is no number
    // is refused as a whole: the posts it covered are put back, and it counts as failed.
    quorin::heightfield covered(area.width(), area.height());
    // Must be taken before the event is sent, as the plug-in writes straight into the grid.
    quorin::copy_rect_from(covered, grid, area, {});
    int32_t code = send_tool_event(*sending_to_, &state, event, stroke_edit::inside, &mask, frame.footprint.top_left());
    if (holds_non_finite(grid, area)) {
        quorin::copy_rect_from(grid, covered, covered.extents(), area.top_left());
        gave_non_finite_ = true;
        code = MSF_OUT_OF_RANGE;
    } else {
        // Also reached when the plug-in refused the dab, since what it wrote then stays in the
        // grid. The min and max put the two bounds in order if the plug-in left them swapped.
        grid.extend_range(quorin::float_range{std::min(lowest, highest), std::max(lowest, highest)});
    }
    if (code == MSF_OK) return;
    if (!replaying_) {
        // Numbers are added as the count goes up, which keeps them in the order that binary_search
        // needs. If dabs 2 and 7 failed live, a replay may fail at 7 and go on, but a failure at 5
        // ends it.
        failed_in_live_.push_back(number);
    } else if (!std::binary_search(failed_in_live_.begin(), failed_in_live_.end(), number)) {
        throw_plugin_error(tool_event_failure);
    }
}

std::size_t plugin_brushtool_edit::memory_used() const {
    // The base's figure already counts its own object, so only the part that this class adds to it
    // is counted here.
    return brushtool_hf_edit::memory_used() + settings_size() + sizeof *this - sizeof(brushtool_hf_edit) +
           failed_in_live_.size() * sizeof(uint32_t);
}

// ---- The links ----

std::span<tool_plugin* const> make_plugin_tool_links() {
    // Rebuilds the shared links, which makes any span returned earlier invalid. Without a manager
    // the result is empty.
    tool_links& all = links();
    all.owned.clear();
    all.pointers.clear();
    if (plugin_manager* const manager = plugins()) {
        for (tool_kind_plugin* found = manager->tool_plugin_at(0); found; found = manager->next_tool_plugin(found)) {
            all.owned.push_back(std::make_unique<host_tool_plugin>(*found));
            all.pointers.push_back(all.owned.back().get());
        }
    }
    return all.pointers;
}

void withdraw_plugin_tools() {
    // The toolbox must let go first, because its tools still point at the links destroyed below.
    toolbox().withdraw_plugin_tools();
    links().pointers.clear();
    links().owned.clear();
}

void add_plugin_tools() {
    toolbox().add_plugin_tools(make_plugin_tool_links());
}

bool is_orphaned_plugin_stroke(const doc_edit& edit) {
    // A cast across to the other base class; an edit that is no plug-in stroke gives null and so
    // is never orphaned.
    const auto* stroke = dynamic_cast<const plugin_tooledit_stuff*>(&edit);
    return stroke && !stroke->find_plugin();
}

}  // namespace mesaform

namespace mesaform {

std::vector<plugin_tool_button> plugin_tool_buttons() {
    std::vector<plugin_tool_button> rows;
    plugin_manager* const manager = plugins();
    if (!manager) return rows;
    for (tool_kind_plugin* each = manager->tool_plugin_at(0); each; each = manager->next_tool_plugin(each)) {
        plugin_tool_button& row = rows.emplace_back();
        row.command_id = each->command_id();
        row.name = each->display_name();
        // Fills the icon with (0, 0, 1) before asking, so pixels that the plug-in does not write
        // stay transparent.
        for (std::size_t at = 0; at < row.icon.size(); at += 3) row.icon[at + 2] = 1;  // transparent
        try {
            // The plug-in writes directly into the row's icon, so what it wrote before failing is
            // kept.
            const about_request request{MSF_ABOUT_TOOLBAR_ICON, row.icon.data(), MSF_ICON_LENGTH};
            each->about_query({&request, 1});
        } catch (...) {
            // What a module fails or throws here costs its button the icon and nothing more.
            quorin::report_error(failure_text() + "\n\nCould not extract toolbar icon");
        }
    }
    return rows;
}

}  // namespace mesaform
