/*
 * Holds the one binding behind the host service table and switches it from call to call. A scope
 * object saves the current client, state, view, progress and panel, then a fill function sets the
 * table's entries and points slot 1 at the document's heightfield. The entries reach heightfields
 * through find_slot, which checks range, use and ownership. When the scope ends, it first closes
 * what the module left open and then puts the saved values back, so calls can nest. The binding
 * also listens for closing documents, to drop its pointers to them.
 */
#include "pluginhost/services/host_binding.h"

#include <algorithm>

#include "document/doc.h"
#include "document/doc_state.h"
#include "document/open_documents.h"
#include "foundation/memory/allocator.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/intensity_map.h"
#include "pluginhost/services/host_entries.h"
#include "pluginhost/services/lent_map_painter.h"
#include "views/view.h"

namespace mesaform {

// The table gets its size at once, before any fill function has run. Listening to the list of
// documents is what brings the closing notices to on_notify.
host_binding::host_binding() {
    table.size = MSF_HOST_TABLE_SIZE;
    open_documents().add_listener(this);
}

host_binding::~host_binding() {
    open_documents().remove_listener(this);
}

// The binding is made on the first call and lives until the program ends.
host_binding& host() {
    static host_binding binding;
    return binding;
}

const MSF_HOST_TABLE& host_table() {
    return host().table;
}

// ---- Slots ----

heightfield_slot* host_binding::find_slot(int slot) {
    // The range is tested before the number is used as an index, since it comes straight from a
    // plug-in.
    if (slot < document_slot || slot > last_slot) return nullptr;
    heightfield_slot& found = hf_slots[static_cast<std::size_t>(slot)];
    if (!found.grid) return nullptr;
    // Slot 1 is shared and carries no owner, so only scratch slots are compared with the current
    // client.
    if (slot != document_slot && found.owner != client) return nullptr;
    // Every successful lookup moves this, including those of entries that only read.
    last_used_slot = slot;
    return &found;
}

quorin::heightfield* host_binding::grid(int slot) {
    heightfield_slot* found = find_slot(slot);
    return found ? found->grid : nullptr;
}

// Slot 1 merely borrows its grid, so the old one is not deleted here. A null grid leaves the slot
// empty, and lookups of it then fail.
void host_binding::reset_slots(quorin::heightfield* document_grid) {
    free_scratch_slots();
    hf_slots[document_slot].grid = document_grid;
    hf_slots[document_slot].modify_count = 0;
}

void host_binding::free_scratch_slots() {
    // The slots are emptied whoever owns them, and each unique_ptr deletes its heightfield. Slot
    // numbers handed out before this are no longer valid.
    for (int slot = first_scratch_slot; slot <= last_slot; ++slot) hf_slots[static_cast<std::size_t>(slot)] = {};
    last_used_slot = document_slot;
}

// Does for a module what its missing end_modify calls would have done. However deeply the calls
// were nested, the count goes straight to 0 and the range is computed once.
void host_binding::end_open_work() {
    for (heightfield_slot& slot : hf_slots) {
        if (slot.modify_count == 0 || !slot.grid) continue;
        slot.modify_count = 0;
        slot.grid->normals().invalidate();
        if (slot.grid->has_elevations()) slot.grid->update_range_quietly();
    }
    end_map_painter();
}

// ---- Views ----

namespace {

// Looks for the pointer among the views of the open documents and asks the view itself nothing,
// because it may already have been deleted.
bool view_exists(const view* candidate) {
    if (!candidate) return false;
    for (const doc* document : open_documents())
        if (std::ranges::find(document->views(), static_cast<const doc_view*>(candidate)) != document->views().end())
            return true;
    return false;
}

}  // namespace

view* host_binding::active_view() const {
    if (view_exists(bound_view)) return bound_view;
    return current_view();
}

// ---- Exceptions ----

void host_binding::rethrow_kept() {
    // The exchange empties the store before throwing, so one exception is thrown once and a second
    // call does nothing.
    if (std::exception_ptr caught = std::exchange(kept, nullptr)) std::rethrow_exception(caught);
}

// ---- Blocks ----

std::vector<std::pair<const void*, plugin_block>> host_binding::blocks_of(const void* module) const {
    // The records are copied, so the list stays usable while blocks are being freed.
    std::vector<std::pair<const void*, plugin_block>> found;
    for (const auto& [block, record] : blocks)
        if (record.module == module) found.emplace_back(block, record);
    // An unordered_map has no useful order; the serial numbers restore the order of allocation.
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a.second.serial < b.second.serial; });
    return found;
}

