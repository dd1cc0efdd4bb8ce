#include "sdk/core/selection_helpers.h"

#include <algorithm>
#include <cmath>

#include "sdk/core/host_table.h"

namespace mesaform::sdk {

MSF_ERRCODE blend_by_selection(int32_t slot, float old_elevation, float new_elevation, int32_t column, int32_t row) {
    float weight = 0;
    const MSF_ERRCODE read = call_entry<&MSF_HOST_TABLE::get_selection_weight>(slot, column, row, &weight);
    if (read != MSF_OK) return read;
    if (weight == 0) return MSF_OK;
    const float elevation = weight == 1 ? new_elevation : old_elevation + weight * (new_elevation - old_elevation);
    return call_entry<&MSF_HOST_TABLE::set_elevation>(slot, column, row, elevation);
}

bool selection_bounds(int32_t slot, MSF_RECT* bounds) {
    MSF_RECT selected{};
    MSF_RECT extent{};
    if (call_entry<&MSF_HOST_TABLE::get_selection_bounds>(slot, &selected) != MSF_OK) return false;
    if (call_entry<&MSF_HOST_TABLE::get_extent>(slot, &extent) != MSF_OK) return false;
    MSF_RECT overlap{};
    if (!intersect_rects(&overlap, &selected, &extent)) return false;
    if (bounds) *bounds = overlap;
    return true;
}

bool intersect_rects(MSF_RECT* out, const MSF_RECT* a, const MSF_RECT* b) {
    const MSF_RECT overlap{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                           std::min(a->bottom, b->bottom)};
    const bool overlaps = overlap.left <= overlap.right && overlap.top <= overlap.bottom;
    if (out) *out = overlaps ? overlap : *a;
    return overlaps;
}

bool set_selection_in_rect(int32_t slot, const MSF_RECT* rect, float weight) {
    if (!(weight >= 0 && weight <= 1)) return false;  // also NaN
    MSF_RECT area{};
    if (rect) {
        area = *rect;
    } else {
        int32_t width = 0;
        int32_t breadth = 0;
        if (call_entry<&MSF_HOST_TABLE::get_heightfield_size>(slot, &width, &breadth) != MSF_OK) return false;
        area = {0, 0, width - 1, breadth - 1};
    }
    if (area.right < area.left || area.bottom < area.top) return false;
    const auto set_weight = find_entry<&MSF_HOST_TABLE::set_selection_weight>();
    if (!set_weight) return false;
    for (int32_t row = area.top; row <= area.bottom; ++row) {
        for (int32_t column = area.left; column <= area.right; ++column) {
            const MSF_ERRCODE result = set_weight(slot, column, row, weight);
            if (result != MSF_OK && result != MSF_OUTSIDE_HEIGHTFIELD) return false;
        }
    }
    return true;
}

}  // namespace mesaform::sdk
