/*
 * Implements the host's service table over grids held in memory and keeps it installed for as long
 * as a fake_host lives. The entries are free functions without a context argument, so those that
 * need state reach it through current_host, which the constructor sets and the destructor clears.
 * A slot number goes through fake_host::grid to the document or to a scratch grid, and null there
 * means a bad slot. Elevation writes depend on modify_count: begin_modify raises it, end_modify
 * lowers it, and set_elevation and copy_region refuse while it is zero. Selection weights are kept
 * apart from the grids and exist for the document alone.
 */
#include "fake_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "sdk/core/host_table.h"

namespace test {
namespace {

// Room for one host: a second one constructed meanwhile would take this pointer over, and
// destroying either would clear it for both.
fake_host* current_host = nullptr;

// Needs a living fake_host, since current() dereferences the pointer without a check.
fake_host& host() {
    return fake_host::current();
}

// Rows and columns count from 0: on a 4 by 3 grid (3, 2) is inside and (4, 0) is not. at() does
// not check, and column 4 of row 0 would land on the first post of row 1, so entries taking a
// position ask here first.
bool inside(const fake_grid& grid, int32_t column, int32_t row) {
    return column >= 0 && row >= 0 && column < grid.width && row < grid.breadth;
}

MSF_ERRCODE get_heightfield_size(int32_t slot, int32_t* width, int32_t* breadth) {
    // Null outputs are judged before the slot here, while get_elevation judges the slot first; the
    // order decides which code a doubly wrong call gets.
    if (!width || !breadth) return MSF_NULL_POINTER;
    const fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    *width = grid->width;
    *breadth = grid->breadth;
    return MSF_OK;
}

MSF_ERRCODE begin_modify(int32_t slot) {
    // A selector may not open the document but may still open scratch grids.
    if (slot == MSF_DOCUMENT_SLOT && host().plugin_kind == MSF_KIND_SELECTOR) return MSF_NOT_FOR_THIS_KIND;
    fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    // A count and not a flag, so nested begin and end pairs keep the grid open until the outermost
    // end.
    ++grid->modify_count;
    return MSF_OK;
}

MSF_ERRCODE end_modify(int32_t slot) {
    fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (grid->modify_count == 0) return MSF_NOT_MODIFYING;
    --grid->modify_count;
    return MSF_OK;
}

MSF_ERRCODE get_elevation_range(int32_t slot, const MSF_RECT* rect, float* low, float* high) {
    if (!low || !high) return MSF_NULL_POINTER;
    fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    // A null rectangle stands for the whole grid. Right and bottom are inclusive, hence the minus
    // 1.
    MSF_RECT area = rect ? *rect : MSF_RECT{0, 0, grid->width - 1, grid->breadth - 1};
    // Clips an overhanging rectangle: on a 4 by 3 grid {2, 1, 9, 9} becomes {2, 1, 3, 2}.
    area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, grid->width - 1),
            std::min(area.bottom, grid->breadth - 1)};
    // A rectangle wholly off the grid has crossed edges after clipping: {5, 0, 6, 2} on a width of
    // 4 ends with left 5 and right 3. The outputs are then left untouched.
    if (area.left > area.right || area.top > area.bottom) return MSF_OUTSIDE_HEIGHTFIELD;
    *low = std::numeric_limits<float>::max();
    *high = std::numeric_limits<float>::lowest();
    // The outputs start at the far ends of the float range, so the first post replaces both.
    for (int32_t row = area.top; row <= area.bottom; ++row) {
        for (int32_t column = area.left; column <= area.right; ++column) {
            *low = std::min(*low, grid->at(column, row));
            *high = std::max(*high, grid->at(column, row));
        }
    }
    return MSF_OK;
}