void host_binding::free_blocks_of(const void* module) {
    for (auto it = blocks.begin(); it != blocks.end();) {
        if (it->second.module == module) {
            // The block is freed before its record is erased, since the address is the record's
            // key. erase then returns the next record, which is why the loop has no step of its
            // own.
            quorin::_free(it->first);
            it = blocks.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Documents that close ----

void host_binding::on_notify(int code, void* param) {
    if (code == quorin::event_code(document_list_event::closing)) forget(*static_cast<doc*>(param));
}

void host_binding::forget(const doc& closing) {
    // The bound state may be the document itself or another state that the document owns; both end
    // with it. Scratch slots stay, as they do not point into the document.
    if (state && (state == &closing || state->owner == &closing)) {
        state = nullptr;
        progress = nullptr;
        hf_slots[document_slot] = {};
    }
    for (const doc_view* shown : closing.views())
        if (bound_view && static_cast<const doc_view*>(bound_view) == shown) bound_view = nullptr;
}

// ---- The bindings ----

void bind_host_table_base(const void* module) {
    // This module is the one that blocks are counted against while no plug-in is current.
    host().base_module = module;
    MSF_HOST_TABLE& table = host().table;
    table.size = MSF_HOST_TABLE_SIZE;
    table.reserved = 0;
    // Only these entries are set and the rest of the table is not cleared, so an entry from an
    // earlier binding stays until something overwrites it.
    table.alloc_block = entries::alloc_block;
    table.alloc_zeroed_block = entries::alloc_zeroed_block;
    table.free_block = entries::free_block;
    table.realloc_block = entries::realloc_block;
    table.set_error_text = entries::set_error_text;
}

void fill_host_table_for_plugin(host_client& plugin) {
    bind_host_table_base(plugin.module);
    // The client has to be current before the module runs, because scratch slots are given to it
    // and looked up by it.
    host().client = &plugin;
    MSF_HOST_TABLE& table = host().table;
    table.new_scratch_heightfield = entries::new_scratch_heightfield;
    table.free_scratch_heightfield = entries::free_scratch_heightfield;
    table.create_settings_block = entries::create_settings_block;
    table.get_settings_block = entries::get_settings_block;
    table.open_help = entries::open_help;
    table.convert_units_by_name = entries::convert_units_by_name;
}

namespace {

// The entries marked S, which the document binding sets too.
void set_shared_entries(MSF_HOST_TABLE& table) {
    using namespace entries;
    // Most entries that change a heightfield are left to the document binding. copy_region is here
    // although it writes, but it refuses a destination that has no open begin_modify.
    table.get_heightfield_size = get_heightfield_size;
    table.get_elevation_range = get_elevation_range;
    table.get_elevation = get_elevation;
    table.get_selection_weight = get_selection_weight;
    table.convert_coordinates = convert_coordinates;
    table.copy_region = copy_region;
    table.get_selection_bounds = get_selection_bounds;
    table.get_extent = get_extent;
    table.reserved_query = reserved_query;
    table.load_picture = load_picture;
    table.unload_picture = unload_picture;
    table.get_picture_size = get_picture_size;
    table.get_pixel = get_pixel;
    table.get_pixel_f = get_pixel_f;
    table.set_selection_weight = set_selection_weight;
    table.get_view_record = get_view_record;
    table.begin_selection_change = begin_selection_change;
    table.end_selection_change = end_selection_change;
    table.draw_map = draw_map;
    table.get_heightfield_info = get_heightfield_info;
    table.get_normal = get_normal;
    table.get_interpolated_elevation = get_interpolated_elevation;
    table.find_object = find_object;
    table.get_int_property = get_int_property;
    table.get_double_property = get_double_property;
    table.transform_point = transform_point;
    table.has_selection = has_selection;
    table.convert_units = convert_units;
    table.get_unit_name = get_unit_name;
    table.create_intensity_map = create_intensity_map;
    table.load_intensity_map = load_intensity_map;
    table.save_intensity_map = save_intensity_map;
    table.resize_intensity_map = resize_intensity_map;
    table.get_intensity_map_size = get_intensity_map_size;
    table.get_intensity = get_intensity;
    table.set_intensity = set_intensity;
    table.fill_intensity_map = fill_intensity_map;
    table.invert_intensity_map = invert_intensity_map;
    table.intensity_map_has_data = intensity_map_has_data;
    table.copy_intensity_map = copy_intensity_map;
    table.outline_intensity_map = outline_intensity_map;
    table.describe_intensity_map = describe_intensity_map;
    table.delete_intensity_map = delete_intensity_map;
    table.get_property = get_property;
    table.intersect_ray = intersect_ray;
    table.convert_measurement = convert_measurement;
}

}  // namespace

// Builds on the plug-in binding, then adds the state, the slots and the entries that modify a
// document.
void fill_host_table_for_document(doc_state& state, quorin::progress_reporter* progress, host_client& plugin) {
    fill_host_table_for_plugin(plugin);
    host_binding& binding = host();
    binding.state = &state;
    binding.bound_view = current_view();
    binding.progress = progress;
    binding.render = nullptr;
    // This also deletes all scratch heightfields, so the module starts with slot 1 alone.
    binding.reset_slots(&state.hf);
    // Only shaders trace; a shader binding before this one must not leave them the entry.
    binding.table.trace_sample = nullptr;

    using namespace entries;
    MSF_HOST_TABLE& table = binding.table;
    set_shared_entries(table);
    table.begin_modify = begin_modify;
    table.end_modify = end_modify;
    table.fill_rect = fill_rect;
    table.set_elevation = set_elevation;
    // Without a reporter the entry is null, not a function that does nothing, so a module must
    // test it before calling.
    table.set_progress = progress ? entries::set_progress : nullptr;
    table.preview = preview;
    table.tool_panel_control = tool_panel_control;
    table.get_map_dc = get_map_dc;
    table.release_map_dc = release_map_dc;
    table.show_status_text = show_status_text;
    table.set_range_low = set_range_low;
    table.set_range_high = set_range_high;
    table.set_normal_mode = set_normal_mode;
    table.set_smooth_normals = set_smooth_normals;
    table.refresh_document = refresh_document;
    table.mark_changed = mark_changed;
    table.present_render = present_render;
    table.get_elevation_axis = get_elevation_axis;
    table.get_vertex_normal = get_vertex_normal;
    table.get_surface_normal = get_surface_normal;
}

void fill_host_table_for_shaders(host_client& proxy, render_services* render) {
    fill_host_table_for_plugin(proxy);
    host_binding& binding = host();
    view* active = current_view();
    // Without an active view the state is null and slot 1 stays empty, so the heightfield entries
    // answer MSF_BAD_SLOT for it.
    doc_state* state = active ? static_cast<doc_state*>(&active->document()) : nullptr;
    binding.state = state;
    binding.bound_view = active;
    binding.progress = nullptr;
    binding.render = render;
    binding.reset_slots(state ? &state->hf : nullptr);
    set_shared_entries(binding.table);
    binding.table.trace_sample = entries::trace_sample;
}

void set_host_document(doc_state& state) {
    host_binding& binding = host();
    // When the grid is already in slot 1, its modify count is left alone, so a begin_modify in
    // progress stays open. Scratch slots are kept in both cases.
    if (binding.hf_slots[document_slot].grid != &state.hf) {
        binding.hf_slots[document_slot].grid = &state.hf;
        binding.hf_slots[document_slot].modify_count = 0;
        binding.last_used_slot = document_slot;
    }
    binding.state = &state;
    binding.bound_view = current_view();
}

void free_plugin_scratch_slots() {
    host().free_scratch_slots();
}

// The pointer leads to the binding's own buffer, whose content changes with the next error text;
// copy it to keep it.
const char* get_plugin_error_text() {
    return host().error_text;
}

void clear_plugin_error_text() {
    host().error_text[0] = '\0';
}

// ---- One call into a module ----

host_call_scope::host_call_scope(doc_state* state, quorin::progress_reporter* progress, host_client& plugin)
    : client_(host().client),
      state_(host().state),
      view_(host().bound_view),
      progress_(host().progress),
      panel_(host().lent_panel),
      outer_kept_(host().call_depth++ > 0 ? std::exchange(host().kept, nullptr) : nullptr) {
    // The initialisers have already saved the earlier binding, and for a nested call have moved
    // its kept exception aside. This clears a leftover when the call is the outermost one, so
    // rethrow_kept cannot throw something from before the call.
    host().kept = nullptr;
    if (state)
        fill_host_table_for_document(*state, progress, plugin);
    else
        fill_host_table_for_plugin(plugin);
}

host_call_scope::~host_call_scope() {
    host_binding& binding = host();
    // This must come first, while the slots still hold the grids that the module worked on.
    binding.end_open_work();
    binding.client = client_;
    binding.state = state_;
    binding.bound_view = view_;
    binding.progress = progress_;
    binding.lent_panel = panel_;
    // What the call kept and nobody threw belongs to the call around it, which throws it when its module returns.
    if (outer_kept_) binding.kept = outer_kept_;
    // When the outermost call ends, no surrounding call is left to throw the exception, so it is
    // dropped.
    if (--binding.call_depth == 0) binding.kept = nullptr;
    // The entry has to match the restored reporter, since the inner binding may have set or
    // cleared it.
    binding.table.set_progress = progress_ ? entries::set_progress : nullptr;
    binding.hf_slots[document_slot].grid = state_ ? &state_->hf : nullptr;
}

// ---- One tool event ----

namespace {

tool_settings_panel* panel_of(const MSF_TOOL_EVENT& event) {
    // The event's argument is an untyped pointer that is a panel only for codes in this range, so
    // the cast is made for those alone.
    const bool settings = event.code >= MSF_TOOL_BUILD_SETTINGS && event.code <= MSF_TOOL_SETTINGS_BUTTON_CLICKED;
    return settings ? static_cast<tool_settings_panel*>(event.argument) : nullptr;
}

}  // namespace

// The call binding is made first, with no progress reporter, so set_progress is null during a tool
// event when there is a state. Each exchange then installs this event's value and saves the one of
// the event around it. The unchecked area starts empty, so nothing from an outer event is counted
// here.
tool_event_scope::tool_event_scope(doc_state* state, host_client& plugin, const MSF_TOOL_EVENT& event, stroke_edit edit,
                                   const quorin::intensity_map* brush, quorin::int_point brush_placement)
    : call_(state, nullptr, plugin),
      panel_(panel_of(event)),
      brush_(std::exchange(host().brush, brush)),
      placement_(std::exchange(host().brush_placement, brush_placement)),
      in_stroke_edit_(std::exchange(host().in_stroke_edit, edit == stroke_edit::inside)),
      unchecked_area_(std::exchange(host().unchecked_document_area, quorin::int_rect::none())),
      posts_lent_(std::exchange(host().document_posts_lent, false)) {}

tool_event_scope::~tool_event_scope() {
    // These are put back before the members are destroyed; then the panel is returned, and last
    // the call scope closes the open work.
    host().brush = brush_;
    host().brush_placement = placement_;
    host().in_stroke_edit = in_stroke_edit_;
    host().unchecked_document_area = unchecked_area_;
    host().document_posts_lent = posts_lent_;
}

// Read this while the scope is alive, and copy it to keep it: the reference is to the binding's
// own field, which goes back to the outer event's area when the scope ends.
const quorin::int_rect& tool_event_scope::unchecked_document_area() const {
    return host().unchecked_document_area;
}

}  // namespace mesaform
