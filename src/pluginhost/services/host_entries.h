// The entries of the host service table, in the table's order. Each catches whatever is thrown inside it, keeps it
// (host_binding::keep) and answers its failure code, so that no exception crosses a module's frames. The bindings of
// host_binding.cpp put them into the table.
#pragma once

#include <cstdint>

#include "foundation/plugin/plugin_api.h"

namespace mesaform::entries {

// Returns null when the tag is null or its first character already carries the marker bit.
// Otherwise the block is recorded under the client now calling, and free_block and realloc_block
// look up that record later. A tag longer than the allocator's limit is cut, not refused.
void* alloc_block(uint32_t size, const char* tag);
// The product of count and element_size goes through checked_byte_count before anything is
// allocated, and that product is the size recorded. Tags follow the same rule as in alloc_block.
void* alloc_zeroed_block(uint32_t count, uint32_t element_size, const char* tag);
// Null answers MSF_NULL_POINTER. A block with no record, or one recorded for another client,
// answers MSF_HOST_REFUSED and stays allocated. The record goes before the memory does, so freeing
// the same block twice is refused the second time.
MSF_ERRCODE free_block(void* block);
int32_t new_scratch_heightfield(int32_t width, int32_t breadth);
MSF_ERRCODE free_scratch_heightfield(int32_t slot);
MSF_ERRCODE get_heightfield_size(int32_t slot, int32_t* width, int32_t* breadth);
MSF_ERRCODE begin_modify(int32_t slot);
MSF_ERRCODE end_modify(int32_t slot);
MSF_ERRCODE fill_rect(int32_t slot, const MSF_RECT* rect, float elevation);
MSF_ERRCODE get_elevation_range(int32_t slot, const MSF_RECT* rect, float* low, float* high);
MSF_ERRCODE get_elevation(int32_t slot, int32_t column, int32_t row, float* elevation);
MSF_ERRCODE set_elevation(int32_t slot, int32_t column, int32_t row, float elevation);
MSF_ERRCODE get_selection_weight(int32_t slot, int32_t column, int32_t row, float* weight);
// Takes 0 to 1, both ends included; NaN fails the comparison and is out of range too. Without a
// progress reporter the answer is MSF_MISSING_HOST_OBJECT.
MSF_ERRCODE set_progress(float fraction);
// One block per client: once it exists, a further call returns null whatever size it asks for, and
// the first block stays. The memory starts zeroed. A call with no current client also gets null.
void* create_settings_block(int32_t ignored, uint32_t size);
// Null until create_settings_block has succeeded for the current client.
void* get_settings_block(void);
MSF_ERRCODE convert_coordinates(int32_t slot, int32_t from_space, int32_t to_space, const MSF_VEC3* in, MSF_VEC3* out);
MSF_ERRCODE copy_region(int32_t source_slot, const MSF_RECT* source, int32_t destination_slot,
                        const MSF_RECT* destination, int32_t merge_function, int32_t resampling);
MSF_ERRCODE preview(MSF_VIEW_RECORD* record, MSF_PREVIEW_CALLBACK callback, void* pane);
MSF_ERRCODE get_selection_bounds(int32_t slot, MSF_RECT* bounds);
MSF_ERRCODE get_extent(int32_t slot, MSF_RECT* extent);
// The tag passed in is only tested for acceptability; the block keeps the marked tag, owner and
// serial it already had. A size of 0 frees the block and returns null, so after such a call a null
// result means the old pointer is gone.
void* realloc_block(void* block, uint32_t size, const char* tag);
MSF_ERRCODE trace_sample(MSF_SHADER_SAMPLE* sample);
int32_t reserved_query(void);
MSF_PICTURE* load_picture(const char* path);
MSF_ERRCODE unload_picture(MSF_PICTURE* picture);
MSF_ERRCODE get_picture_size(MSF_PICTURE* picture, int32_t* width, int32_t* height);
MSF_ERRCODE get_pixel(MSF_PICTURE* picture, int32_t x, int32_t y, MSF_COLOR* color);
MSF_ERRCODE get_pixel_f(MSF_PICTURE* picture, float u, float v, MSF_COLOR* color);
MSF_ERRCODE set_selection_weight(int32_t slot, int32_t column, int32_t row, float weight);
MSF_ERRCODE get_view_record(MSF_VIEW_RECORD* record, double* axes);
MSF_ERRCODE begin_selection_change(int32_t slot);
MSF_ERRCODE end_selection_change(int32_t slot);
MSF_ERRCODE draw_map(const MSF_DRAW_MAP_RECORD* record, MSF_DRAW_MAP_CALLBACK callback, void* user_value);
MSF_ERRCODE get_heightfield_info(int32_t slot, MSF_HF_INFO* info, MSF_HF_LIMITS* limits, float** data);
MSF_ERRCODE tool_panel_control(MSF_TOOL_EVENT* context, MSF_TOOL_CONTROL_REQUEST* request);
MSF_ERRCODE get_map_dc(int32_t zero, void** painter);
MSF_ERRCODE release_map_dc(int32_t zero);
MSF_ERRCODE show_status_text(const char* text);
MSF_ERRCODE set_range_low(int32_t slot, double low);
MSF_ERRCODE set_range_high(int32_t slot, double high);
MSF_ERRCODE get_normal(int32_t slot, double x, double y, MSF_VEC3* normal);
MSF_ERRCODE set_normal_mode(int32_t slot, int32_t mode);
MSF_ERRCODE set_smooth_normals(int32_t slot, uint8_t on);
MSF_ERRCODE get_interpolated_elevation(int32_t slot, double x, double y, float* elevation, double* precise);
MSF_ERRCODE refresh_document(int32_t slot);
MSF_ERRCODE mark_changed(int32_t slot, const MSF_RECT* rect);
MSF_OBJECT* find_object(MSF_OBJECT* from, const char* path);
MSF_ERRCODE get_int_property(MSF_OBJECT* from, const char* path, int32_t* value);
MSF_ERRCODE get_double_property(MSF_OBJECT* from, const char* path, double* value);
MSF_ERRCODE transform_point(int32_t ignored, const MSF_VEC3* point, MSF_VEC3* result);
MSF_ERRCODE has_selection(int32_t slot, uint8_t* answer);
// The value of which is checked before the client, so an unknown one answers MSF_OUT_OF_RANGE even
// with no client. A failure to open the page is shown to the user here and then answered as
// MSF_FAILED.
MSF_ERRCODE open_help(int32_t which);
MSF_ERRCODE convert_units(int32_t from_unit, int32_t to_unit, double* value);
MSF_ERRCODE get_unit_name(int32_t unit, int32_t singular, char* text);
MSF_ERRCODE present_render(void);
MSF_ERRCODE get_elevation_axis(double x, double y, MSF_VEC3* axis);
MSF_ERRCODE get_vertex_normal(int32_t column, int32_t row, MSF_VEC3* normal);
MSF_ERRCODE get_surface_normal(double x, double y, MSF_VEC3* normal);
MSF_INTENSITY_MAP* create_intensity_map(uint32_t bits);
MSF_INTENSITY_MAP* load_intensity_map(const char* path);
MSF_ERRCODE save_intensity_map(MSF_INTENSITY_MAP* map, const char* path);
MSF_ERRCODE resize_intensity_map(MSF_INTENSITY_MAP* map, int32_t width, int32_t height);
MSF_ERRCODE get_intensity_map_size(MSF_INTENSITY_MAP* map, int32_t* width, int32_t* height);
MSF_ERRCODE get_intensity(MSF_INTENSITY_MAP* map, int32_t x, int32_t y, float* value);
MSF_ERRCODE set_intensity(MSF_INTENSITY_MAP* map, int32_t x, int32_t y, float value);
MSF_ERRCODE fill_intensity_map(MSF_INTENSITY_MAP* map, float value);
MSF_ERRCODE invert_intensity_map(MSF_INTENSITY_MAP* map);
MSF_ERRCODE intensity_map_has_data(MSF_INTENSITY_MAP* map, uint8_t* answer);
MSF_ERRCODE copy_intensity_map(MSF_INTENSITY_MAP* source, MSF_INTENSITY_MAP* destination);
MSF_ERRCODE outline_intensity_map(MSF_INTENSITY_MAP* source, MSF_INTENSITY_MAP* destination);
MSF_ERRCODE describe_intensity_map(MSF_INTENSITY_MAP* map, MSF_RASTER_DESCRIPTION* description);
MSF_ERRCODE delete_intensity_map(MSF_INTENSITY_MAP* map);
MSF_ERRCODE get_property(MSF_OBJECT* from, const char* path, void** value);
MSF_ERRCODE intersect_ray(int32_t slot, const MSF_VEC3* origin, const MSF_VEC3* target, MSF_VEC3* hit, int32_t flag,
                          uint8_t* hit_flag);
MSF_ERRCODE convert_measurement(MSF_OBJECT* coordinate_system, int32_t axis, int32_t real_units, int32_t direction,
                                char* text, double* value);
// Accepts up to MSF_ERROR_TEXT_LENGTH characters. A longer text is refused whole with
// MSF_BAD_LENGTH, and the text set earlier stays in place.
MSF_ERRCODE set_error_text(const char* text);
MSF_ERRCODE convert_units_by_name(double value, const char* unit, double* result, const char* to_unit);

}  // namespace mesaform::entries