MSF_ERRCODE get_elevation(int32_t slot, int32_t column, int32_t row, float* elevation) {
    fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (!elevation) return MSF_NULL_POINTER;
    if (!inside(*grid, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    *elevation = grid->at(column, row);
    return MSF_OK;
}

MSF_ERRCODE set_elevation(int32_t slot, int32_t column, int32_t row, float elevation) {
    fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    // Judged before the position, so a write outside a closed grid reports MSF_NOT_MODIFYING.
    if (grid->modify_count == 0) return MSF_NOT_MODIFYING;
    if (!inside(*grid, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    grid->at(column, row) = elevation;
    return MSF_OK;
}

MSF_ERRCODE get_selection_weight(int32_t slot, int32_t column, int32_t row, float* weight) {
    if (!weight) return MSF_NULL_POINTER;
    // A scratch slot is a bad slot here even when it is held, whereas get_selection_bounds and
    // has_selection answer MSF_UNSUPPORTED_MODE for it.
    if (slot != MSF_DOCUMENT_SLOT) return MSF_BAD_SLOT;
    if (!inside(host().document, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    *weight = host().weight(column, row);
    return MSF_OK;
}

MSF_ERRCODE set_selection_weight(int32_t slot, int32_t column, int32_t row, float weight) {
    // The plug-in kind is the gate for selection writes; modify_count plays no part.
    if (host().plugin_kind != MSF_KIND_SELECTOR) return MSF_NOT_FOR_THIS_KIND;
    if (slot != MSF_DOCUMENT_SLOT) return MSF_BAD_SLOT;
    if (!inside(host().document, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    // An empty selection means weight 1 everywhere. The first write therefore fills it with 0, so
    // that just the heixels written become selected, and so that the index below has an element to
    // land on.
    if (host().selection.empty()) host().select(0);
    host().selection[static_cast<std::size_t>(row * host().document.width + column)] = weight;
    return MSF_OK;
}

MSF_ERRCODE get_selection_bounds(int32_t slot, MSF_RECT* bounds) {
    if (!host().grid(slot)) return MSF_BAD_SLOT;
    if (slot != MSF_DOCUMENT_SLOT) return MSF_UNSUPPORTED_MODE;
    if (!bounds) return MSF_OUT_OF_RANGE;
    const fake_grid& document = host().document;
    // Starts with crossed edges so that the first weighted heixel sets all four: with only (2, 1)
    // selected on a 4 by 3 grid, {4, 3, -1, -1} becomes {2, 1, 2, 1}. If right is still negative
    // after the loop, nothing was found and the whole document is the answer.
    MSF_RECT found{document.width, document.breadth, -1, -1};
    for (int32_t row = 0; row < document.breadth; ++row) {
        for (int32_t column = 0; column < document.width; ++column) {
            // Partly selected heixels count too; only a weight of exactly 0 is passed over.
            if (host().weight(column, row) == 0) continue;
            found = {std::min(found.left, column), std::min(found.top, row), std::max(found.right, column),
                     std::max(found.bottom, row)};
        }
    }
    *bounds = found.right < 0 ? MSF_RECT{0, 0, document.width - 1, document.breadth - 1} : found;
    return MSF_OK;
}

MSF_ERRCODE get_extent(int32_t slot, MSF_RECT* extent) {
    const fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (!extent) return MSF_OUT_OF_RANGE;
    *extent = {0, 0, grid->width - 1, grid->breadth - 1};
    return MSF_OK;
}

MSF_ERRCODE has_selection(int32_t slot, uint8_t* answer) {
    if (!host().grid(slot)) return MSF_BAD_SLOT;
    if (slot != MSF_DOCUMENT_SLOT) return MSF_UNSUPPORTED_MODE;
    if (!answer) return MSF_OUT_OF_RANGE;
    // Asks whether a weight differs from 1, not whether one is above 0: a buffer full of 1 is no
    // selection, while one full of 0 is.
    const auto& weights = host().selection;
    *answer = !weights.empty() && std::any_of(weights.begin(), weights.end(), [](float w) { return w != 1; });
    return MSF_OK;
}

// Gives the slot number itself, not an error code, and 0 when every scratch slot is taken. The
// lowest free slot goes first, so a freed one is soon handed out again. New posts are 0 and the
// grid is closed for modification.
int32_t new_scratch_heightfield(int32_t width, int32_t breadth) {
    auto& held = host().scratch;
    for (int32_t slot = MSF_FIRST_SCRATCH_SLOT; slot <= MSF_LAST_SLOT; ++slot) {
        if (held[static_cast<std::size_t>(slot)]) continue;
        held[static_cast<std::size_t>(slot)] =
            fake_grid{width, breadth, std::vector<float>(static_cast<std::size_t>(width * breadth)), 0};
        return slot;
    }
    return 0;
}

// Counts successful frees only, which lets a test see whether an accessor gave back a slot it did
// not hold.
MSF_ERRCODE free_scratch_heightfield(int32_t slot) {
    if (slot == MSF_DOCUMENT_SLOT || !host().grid(slot)) return MSF_BAD_SLOT;
    host().scratch[static_cast<std::size_t>(slot)].reset();
    ++host().scratch_frees;
    return MSF_OK;
}

// Only what the SDK asks of it: a copy between rectangles of one size.
MSF_ERRCODE copy_region(int32_t source_slot, const MSF_RECT* source, int32_t destination_slot,
                        const MSF_RECT* destination, int32_t merge_function, int32_t resampling) {
    fake_grid* const from = host().grid(source_slot);
    fake_grid* const to = host().grid(destination_slot);
    if (!from || !to) return MSF_BAD_SLOT;
    // Just the destination has to be open for modification; reading the source needs nothing.
    if (to->modify_count == 0) return MSF_NOT_MODIFYING;
    if (merge_function != MSF_MERGE_REPLACE || resampling != MSF_RESAMPLE_NEAREST) return MSF_OUT_OF_RANGE;
    const MSF_RECT in = source ? *source : MSF_RECT{0, 0, from->width - 1, from->breadth - 1};
    const MSF_RECT out = destination ? *destination : MSF_RECT{0, 0, to->width - 1, to->breadth - 1};
    // Both sides compare width minus 1 and height minus 1, so no correction for inclusive edges is
    // needed. The rectangles are not clipped and must lie within their grids.
    if (in.right - in.left != out.right - out.left || in.bottom - in.top != out.bottom - out.top)
        return MSF_HOST_REFUSED;
    for (int32_t row = 0; row <= in.bottom - in.top; ++row)
        for (int32_t column = 0; column <= in.right - in.left; ++column)
            to->at(out.left + column, out.top + row) = from->at(in.left + column, in.top + row);
    return MSF_OK;
}

MSF_ERRCODE get_heightfield_info(int32_t slot, MSF_HF_INFO* info, MSF_HF_LIMITS* limits, float** data) {
    fake_grid* const grid = host().grid(slot);
    if (!grid) return MSF_BAD_SLOT;
    if (!info || !limits || !data) return MSF_NULL_POINTER;
    *info = MSF_HF_INFO{};
    info->width = grid->width;
    info->breadth = grid->breadth;
    info->bytes_per_post = 4;
    // Counted in bytes: a width of 4 gives 16. The data pointer handed out below leads to the live
    // posts, so it ends when the slot is freed.
    info->row_stride = grid->width * 4;
    *limits = MSF_HF_LIMITS{};
    *data = grid->posts.data();
    return MSF_OK;
}

// One block per host: a second request gets null and leaves the first block as it is. The separate
// flag is needed because a block of size 0 would look like no block if the vector were asked.
void* create_settings_block(int32_t, uint32_t size) {
    if (host().has_settings) return nullptr;
    host().settings.assign(size, std::byte{0});
    host().has_settings = true;
    return host().settings.data();
}

void* get_settings_block() {
    return host().has_settings ? host().settings.data() : nullptr;
}

MSF_ERRCODE set_error_text(const char* text) {
    if (!text) return MSF_NULL_POINTER;
    // The longest text taken has 1023 characters, 1024 bytes with its terminator. A refused text
    // leaves the earlier one in place.
    if (std::strlen(text) >= 1024) return MSF_BAD_LENGTH;
    host().error_text = text;
    return MSF_OK;
}

MSF_ERRCODE open_help(int32_t which) {
    if (which != 0 && which != 1) return MSF_OUT_OF_RANGE;
    host().help_requests.push_back(which);
    return MSF_OK;
}

// The address of the static serves as a handle that is not null and stays the same across calls;
// nothing is stored behind it. Other paths give null.
MSF_OBJECT* find_object(MSF_OBJECT*, const char* path) {
    static int coordinate_system;
    return std::strcmp(path, "/docs/current/coordsys") == 0 ? reinterpret_cast<MSF_OBJECT*>(&coordinate_system)
                                                            : nullptr;
}

// Text to value: 4 units a character, and 1 more along the north-south axis. Value to text: the stored text.
MSF_ERRCODE convert_measurement(MSF_OBJECT* coordinate_system, int32_t axis, int32_t, int32_t direction, char* text,
                                double* value) {
    // A null coordinate system, such as find_object gives for an unknown path, is refused with the
    // same code as a bad axis.
    if (!coordinate_system || axis < 0 || axis > 2) return MSF_BAD_LENGTH;
    if (!text || !value) return MSF_NULL_POINTER;
    if (direction != MSF_VALUE_TO_TEXT) {
        *value = 4.0 * static_cast<double>(std::strlen(text)) + (axis == MSF_AXIS_NORTH_SOUTH ? 1 : 0);
        return MSF_OK;
    }
    // Shorter text is padded with zeros; the last byte of the buffer is never written.
    std::strncpy(text, host().measurement_text.c_str(), MSF_MEASUREMENT_TEXT_BUFFER_SIZE - 1);
    return MSF_OK;
}

}  // namespace

// Entries not assigned here stay null from the table's initializer.
fake_host::fake_host(int32_t width, int32_t breadth) {
    document = fake_grid{width, breadth, std::vector<float>(static_cast<std::size_t>(width * breadth)), 0};
    table.size = MSF_HOST_TABLE_SIZE;
    table.get_heightfield_size = test::get_heightfield_size;
    table.begin_modify = test::begin_modify;
    table.end_modify = test::end_modify;
    table.get_elevation_range = test::get_elevation_range;
    table.get_elevation = test::get_elevation;
    table.set_elevation = test::set_elevation;
    table.get_selection_weight = test::get_selection_weight;
    table.set_selection_weight = test::set_selection_weight;
    table.get_selection_bounds = test::get_selection_bounds;
    table.get_extent = test::get_extent;
    table.has_selection = test::has_selection;
    table.new_scratch_heightfield = test::new_scratch_heightfield;
    table.free_scratch_heightfield = test::free_scratch_heightfield;
    table.copy_region = test::copy_region;
    table.get_heightfield_info = test::get_heightfield_info;
    table.create_settings_block = test::create_settings_block;
    table.get_settings_block = test::get_settings_block;
    table.set_error_text = test::set_error_text;
    table.open_help = test::open_help;
    table.find_object = test::find_object;
    table.convert_measurement = test::convert_measurement;
    // From here on the SDK holds the address of a member, so the host must stay where it is, which
    // the deleted copy operations ensure. A test can change the table afterwards and the SDK sees
    // it.
    current_host = this;
    mesaform::sdk::set_host_table(&table);
}

fake_host::~fake_host() {
    // Withdraws the table from the SDK before its storage goes away.
    mesaform::sdk::set_host_table(nullptr);
    current_host = nullptr;
}

fake_host& fake_host::current() {
    return *current_host;
}

// Null covers both a number outside the range and a scratch slot nobody holds. A scratch grid's
// pointer lasts until its slot is freed.
fake_grid* fake_host::grid(int32_t slot) {
    if (slot == MSF_DOCUMENT_SLOT) return &document;
    if (slot < MSF_FIRST_SCRATCH_SLOT || slot > MSF_LAST_SLOT) return nullptr;
    auto& held = scratch[static_cast<std::size_t>(slot)];
    return held ? &*held : nullptr;
}

// Rows lie one after another, so (2, 1) on a width of 4 is element 6. The position is not checked
// here.
float fake_host::weight(int32_t column, int32_t row) const {
    return selection.empty() ? 1 : selection[static_cast<std::size_t>(row * document.width + column)];
}

// Sized from the posts, one weight per heixel. select(0) leaves a filled vector, which is not the
// same as the empty one that means weight 1.
void fake_host::select(float weight) {
    selection.assign(document.posts.size(), weight);
}

}  // namespace test
