// The state behind the host service table: what its entries work on, and the scope in which a call into a module has
// it. There is one binding for the whole program, and it belongs to the user-interface thread, as every call into a
// module does.
//
// A call into a module goes like this:
//
//     host_call_scope scope(state, progress, plugin);  // binds the table to the plug-in and the document state
//     const MSF_ERRCODE code = run(index);
//     scope.rethrow_kept();  // what an entry caught (Escape, say) travels on from here, on our side
//
// and when the scope ends, whatever the plug-in left open is closed and the earlier binding comes back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/objects/notifier.h"
#include "foundation/plugin/plugin_api.h"

namespace quorin {
class generic_object;
class heightfield;
class hf_uv_map;
class intensity_map;
class progress_reporter;
}  // namespace quorin

namespace mesaform {

class doc;
class doc_state;
struct lent_map_painter;
class tool_settings_panel;
class view;

// What the entries need of the plug-in that calls them. Every plug-in object is one; the binding never owns it.
class host_client {
public:
    MSF_PLUGIN_KIND kind = MSF_KIND_FILTER;
    void* settings_block = nullptr;  // a tracked block that the plug-in object frees; create_settings_block makes it
    std::uint32_t settings_block_size = 0;
    bool changed_in_dialog = false;  // what its preview last said of the document (view record byte 180)
    float last_run_seconds = 0;
    const void* module = nullptr;  // its loaded-module record: the blocks it allocates are counted against that

    // What open_help asks for: About codes 3 and 4.
    virtual void open_support_url() = 0;
    virtual void open_documentation() = 0;

protected:
    host_client() = default;
    ~host_client() = default;
    host_client(const host_client&) = default;
    host_client& operator=(const host_client&) = default;
};

// What a render in progress lends to renderer and shader plug-ins. The render subsystem implements it.
class render_services {
public:
    // MSF_OK; MSF_OUT_OF_RANGE for a ray that goes nowhere; MSF_MISSING_HOST_OBJECT while no raytracer runs.
    virtual MSF_ERRCODE trace_sample(MSF_SHADER_SAMPLE& sample) = 0;

protected:
    ~render_services() = default;
};

// Where a renderer plug-in draws: present_render shows what it has drawn so far. The render subsystem implements it.
class presenting_target {
public:
    virtual void present() = 0;

protected:
    ~presenting_target() = default;
};

inline constexpr int document_slot = MSF_DOCUMENT_SLOT;
inline constexpr int first_scratch_slot = MSF_FIRST_SCRATCH_SLOT;
inline constexpr int last_slot = MSF_LAST_SLOT;

// The widest and deepest heightfield that the program makes, as New and Resize allow.
inline constexpr int largest_grid_side = 32767;

struct heightfield_slot {
    quorin::heightfield* grid = nullptr;  // slot 1: the document state's; else `scratch`
    std::unique_ptr<quorin::heightfield> scratch;
    const host_client* owner = nullptr;  // of a scratch slot
    int modify_count = 0;
};

// A block that a plug-in allocated through the table.
struct plugin_block {
    std::size_t size = 0;
    const host_client* owner = nullptr;
    const void* module = nullptr;
    std::uint64_t serial = 0;  // rises in the order of allocation
};

class host_binding : public quorin::listener {
public:
    host_binding();
    ~host_binding() override;
    host_binding(const host_binding&) = delete;
    host_binding& operator=(const host_binding&) = delete;

    MSF_HOST_TABLE table{};

    host_client* client = nullptr;
    doc_state* state = nullptr;  // the document state a run works on
    view* bound_view = nullptr;  // null: the entries take the current view when they are called
    quorin::progress_reporter* progress = nullptr;
    render_services* render = nullptr;             // while a raytrace is in progress
    presenting_target* render_target = nullptr;    // while a renderer plug-in renders
    tool_settings_panel* lent_panel = nullptr;     // in the settings event being served
    const quorin::intensity_map* brush = nullptr;  // the dab mask of the brush event being served
    bool in_stroke_edit = false;                   // the tool event being served is recorded by its stroke's edit
    // What of slot 1's posts the tool event being served may have written where no entry checks the value: all of them
    // once get_heightfield_info has lent them and begin_modify opened them for writing, and what copy_region carried in
    // from another heightfield.
    quorin::int_rect unchecked_document_area = quorin::int_rect::none();
    bool document_posts_lent = false;  // by get_heightfield_info, in the tool event being served
    quorin::int_point brush_placement;
    std::unique_ptr<lent_map_painter> map_painter;  // lent by get_map_dc
    const quorin::hf_uv_map* uv_map = nullptr;      // of a render in progress; else the active view's is taken
                                                    // (the map has the size of the heightfield that it maps)

    std::array<heightfield_slot, last_slot + 1> hf_slots;  // 0 is never used
    int last_used_slot = document_slot;

    // What plug-ins were lent and have not given back: pictures (with the number of times each was loaded) and the
    // intensity maps they made. A handle that is not here is refused.
    std::unordered_map<const void*, int> pictures;
    std::unordered_map<const void*, std::unique_ptr<quorin::intensity_map>> intensity_maps;

    quorin::generic_object* object_root = nullptr;  // where absolute paths start

    char error_text[MSF_ERROR_TEXT_LENGTH + 1] = {};
    std::unordered_map<const void*, plugin_block> blocks;
    std::uint64_t next_block_serial = 0;
    const void* base_module = nullptr;  // whose blocks they are while no plug-in is current (registration)
    std::exception_ptr kept;
    int call_depth = 0;  // of host_call_scope

    // ---- For the entries ----

