// Versions 0 to 2: a size, a header that no longer matters, and 16.16 fixed-point elevations by columns, bottom up.
#include <bit>
#include <cstdint>
#include <vector>

#include "document/doc_state.h"
#include "document/file/doc_items.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/logging/command_log.h"
#include "heightfield/io/fixed_point.h"
#include "heightfield/operations/values.h"
#include "ui/status/status_busy_scope.h"

namespace mesaform {
namespace {

// Checked before allocating, so that a damaged size cannot ask for more than 1024 by 1024 posts,
// which is 4 MB of floats.
constexpr int longest_side = 1024;
constexpr double version_0_scale = 0.05;

constexpr int unused_header_bytes(int version) {
    // Counted from behind the two sizes: 56 bytes in version 2, and 52 in versions 0 and 1.
    return (version == 2 ? 8 : 4) + 48;
}

void allocate_grid(quorin::diskfile& file, quorin::heightfield& hf) {
    const int width = file.read_int32(quorin::byte_order::little_endian);
    const int breadth = file.read_int32(quorin::byte_order::little_endian);
    if (width < 1 || width > longest_side || breadth < 1 || breadth > longest_side) {
        throw quorin::text_error("invalid dimensions for heightfield");
    }
    try {
        hf.allocate(width, breadth);
    } catch (const quorin::memory_exception&) {
        throw quorin::text_error("could not create heightfield");
    }
}

void read_columns(quorin::diskfile& file, quorin::heightfield& hf) {
    status_busy_scope busy("Opening older version document", {.cancellable = true});
    std::vector<std::int32_t> column(hf.breadth());
    for (int x = 0; x < hf.width(); ++x) {
        file.read_block(column.data(), column.size() * sizeof(std::int32_t));
        // Until fixed_to_float runs, the posts hold the raw fixed-point bits and not usable
        // elevations. Each column is stored from the bottom up, so with a breadth of 4 its first
        // value goes to row 3 and its last to row 0.
        for (int k = 0; k < hf.breadth(); ++k) hf.post(x, hf.breadth() - 1 - k) = std::bit_cast<float>(column[k]);
        busy.report(static_cast<float>(x + 1) / static_cast<float>(hf.width()));
    }
    // Converts the whole grid in place: the bits 0x00018000 become 1.5.
    fixed_to_float(hf);
}

}  // namespace

// The order is that of the file: the sizes, the skipped header, then the columns. Errors leave as
// exceptions, with the state half filled.
void read_legacy_document(quorin::diskfile& file, int version, doc_state& state) {
    quorin::command_log().write_message("Legacy document.\n");
    allocate_grid(file, state.hf);
    file.seek(unused_header_bytes(version), quorin::seek_origin::current);
    read_columns(file, state.hf);
    // Has to follow the conversion in read_columns, as it multiplies real elevations: 200 becomes
    // 10. The range is brought up to date after it, so that it covers the scaled values.
    if (version == 0) scale_elevations(state.hf, quorin::whole_grid, version_0_scale);
    state.hf.update_range_quietly();
}

}  // namespace mesaform
