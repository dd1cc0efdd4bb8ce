/*
 * Reads and changes elevations through the host's table, addressing each heightfield by the number
 * that slot() returns. The base class forwards its operations to that slot and caches the size and
 * range, which refresh() fills once a derived class has set region_. The document uses the fixed
 * slot, while a scratch heightfield asks for one and gives it back. scratch_window joins the two:
 * it copies a window of the document into scratch, serves reads from there, and writes the result
 * back.
 */
#include "sdk/core/heightfield_access.h"

#include "foundation/errors/exceptions.h"
#include "sdk/core/host_table.h"
#include "sdk/core/selection_helpers.h"

namespace mesaform::sdk {

// heightfield

void heightfield::get_info(MSF_HF_INFO* info, MSF_HF_LIMITS* limits, float** data) {
    call_or_throw<&MSF_HOST_TABLE::get_heightfield_info>(slot(), info, limits, data);
}

void heightfield::get_range(float* low, float* high, const MSF_RECT* rect) {
    call_or_throw<&MSF_HOST_TABLE::get_elevation_range>(slot(), rect, low, high);
}

float heightfield::range_low(const MSF_RECT* rect) {
    float low = 0;
    float high = 0;
    get_range(&low, &high, rect);
    return low;
}

float heightfield::range_high(const MSF_RECT* rect) {
    float low = 0;
    float high = 0;
    get_range(&low, &high, rect);
    return high;
}

float heightfield::interpolated_elevation(double x, double y) {
    float elevation = 0;
    call_or_throw<&MSF_HOST_TABLE::get_interpolated_elevation>(slot(), x, y, &elevation, nullptr);
    return elevation;
}

float heightfield::elevation(int32_t column, int32_t row) {
    float elevation = 0;
    call_or_throw<&MSF_HOST_TABLE::get_elevation>(slot(), column, row, &elevation);
    return elevation;
}

void heightfield::set_elevation(int32_t column, int32_t row, float elevation) {
    call_or_throw<&MSF_HOST_TABLE::set_elevation>(slot(), column, row, elevation);
}

void heightfield::fill(float elevation, const MSF_RECT* rect) {
    call_or_throw<&MSF_HOST_TABLE::fill_rect>(slot(), rect, elevation);
}

void heightfield::get_size(int32_t* width, int32_t* breadth) {
    call_or_throw<&MSF_HOST_TABLE::get_heightfield_size>(slot(), width, breadth);
}

void heightfield::extent(MSF_RECT* rect) {
    int32_t width = 0;
    int32_t breadth = 0;
    // Rectangles include their right and bottom edges, so a size of 513 by 257 gives {0, 0, 512,
    // 256}.
    get_size(&width, &breadth);
    *rect = {0, 0, width - 1, breadth - 1};
}

int32_t heightfield::width() {
    int32_t width = 0;
    int32_t breadth = 0;
    get_size(&width, &breadth);
    return width;
}

int32_t heightfield::breadth() {
    int32_t width = 0;
    int32_t breadth = 0;
    get_size(&width, &breadth);
    return breadth;
}

// Maps the cached range to 0 to 1: with low 100 and high 300, 150 gives 0.25. Nothing is clamped,
// so an elevation outside the cached range falls outside 0 to 1.
float heightfield::normalize(float elevation) const {
    return (elevation - range_low_) * inverse_span_;
}

float heightfield::normalized_interpolated_elevation(double x, double y) {
    return normalize(interpolated_elevation(x, y));
}

float heightfield::normalized_elevation(int32_t column, int32_t row) {
    return normalize(elevation(column, row));
}

void heightfield::copy_region_from(heightfield& source, const MSF_RECT* source_rect, const MSF_RECT* destination_rect,
                                   int32_t merge_function, int32_t resampling) {
    // This object is the destination, yet the host's entry takes the source slot first.
    call_or_throw<&MSF_HOST_TABLE::copy_region>(source.slot(), source_rect, slot(), destination_rect, merge_function,
                                                resampling);
}

void heightfield::copy_region_to(heightfield& destination, const MSF_RECT* source_rect,
                                 const MSF_RECT* destination_rect, int32_t merge_function, int32_t resampling) {
    // Swaps the roles so that both directions use the same entry, and an override of
    // copy_region_from() in the destination takes effect.
    destination.copy_region_from(*this, source_rect, destination_rect, merge_function, resampling);
}

void heightfield::begin_modify() {
    call_or_throw<&MSF_HOST_TABLE::begin_modify>(slot());
}

void heightfield::end_modify() {
    call_or_throw<&MSF_HOST_TABLE::end_modify>(slot());
    // Must follow the host's end_modify. set_elevation() and fill() don't touch the cached range,
    // so normalize() works with the old one until here or refresh().
    read_whole_range();
}

void heightfield::bounds(MSF_RECT* rect) {
    extent(rect);
}

bool heightfield::contains(int32_t column, int32_t row) const {
    // All four edges belong to the region. The initial {0, 0, -1, -1} contains nothing.
    return column >= region_.left && column <= region_.right && row >= region_.top && row <= region_.bottom;
}

void heightfield::normal(double x, double y, MSF_VEC3* normal) {
    call_or_throw<&MSF_HOST_TABLE::get_normal>(slot(), x, y, normal);
}

void heightfield::set_normal_mode(int32_t mode) {
    call_or_throw<&MSF_HOST_TABLE::set_normal_mode>(slot(), mode);
}

void heightfield::set_smooth_normals(uint8_t on) {
    call_or_throw<&MSF_HOST_TABLE::set_smooth_normals>(slot(), on);
}

void heightfield::convert_coordinates(int32_t from_space, int32_t to_space, const MSF_VEC3* in, MSF_VEC3* out) {
    call_or_throw<&MSF_HOST_TABLE::convert_coordinates>(slot(), from_space, to_space, in, out);
}

void heightfield::transform_point(const MSF_VEC3* point, MSF_VEC3* out) {
    call_or_throw<&MSF_HOST_TABLE::transform_point>(slot(), point, out);
}

bool heightfield::intersect_ray(const MSF_VEC3* origin, int32_t flag, MSF_VEC3* hit, const MSF_VEC3* target) {
    uint8_t has_hit = 0;
    call_or_throw<&MSF_HOST_TABLE::intersect_ray>(slot(), origin, target, hit, flag, &has_hit);
    // A miss is an ordinary false, while a refusal by the host has already been thrown.
    return has_hit != 0;
}

void heightfield::refresh() {
    // Derived classes set region_ before they call this. Columns 10 to 19 make a width of 10, and
    // the initial empty region makes 0.
    region_width_ = region_.right - region_.left + 1;
    region_height_ = region_.bottom - region_.top + 1;
    get_size(&host_width_, &host_breadth_);
    read_whole_range();
}

void heightfield::read_whole_range() {
    get_range(&range_low_, &range_high_, nullptr);
    span_ = range_high_ - range_low_;
    // A flat heightfield has no span to divide by. With 1 in its place, its elevation normalizes
    // to 0.
    inverse_span_ = span_ == 0 ? 1 : 1 / span_;
}

// doc_heightfield

void doc_heightfield::allocate(int32_t, int32_t) {
    throw MSF_NOT_AVAILABLE;
}

void doc_heightfield::bounds(MSF_RECT* rect) {
    call_or_throw<&MSF_HOST_TABLE::get_extent>(MSF_DOCUMENT_SLOT, rect);
}

void doc_heightfield::refresh() {
    // Fills region_ first, because the base refresh() derives the region's width and height from
    // it.
    if (!selection_bounds(MSF_DOCUMENT_SLOT, &region_)) throw MSF_FAILED;
    heightfield::refresh();
}

// scratch_heightfield

scratch_heightfield::~scratch_heightfield() {
    // A destructor cannot report the host's refusal; the host frees what is left after the run.
    if (slot_ != 0) call_entry<&MSF_HOST_TABLE::free_scratch_heightfield>(slot_);
}

void scratch_heightfield::allocate(int32_t width, int32_t breadth) {
    // The old slot goes back before the new one is asked for, so after a refusal this object holds
    // none and is_valid() is false.
    release();
    const int32_t slot = require_entry<&MSF_HOST_TABLE::new_scratch_heightfield>()(width, breadth);
    if (slot == 0) throw MSF_HOST_REFUSED;
    // Stored before refresh(), whose host calls go through slot(). It also lets the destructor
    // free the slot if refresh() throws.
    slot_ = slot;
    refresh();
}

void scratch_heightfield::release() {
    if (slot_ == 0) return;
    call_or_throw<&MSF_HOST_TABLE::free_scratch_heightfield>(slot_);
    // Cleared only after the host has accepted. If the call throws, the slot is still held and the
    // destructor tries again.
    slot_ = 0;
}

void scratch_heightfield::refresh() {
    // A scratch heightfield has no selection, so its region is its whole extent.
    extent(&region_);
    heightfield::refresh();
}

// scratch_window

bool scratch_window::in_window(double x, double y) const {
    return is_valid() && x >= window_.left && x <= window_.right && y >= window_.top && y <= window_.bottom;
}

float scratch_window::elevation(int32_t column, int32_t row) {
    // Callers use document coordinates: with the window's left at 100, column 130 is column 30 of
    // the copy. The qualified name is needed, since a plain elevation() would call this override
    // again.
    if (in_window(column, row)) return scratch_heightfield::elevation(column - window_.left, row - window_.top);
    return document_.elevation(column, row);
}

float scratch_window::interpolated_elevation(double x, double y) {
    if (in_window(x, y)) return scratch_heightfield::interpolated_elevation(x - window_.left, y - window_.top);
    return document_.interpolated_elevation(x, y);
}

void scratch_window::copy_from_document(uint32_t flags) {
    // Brings the document's region up to date before it may become the window.
    document_.refresh();
    if (flags & window_is_selection) {
        window_ = document_.region();
    } else {
        document_.extent(&window_);
    }
    // With skip_selection_test the host isn't asked and the copy is made regardless.
    bool selected = true;
    if (!(flags & skip_selection_test)) {
        uint8_t answer = 0;
        const MSF_ERRCODE result = call_entry<&MSF_HOST_TABLE::has_selection>(MSF_DOCUMENT_SLOT, &answer);
        if (result != MSF_OK) throw quorin::code_error{result};
        selected = answer != 0;
    }
    // Without a selection the document itself is worked on, and only the copy is left out.
    if (selected) {
        // The edges are inclusive, hence the + 1. The allocation's own refresh() reads the range
        // before the copy, so it is end_modify() below that makes low() and high() describe the
        // copied elevations.
        allocate(window_.right - window_.left + 1, window_.bottom - window_.top + 1);
        begin_modify();
        copy_region_from(document_, &window_, nullptr, MSF_MERGE_REPLACE, MSF_RESAMPLE_NEAREST);
        end_modify();
    }
    // The document is left open for modification here, and closing it is up to the caller. The
    // flags combine as bits: 6 takes the selection as window and opens the document.
    if (flags & then_modify_document) document_.begin_modify();
}

void scratch_window::copy_to_document() {
    document_.refresh();  // throws MSF_FAILED when nothing is selected
    document_.begin_modify();
    // The null source rectangle goes with window_ as the destination, so the result lands where
    // the copy was taken, even if the selection has moved since.
    document_.copy_region_from(*this, nullptr, &window_, MSF_MERGE_REPLACE, MSF_RESAMPLE_NEAREST);
    document_.end_modify();
}

// host_allocator

void* host_allocator::alloc(uint32_t size, const char* tag) {
    // The host's pointer is returned as it is. A null is not turned into an exception, here or in
    // the two methods below.
    return require_entry<&MSF_HOST_TABLE::alloc_block>()(size, tag);
}

void* host_allocator::alloc_zeroed(uint32_t count, uint32_t element_size, const char* tag) {
    return require_entry<&MSF_HOST_TABLE::alloc_zeroed_block>()(count, element_size, tag);
}

void* host_allocator::realloc(void* block, uint32_t size, const char* tag) {
    return require_entry<&MSF_HOST_TABLE::realloc_block>()(block, size, tag);
}

void host_allocator::free(void* block) {
    // This entry reports a code instead of a pointer, so it can go through call_or_throw.
    call_or_throw<&MSF_HOST_TABLE::free_block>(block);
}

}  // namespace mesaform::sdk
