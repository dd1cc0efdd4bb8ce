// The heightfield entries of the host service table: slots, elevations, regions, normals and rays. Each tests its
// arguments in the order that plug-ins have always seen, since they tell failures apart by the first code.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "document/doc_state.h"
#include "foundation/geometry/ray.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/intensity_map.h"
#include "heightfield/surface/normals.h"
#include "heightfield/surface/ray_casting.h"
#include "heightfield/surface/sampling.h"
#include "pluginhost/services/entry_guard.h"
#include "pluginhost/services/host_entries.h"

namespace mesaform::entries {

using quorin::heightfield;
using quorin::int_rect;

namespace {

// Both upper bounds are exclusive: in a grid 4 posts wide, columns 0 to 3 are inside and column 4
// is outside. The overload is picked by argument type, so whole posts come here and fractional
// positions go to the one below.
bool outside(const heightfield& grid, int32_t column, int32_t row) {
    return column < 0 || row < 0 || column >= grid.width() || row >= grid.breadth();
}

// A position may lie between posts but not past the last one: with a width of 4, an x of 3.0 is
// inside and 3.1 is outside. The test is a negated "inside" so that a NaN, for which every
// comparison is false, counts as outside.
bool outside(const heightfield& grid, double x, double y) {
    return !(x >= 0 && x <= grid.width() - 1 && y >= 0 && y <= grid.breadth() - 1);
}

int_rect to_rect(const MSF_RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// A null rectangle from a plug-in means the whole heightfield. An empty rectangle is not null and
// is passed on as it is.
quorin::optional_rect optional_rect_of(const MSF_RECT* rect) {
    if (!rect) return quorin::whole_grid;
    return to_rect(*rect);
}

void write(MSF_VEC3& out, const quorin::FVector& vector) {
    out = {vector.x, vector.y, vector.z};
}

// Slot 1 may be changed only by the kinds whose runs are journalled, and by a tool only in the events that its
// stroke's edit records: a change made from any other event would be lost to Undo.
bool may_modify_document(const host_binding& binding) {
    const host_client* const client = binding.client;
    if (!client) return false;
    // For a tool the answer rests on the flag that tool_event_scope sets for one event and puts
    // back afterwards. The other kinds are answered by kind alone, and a binding without a client
    // may change nothing.
    if (client->kind == MSF_KIND_TOOL) return binding.in_stroke_edit;
    return client->kind == MSF_KIND_FILTER || client->kind == MSF_KIND_INPUTTER;
}

// A heightfield holds floats that are numbers. A module's value that is none, or too large for a float, is refused:
// it would show nowhere, and every range, normal and render of the document would go wrong with it.
bool is_elevation(double value) {
    // The comparison is false for a NaN, so that is refused along with both infinities. A double
    // such as 1e39 is finite but above the largest float, about 3.4e38, and is refused too;
    // callers can therefore narrow an accepted value to float.
    return std::abs(value) <= std::numeric_limits<float>::max();
}

// In grid space a point holds whole numbers, as 32-bit integers in the places of x and z.
int32_t integer_in(float field) {
    // The bits are copied, not converted. Column 1 is stored as the bit pattern 1, which read as a
    // float is about 1.4e-45, and a numeric cast would turn that into 0.
    int32_t value;
    std::memcpy(&value, &field, sizeof value);
    return value;
}

// The inverse of integer_in: the float returned carries the integer's bits and has no useful value
// as a number.
float integer_out(int32_t value) {
    float field;
    std::memcpy(&field, &value, sizeof field);
    return field;
}

}  // namespace

// Returns the number of the first free scratch slot, or 0 when a side is outside 1 to
// largest_grid_side or no slot is free. 0 can stand for failure because slot 0 is never used.
int32_t new_scratch_heightfield(int32_t width, int32_t breadth) {
    return keeping_failure<int32_t>(0, [&]() -> int32_t {
        if (width < 1 || breadth < 1 || width > largest_grid_side || breadth > largest_grid_side) return 0;
        host_binding& binding = bound();
        for (int slot = first_scratch_slot; slot <= last_slot; ++slot) {
            heightfield_slot& free_slot = binding.hf_slots[static_cast<std::size_t>(slot)];
            if (free_slot.grid) continue;
            // The grid is built before the slot is touched, so an allocation that throws leaves
            // the slot free.
            auto grid = std::make_unique<heightfield>(width, breadth);
            grid->set_range({0, 0});
            // The raw pointer has to be taken before the move on the next line, which leaves the
            // local pointer null.
            free_slot.grid = grid.get();
            free_slot.scratch = std::move(grid);
            // find_slot compares this owner with the current client, so another plug-in cannot
            // reach the slot by its number.
            free_slot.owner = binding.client;
            free_slot.modify_count = 0;
            return slot;
        }
        return 0;
    });
}

// Slot 1 is refused because its grid belongs to the document state. The lookup also turns away
// empty slots and those of other plug-ins, all with the same code.
MSF_ERRCODE free_scratch_heightfield(int32_t slot) {
    if (slot == document_slot) return MSF_BAD_SLOT;
    if (!bound().find_slot(slot)) return MSF_BAD_SLOT;
    // Assigning an empty slot destroys the heightfield through its unique_ptr and clears the owner
    // and the modify count, so pointers into its posts are invalid from here on.
    bound().hf_slots[static_cast<std::size_t>(slot)] = {};
    // The lookup above has just made the freed slot the last used one, so it must be set back to a
    // slot that is not gone.
    bound().last_used_slot = document_slot;
    return MSF_OK;
}

// The pointers are tested before the slot here, whereas get_elevation tests the slot first: with
// both arguments bad, this entry answers MSF_NULL_POINTER and that one MSF_BAD_SLOT.
MSF_ERRCODE get_heightfield_size(int32_t slot, int32_t* width, int32_t* breadth) {
    if (!width || !breadth) return MSF_NULL_POINTER;
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    *width = grid->width();
    *breadth = grid->breadth();
    return MSF_OK;
}

// Opens a slot for writing. Calls nest by counting, so two of them need two calls of end_modify
// before the slot is closed. For slot 1 the permission is tested before the slot itself.
MSF_ERRCODE begin_modify(int32_t slot) {
    host_binding& binding = bound();
    if (slot == document_slot && !may_modify_document(binding)) return MSF_NOT_FOR_THIS_KIND;
    heightfield_slot* const found = binding.find_slot(slot);
    if (!found) return MSF_BAD_SLOT;
    ++found->modify_count;
    // Normals computed earlier will not fit the posts that are about to change.
    found->grid->normals().invalidate();
    return MSF_OK;
}

// Every call refreshes the normals and the range, including an inner one that leaves the count
// above 0.
MSF_ERRCODE end_modify(int32_t slot) {
    host_binding& binding = bound();
    if (slot == document_slot && !may_modify_document(binding)) return MSF_NOT_FOR_THIS_KIND;
    heightfield_slot* const found = binding.find_slot(slot);
    if (!found) return MSF_BAD_SLOT;
    // Without this test an unmatched call would take the count below 0, and the writers, which
    // compare it with 0, would take the slot for open.
    if (found->modify_count == 0) return MSF_NOT_MODIFYING;
    --found->modify_count;
    if (found->grid->has_elevations()) {
        found->grid->normals().invalidate();
        found->grid->update_range_quietly();
    }
    return MSF_OK;
}

// Needs an open begin_modify. Whether the plug-in may write to slot 1 is not asked again, since
// begin_modify asked it before raising the count.
MSF_ERRCODE fill_rect(int32_t slot, const MSF_RECT* rect, float elevation) {
    host_binding& binding = bound();
    heightfield_slot* const found = binding.find_slot(slot);
    if (!found) return MSF_BAD_SLOT;
    if (found->modify_count == 0) return MSF_NOT_MODIFYING;
    // Only reversed rectangles are refused: left 5 with right 4 fails, while left 5 with right 5
    // passes.
    if (rect && (rect->right < rect->left || rect->bottom < rect->top)) return MSF_OUT_OF_RANGE;
    if (!is_elevation(elevation)) return MSF_OUT_OF_RANGE;
    return keeping_failure(MSF_FAILED, [&] {
        // The document's selection weights what is written there.
        std::optional<selection_link_scope> link;
        // The optional is declared outside the condition so that the link, made for slot 1 alone,
        // lasts until the fill below has finished.
        if (slot == document_slot && binding.state) link.emplace(*binding.state);
        quorin::fill(*found->grid, optional_rect_of(rect), elevation);
        return MSF_OK;
    });
}

// The two results are written together and only on success, so after any error code the caller's
// variables are as they were.
MSF_ERRCODE get_elevation_range(int32_t slot, const MSF_RECT* rect, float* low, float* high) {
    if (!low || !high) return MSF_NULL_POINTER;
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (!grid->has_elevations()) return MSF_FAILED;
    const std::optional<quorin::float_range> range = grid->elevation_range(optional_rect_of(rect));
    // No range comes back when the rectangle covers no post of the grid, which is a different
    // answer from a grid that has no elevations.
    if (!range) return MSF_OUTSIDE_HEIGHTFIELD;
    *low = range->min;
    *high = range->max;
    return MSF_OK;
}

MSF_ERRCODE get_elevation(int32_t slot, int32_t column, int32_t row, float* elevation) {
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (!elevation) return MSF_NULL_POINTER;
    if (outside(*grid, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    *elevation = grid->elevation(column, row);
    return MSF_OK;
}

// Writes one post and leaves the normals and the range to end_modify, so a loop over many posts
// belongs between one begin_modify and one end_modify.
MSF_ERRCODE set_elevation(int32_t slot, int32_t column, int32_t row, float elevation) {
    heightfield_slot* const found = bound().find_slot(slot);
    if (!found) return MSF_BAD_SLOT;
    if (found->modify_count == 0) return MSF_NOT_MODIFYING;
    if (outside(*found->grid, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    if (!is_elevation(elevation)) return MSF_OUT_OF_RANGE;
    found->grid->set_elevation_clipped(column, row, elevation);
    return MSF_OK;
}

// Grid points carry integers in the bits of x and z, while scene and centred points carry ordinary
// floats. Four cases are served: a copy within one space, grid to scene, grid to centred grid, and
// centred grid back to grid. Other pairs answer MSF_UNSUPPORTED_MODE and leave the output
// untouched.
MSF_ERRCODE convert_coordinates(int32_t slot, int32_t from_space, int32_t to_space, const MSF_VEC3* in, MSF_VEC3* out) {
    if (!in || !out) return MSF_NULL_POINTER;
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    const int half_width = grid->width() / 2;
    const int half_breadth = grid->breadth() / 2;
    // The input is copied first, so a caller may pass the same point as input and output.
    const MSF_VEC3 point = *in;
    MSF_VEC3 result = point;  // the elevation goes over as its 32 bits
    if (from_space == to_space && from_space >= MSF_SPACE_GRID && from_space <= MSF_SPACE_CENTRED_GRID) {
        // a copy
    } else if (from_space == MSF_SPACE_GRID && to_space == MSF_SPACE_SCENE) {
        result.x = static_cast<float>(integer_in(point.x) - half_width);
        // Scene z runs against the rows: with a breadth of 4 the half is 2, so row 0 becomes z 2
        // and row 3 becomes z -1.
        result.z = static_cast<float>(-(integer_in(point.z) - half_breadth));
    } else if (from_space == MSF_SPACE_GRID && to_space == MSF_SPACE_CENTRED_GRID) {
        result.x = static_cast<float>(integer_in(point.x) - half_width);
        result.z = static_cast<float>(integer_in(point.z) - half_breadth);
    } else if (from_space == MSF_SPACE_CENTRED_GRID && to_space == MSF_SPACE_GRID) {
        // This must come before the casts below, because converting a NaN or a float too large for
        // an integer is undefined in C++.
        if (!std::isfinite(point.x) || !std::isfinite(point.z) || std::fabs(point.x) > largest_grid_side ||
            std::fabs(point.z) > largest_grid_side)
            return MSF_OUT_OF_RANGE;
        // The cast drops the fraction towards zero: with a width of 5 the half is 2, so an x of
        // -1.5 becomes -1 and then column 1.
        result.x = integer_out(static_cast<int32_t>(point.x) + half_width);
        result.z = integer_out(static_cast<int32_t>(point.z) + half_breadth);
    } else {
        return MSF_UNSUPPORTED_MODE;
    }
    *out = result;
    return MSF_OK;
}

// Only the destination has to be open for writing; the source is just read. Null rectangles stand
// for the whole of either grid.
MSF_ERRCODE copy_region(int32_t source_slot, const MSF_RECT* source, int32_t destination_slot,
                        const MSF_RECT* destination, int32_t merge_function, int32_t resampling) {
    host_binding& binding = bound();
    const heightfield* const from = binding.grid(source_slot);
    if (!from) return MSF_BAD_SLOT;
    heightfield_slot* const to = binding.find_slot(destination_slot);
    if (!to) return MSF_BAD_SLOT;
    if (to->modify_count == 0) return MSF_NOT_MODIFYING;
    // Both numbers are checked before they are cast to the enumerations that paste takes.
    if (merge_function < MSF_MERGE_REPLACE || merge_function > MSF_MERGE_AVERAGE || resampling < MSF_RESAMPLE_NEAREST ||
        resampling > MSF_RESAMPLE_FILTERED)
        return MSF_OUT_OF_RANGE;
    return answering_failure(MSF_HOST_REFUSED, [&] {
        quorin::paste(*to->grid, *from, optional_rect_of(source), optional_rect_of(destination),
                      static_cast<quorin::merge_mode>(merge_function), static_cast<quorin::scaling_mode>(resampling));
        return MSF_OK;
    });
}

MSF_ERRCODE get_extent(int32_t slot, MSF_RECT* extent) {
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    // A null pointer is answered with MSF_OUT_OF_RANGE here, not with MSF_NULL_POINTER as in the
    // other entries.
    if (!extent) return MSF_OUT_OF_RANGE;
    const int_rect extents = grid->extents();
    *extent = {extents.left, extents.top, extents.right, extents.bottom};
    return MSF_OK;
}

MSF_ERRCODE get_heightfield_info(int32_t slot, MSF_HF_INFO* info, MSF_HF_LIMITS* limits, float** data) {
    host_binding& binding = bound();
    heightfield* const grid = binding.grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (!info || !limits || !data) return MSF_NULL_POINTER;

    info->lowest = grid->current_min();
    info->highest = grid->current_max();
    info->width = grid->width();
    info->breadth = grid->breadth();
    info->bytes_per_post = sizeof(float);
    // Rows follow one another without padding: 100 posts of 4 bytes give a stride of 400.
    info->row_stride = grid->width() * static_cast<int32_t>(sizeof(float));
    info->post_format[0] = 4;
    info->post_format[1] = 0;
    info->post_format[2] = 1;
    info->post_format[3] = 1;

    limits->elevmin = grid->elevmin();
    limits->elevmax = grid->elevmax();
    limits->eelevmin = grid->eelevmin();
    limits->eelevmax = grid->eelevmax();
    const int_rect& area = grid->work_area();
    limits->cr_l = area.left;
    limits->cr_t = area.top;
    limits->cr_r = area.right;
    limits->cr_b = area.bottom;
    limits->has_work_area = grid->has_work_area();
    // The brush is described for slot 1 during an event that brought a mask. Otherwise only its
    // data pointer is set, to null, so a plug-in must test that pointer before it reads the other
    // brush fields.
    if (slot == document_slot && binding.brush) {
        binding.brush->describe(limits->brush);
        limits->brush.offset_x = binding.brush_placement.x;
        limits->brush.offset_y = binding.brush_placement.y;
    } else {
        limits->brush.data = nullptr;
    }

    *data = grid->has_elevations() ? grid->elevations().data() : nullptr;
    return MSF_OK;
}

// Changes the recorded range and no post, so no begin_modify is needed. A later end_modify
// recomputes the range and may replace this value.
MSF_ERRCODE set_range_low(int32_t slot, double low) {
    heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    // The test is made on the double, before the cast to float, which is undefined for a value out
    // of range.
    if (!is_elevation(low)) return MSF_OUT_OF_RANGE;
    grid->set_range({static_cast<float>(low), grid->current_max()});
    return MSF_OK;
}

MSF_ERRCODE set_range_high(int32_t slot, double high) {
    heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (!is_elevation(high)) return MSF_OUT_OF_RANGE;
    grid->set_range({grid->current_min(), static_cast<float>(high)});
    return MSF_OK;
}

MSF_ERRCODE get_normal(int32_t slot, double x, double y, MSF_VEC3* normal) {
    if (!normal) return MSF_NULL_POINTER;
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (outside(*grid, x, y)) return MSF_OUTSIDE_HEIGHTFIELD;
    write(*normal, quorin::interpolated_normal(*grid, x, y));
    return MSF_OK;
}

MSF_ERRCODE set_normal_mode(int32_t slot, int32_t mode) {
    heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    // Only the methods there are: any other number would reach the normals' switch.
    if (mode < static_cast<int32_t>(quorin::normal_method::one_triangle) ||
        mode > static_cast<int32_t>(quorin::normal_method::eight_triangles))
        return MSF_OUT_OF_RANGE;
    grid->normals().set_method(static_cast<quorin::normal_method>(mode));
    return MSF_OK;
}

MSF_ERRCODE set_smooth_normals(int32_t slot, uint8_t on) {
    heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    grid->normals().set_interpolates(on != 0);
    return MSF_OK;
}

// Either result may be left null when it is not wanted. The precise one keeps the double that the
// float is rounded from.
MSF_ERRCODE get_interpolated_elevation(int32_t slot, double x, double y, float* elevation, double* precise) {
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (outside(*grid, x, y)) return MSF_OUTSIDE_HEIGHTFIELD;
    const double value = quorin::interpolated_elevation(*grid, x, y);
    if (elevation) *elevation = static_cast<float>(value);
    if (precise) *precise = value;
    return MSF_OK;
}

// With a target, the ray is a segment from origin to target. Without one, the origin must be the
// start of an MSF_RAY, whose direction is read from behind it. A miss is no error: the answer is
// MSF_OK with the hit flag at 0.
MSF_ERRCODE intersect_ray(int32_t slot, const MSF_VEC3* origin, const MSF_VEC3* target, MSF_VEC3* hit, int32_t /*flag*/,
                          uint8_t* hit_flag) {
    // Slot 0 has its own code and is tested even before the pointers; other bad slots answer
    // MSF_BAD_SLOT further down.
    if (slot == 0) return MSF_BAD_LENGTH;
    if (!origin || !hit_flag) return MSF_NULL_POINTER;
    *hit_flag = 0;
    const heightfield* const grid = bound().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    return answering_failure(MSF_FAILED, [&] {
        const quorin::FVector start{origin->x, origin->y, origin->z};
        quorin::FVector direction;
        if (target) {
            direction = quorin::FVector{target->x, target->y, target->z} - start;
        } else {
            const MSF_VEC3& behind = reinterpret_cast<const MSF_RAY*>(origin)->direction;
            direction = {behind.x, behind.y, behind.z};
        }
        const std::optional<quorin::FVector> met = quorin::cast_ray(*grid, quorin::fray{start, direction});
        if (!met) return MSF_OK;
        // With a target 10 away, a surface at 7 is a hit, while one at 12 or at exactly 10 is not,
        // because the comparison is strict.
        if (target && !((quorin::FVector{target->x, target->y, target->z} - start).length() > (*met - start).length()))
            return MSF_OK;  // the surface lies beyond the target: the segment is clear
        *hit_flag = 1;
        if (hit) write(*hit, *met);
        return MSF_OK;
    });
}

}  // namespace mesaform::entries