    // The slot's heightfield, or null when the number is not a slot in use or the scratch slot is another plug-in's.
    quorin::heightfield* grid(int slot);
    heightfield_slot* find_slot(int slot);

    // The bound view if it still exists, else the current one; null without either.
    view* active_view() const;

    // Keeps the first exception that an entry caught, for rethrow_kept.
    void keep(std::exception_ptr caught) {
        if (!kept) kept = std::move(caught);
    }
    void rethrow_kept();

    // ---- For the host ----

    // Slot 1 becomes `document_grid`, slots 2 to 50 are emptied and what they held is deleted.
    void reset_slots(quorin::heightfield* document_grid);
    void free_scratch_slots();

    // After each run, replay and tool event: modify counts back to 0 with normals dropped and ranges recomputed, and
    // a lent painter ended.
    void end_open_work();
    void end_map_painter();  // ends what get_map_dc lent, and shows it

    // The blocks that a module's plug-ins allocated and have not freed, oldest first, and their release.
    std::vector<std::pair<const void*, plugin_block>> blocks_of(const void* module) const;
    void free_blocks_of(const void* module);

    // A document that closes takes with it whatever pointed at it.
    void on_notify(int code, void* param) override;
    void forget(const doc& closing);
};

host_binding& host();

// ---- The bindings of the table ----

const MSF_HOST_TABLE& host_table();

// B: memory and the error text; for registration and for shader modules without the shader binding.
void bind_host_table_base(const void* module = nullptr);
// P: B, the plug-in made current, its scratch heightfields, settings block, help and unit names.
void fill_host_table_for_plugin(host_client& plugin);
// D: P, the document state and the active view made current, the slots reset; set_progress only with a reporter.
void fill_host_table_for_document(doc_state& state, quorin::progress_reporter* progress, host_client& plugin);
// S: P, slot 1 and the current state and view those of the active view; trace_sample from `render`.
void fill_host_table_for_shaders(host_client& proxy, render_services* render);

// Makes the state slot 1 when it is not already, and the active view current. No entry changes.
void set_host_document(doc_state& state);
void free_plugin_scratch_slots();

const char* get_plugin_error_text();
void clear_plugin_error_text();

// The binding for one call into a module; see above. It puts back the earlier binding when it ends, since the tool
// framework calls plug-ins from inside other calls.
class host_call_scope {
public:
    host_call_scope(doc_state* state, quorin::progress_reporter* progress, host_client& plugin);
    ~host_call_scope();
    host_call_scope(const host_call_scope&) = delete;
    host_call_scope& operator=(const host_call_scope&) = delete;

    void rethrow_kept() { host().rethrow_kept(); }

private:
    host_client* client_;
    doc_state* state_;
    view* view_;
    quorin::progress_reporter* progress_;
    tool_settings_panel* panel_;
    std::exception_ptr outer_kept_;
};

// The UV map that transform_point maps with while a rendering runs, in place of the active view's. It is forgotten when
// the rendering ends, whichever way, since it may not outlive the rendering.
class current_uv_map_scope {
public:
    explicit current_uv_map_scope(const quorin::hf_uv_map& map) : previous_(std::exchange(host().uv_map, &map)) {}
    ~current_uv_map_scope() { host().uv_map = previous_; }
    current_uv_map_scope(const current_uv_map_scope&) = delete;
    current_uv_map_scope& operator=(const current_uv_map_scope&) = delete;

private:
    const quorin::hf_uv_map* previous_;
};

// A renderer plug-in's render: the target that present_render shows, and the render's UV map.
class render_in_progress_scope {
public:
    render_in_progress_scope(presenting_target* target, const quorin::hf_uv_map& map)
        : target_(std::exchange(host().render_target, target)), map_(map) {}
    ~render_in_progress_scope() { host().render_target = target_; }
    render_in_progress_scope(const render_in_progress_scope&) = delete;
    render_in_progress_scope& operator=(const render_in_progress_scope&) = delete;

private:
    presenting_target* target_;
    current_uv_map_scope map_;
};

// Lends the tool settings panel to the plug-in for one settings event.
class lent_panel_scope {
public:
    explicit lent_panel_scope(tool_settings_panel* panel) : previous_(host().lent_panel) { host().lent_panel = panel; }
    ~lent_panel_scope() { host().lent_panel = previous_; }
    lent_panel_scope(const lent_panel_scope&) = delete;
    lent_panel_scope& operator=(const lent_panel_scope&) = delete;

private:
    tool_settings_panel* previous_;
};

// Whether a tool event is served inside the edit of a stroke, which journals what the tool changes: only there may a
// tool change slot 1.
enum class stroke_edit { outside, inside };

// One event of a tool plug-in: the binding of a call on the tool's document state (or none), with the panel of a
// settings event lent for that event, and for a dab the brush mask that get_heightfield_info describes.
class tool_event_scope {
public:
    tool_event_scope(doc_state* state, host_client& plugin, const MSF_TOOL_EVENT& event, stroke_edit edit,
                     const quorin::intensity_map* brush = nullptr, quorin::int_point brush_placement = {});
    ~tool_event_scope();
    tool_event_scope(const tool_event_scope&) = delete;
    tool_event_scope& operator=(const tool_event_scope&) = delete;

    void rethrow_kept() { call_.rethrow_kept(); }
    const quorin::int_rect& unchecked_document_area() const;

private:
    host_call_scope call_;
    lent_panel_scope panel_;
    const quorin::intensity_map* brush_;
    quorin::int_point placement_;
    bool in_stroke_edit_;
    quorin::int_rect unchecked_area_;
    bool posts_lent_;
};

}  // namespace mesaform
