/*
 * Turns the heightfield, the markers or the selected elevations of a document into clipboard data.
 * For the heightfield, choose_part settles the area, mask and coordinate system once, and
 * write_tree then runs twice over that description: first without a tree, to count the bytes, then
 * into a block of that size. Both runs have to produce the same records, so whether a record
 * appears may depend only on the copied_part. The state must not change between the runs, since
 * the description points into it.
 */
#include "formats/clipboard/clipboard_copy.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "document/doc_state.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/encoding.h"
#include "foundation/text/number_text.h"
#include "georef/coordsys/elevation_coordsys.h"

using namespace quorin;

namespace mesaform {
namespace {

// The depths are in bits and have to agree with the float and std::uint16_t rows that are copied
// byte for byte below.
constexpr int sample_depth = 32;
constexpr int alpha_depth = 16;
constexpr int text_decimals = 4;

constexpr tag_position more = tag_position::more;
constexpr tag_position last = tag_position::last;

// Each record states whether a sibling follows it on its level, so an optional record also decides
// the position of the one before it.
tag_position more_if(bool follows) {
    return follows ? more : last;
}

// Writes the records, or only counts the bytes that they take, so that the block is allocated once at its exact size.
class tree_writer {
public:
    // A null tree makes this a counter. The tree is not owned and has to outlive the writer.
    explicit tree_writer(root_tag* tree) : tree_(tree) {}

    std::size_t size() const { return size_; }

    void branch(std::string_view name, tag_position position) {
        // A branch has no data of its own but still takes up a record, so it is counted with an
        // empty payload.
        size_ += root_tag::record_size(0);
        if (tree_) tree_->write_branch(name, position);
    }
    void int32(std::string_view name, std::int32_t value, tag_position position) {
        size_ += root_tag::record_size(sizeof value);
        if (tree_) tree_->write_int32(name, value, position);
    }
    void float64(std::string_view name, double value, tag_position position) {
        size_ += root_tag::record_size(sizeof value);
        if (tree_) tree_->write_float64(name, value, position);
    }
    void bytes(std::string_view name, std::span<const std::byte> data, tag_position position) {
        size_ += root_tag::record_size(data.size());
        if (tree_) tree_->write(name, position, value_type::binary, data);
    }
    // Null while counting.
    std::byte* reserve(std::string_view name, std::size_t count, tag_position position) {
        // Counted before the tree is looked at, so both runs advance alike. While writing, the
        // caller has to fill all `count` bytes.
        size_ += root_tag::record_size(count);
        return tree_ ? tree_->reserve(name, position, count).data() : nullptr;
    }
    void signature() {
        size_ += root_tag::record_size(0);
        if (tree_) tree_->write("hf10", more, value_type::none);
    }

private:
    root_tag* tree_;
    std::size_t size_ = 0;
};

// What the tree holds, worked out before it is written.
struct copied_part {
    // Points to the state's grid or to the selection's linked heightfield; neither is copied.
    const heightfield* source = nullptr;
    int_rect rect;       // in the source
    int_rect mask_rect;  // the same, in the selection's mask
    // Null when nothing is selected. `alpha` is then empty too, so write_alpha does not meet a
    // null mask.
    const mask_map16* mask = nullptr;
    std::optional<int_rect> alpha;                 // in the mask
    bool alpha_extents = false;                    // the alpha rectangle is smaller than the copied one
    std::unique_ptr<heightfield_coordsys> system;  // cropped; null for the raster kind
    std::string wkt;
};

// The smallest rectangle around every value that is not fully selected, with inclusive edges;
// empty when the whole mask is full.
std::optional<int_rect> bounds_of_partial(const mask_map16& mask) {
    std::optional<int_rect> found;
    for (int y = 0; y < mask.height(); ++y) {
        const std::span<const std::uint16_t> values = mask.row(y);
        const auto first = std::ranges::find_if(values, [](std::uint16_t v) { return v != mask_map16::full_value; });
        if (first == values.end()) continue;
        const auto left = static_cast<int>(first - values.begin());
        // This search from the right cannot fail, because the one from the left has already found
        // a value.
        const auto after =
            std::find_if(values.rbegin(), values.rend(), [](std::uint16_t v) { return v != mask_map16::full_value; });
        // In a row of 10 whose last partial value is at index 6, the reverse iterator lies 7 steps
        // before rend, and 7 - 1 gives 6.
        const int right = static_cast<int>(values.rend() - after) - 1;
        const int_rect row{left, y, right, y};
        found = found ? found->united(row) : row;
    }
    return found;
}

copied_part choose_part(const doc_state& state) {
    copied_part part;
    const hf_selection& selection = state.selection;
    if (!selection.has_selection()) {
        part.source = &state.hf;
        part.rect = part.mask_rect = state.hf.extents();
    } else {
        part.source = &selection.linked_heightfield();
        part.mask_rect = selection.selection_bounds();
        // The mask and the linked heightfield can have different coordinates, so the same area is
        // kept once for each.
        part.rect = selection.linked_area(part.mask_rect);
        part.mask = &selection;
        // When the bounds cover the whole mask, only the part that is not full needs storing, and
        // a mask without such a part needs no alpha at all. A mask of 100 by 80 with a hole in
        // columns 10 to 14 and rows 20 to 22 stores 5 by 3 values.
        if (part.mask_rect == selection.extents()) {
            part.alpha = bounds_of_partial(selection);
            part.alpha_extents = part.alpha && *part.alpha != part.mask_rect;
        } else {
            // A smaller selection always carries its alpha over the full bounds, even when every
            // value is full.
            part.alpha = part.mask_rect;
        }
    }

    const heightfield_coordsys* system = state.coordsys();
    if (system && system->kind() != coordsys_kind::raster) {
        // The mask of a floating selection keeps its own coordinates, so the offset is added
        // before cropping: a left edge at 5 with an offset of 20 is georeferenced at column 25.
        const int_rect placed = selection.is_floating()
                                    ? part.mask_rect.translated(selection.float_offset().x, selection.float_offset().y)
                                    : part.mask_rect;
        // The clone supplies an object of the right kind for the crop to fill, and leaves the
        // document's system unchanged.
        part.system = system->clone();
        crop_heightfield_coordsys(*system, *part.system, placed);
        if (system->kind() == coordsys_kind::dem) part.wkt = system->wkt();
    }
    return part;
}

void write_alpha(tree_writer& out, const copied_part& part, tag_position position) {
    const int_rect& alpha = *part.alpha;
    out.branch("alpha", position);
    if (part.alpha_extents) {
        // Only what differs from the copied area is written. A smaller rectangle differs in width
        // or breadth, so the extents branch always gets a child. For the 5 by 3 hole at column 10
        // and row 20, all four numbers appear.
        const bool width_differs = alpha.width() != part.mask_rect.width();
        const bool breadth_differs = alpha.height() != part.mask_rect.height();
        const bool offset = alpha.left != 0 || alpha.top != 0;
        out.branch("extents", more);
        if (width_differs) out.int32("width", alpha.width(), more_if(breadth_differs || offset));
        if (breadth_differs) out.int32("breadth", alpha.height(), more_if(offset));
        if (offset) {
            out.branch("offsets", last);
            // The column is the last record when the row is 0, and a zero offset is expressed by
            // leaving its record out.
            if (alpha.left != 0) out.int32("column", alpha.left, more_if(alpha.top != 0));
            if (alpha.top != 0) out.int32("row", alpha.top, last);
        }
    }
    out.branch("format", more);
    out.int32("depth", alpha_depth, last);
    const std::size_t row_bytes = static_cast<std::size_t>(alpha.width()) * sizeof(std::uint16_t);
    std::byte* data = out.reserve("data", row_bytes * alpha.height(), last);
    // Nothing follows the data in this branch, so the counting run can stop here, its bytes
    // already added.
    if (!data) return;
    for (int y = alpha.top; y <= alpha.bottom; ++y, data += row_bytes) {
        // Rows are packed without padding, and row_bytes limits the copy to the alpha rectangle's
        // columns.
        std::memcpy(data, part.mask->row(y).subspan(alpha.left).data(), row_bytes);
    }
}

void write_coordsys(tree_writer& out, const copied_part& part) {
    const heightfield_coordsys& system = *part.system;
    // Has to be the same test as the one in choose_part that fills the well-known text, or the
    // projection would be written empty.
    const bool projected = system.kind() == coordsys_kind::dem;
    out.branch("coordsys", last);
    out.int32("geometry", projected ? 1 : 0, more);
    if (projected) {
        out.branch("projection", more);
        out.int32("format", 0, more);
        // The text goes in without a closing zero, unlike the markers' text; the record has the
        // length of the data.
        out.bytes("data", std::as_bytes(std::span(part.wkt)), last);
    }
    out.branch("pixelmapping", more);
    out.int32("units", static_cast<std::int32_t>(system.linear_unit().code), more);
    out.branch("transform", last);
    out.branch("origin", more);
    out.float64("x", system.origin_x(), more);
    out.float64("z", system.origin_z(), last);
    out.branch("scale", last);
    out.float64("x", system.spacing_x(), more);
    out.float64("z", system.spacing_z(), last);

    // Without an elevation mapping, the altitude is written as pixel units with scale 1 and offset
    // 0, which leaves the samples as they are.
    const elevation_coordsys* mapping = system.elevation();
    out.branch("altitude", last);
    out.int32("units", static_cast<std::int32_t>((mapping ? mapping->units() : measurement::pixel()).code), more);
    out.float64("scale", mapping ? mapping->scale() : 1, more);
    out.float64("offset", mapping ? mapping->base() : 0, last);
}

void write_tree(tree_writer& out, const copied_part& part) {
    const int_rect& rect = part.rect;
    const bool has_alpha = part.alpha.has_value();
    const bool has_coordsys = part.system != nullptr;

    out.signature();
    out.branch("header", more);
    out.int32("version", 0, last);
    out.branch("body", last);
    // The optional parts come in a fixed order, alpha before coordsys. With alpha alone, heixels
    // is marked as followed and alpha as last.
    out.branch("heixels", more_if(has_alpha || has_coordsys));
    out.branch("extents", more);
    out.int32("width", rect.width(), more);
    out.int32("breadth", rect.height(), last);
    out.branch("format", more);
    out.int32("depth", sample_depth, more);
    out.int32("fp", 1, last);
    // Widened before multiplying, so that the size of a large grid is not worked out in int.
    const std::size_t row_bytes = static_cast<std::size_t>(rect.width()) * sizeof(float);
    std::byte* data = out.reserve("data", row_bytes * rect.height(), last);
    // A null pointer skips only the copying. Unlike write_alpha, this function must go on while
    // counting, because alpha and coordsys are still to be added.
    for (int z = rect.top; data && z <= rect.bottom; ++z, data += row_bytes) {
        std::memcpy(data, part.source->row(z, rect).data(), row_bytes);
    }
    if (has_alpha) write_alpha(out, part, more_if(has_coordsys));
    if (has_coordsys) write_coordsys(out, part);
}

}  // namespace

clipboard_format elevation_clipboard_format() {
    return register_clipboard_format("quorin_elev");
}

clipboard_format marker_clipboard_format() {
    return register_clipboard_format("quorin_markers");
}

std::string clipboard_marker_text() {
    clipboard board;
    if (!board.has_format(marker_clipboard_format())) return {};
    const std::span<const std::uint8_t> bytes = board.get_data(marker_clipboard_format());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without a zero in the block, find returns npos and the whole block is taken.
    return quorin::decode_text(text.substr(0, text.find('\0')));
}

root_tag heightfield_clipboard_tree(const doc_state& state) {
    // Chosen once for both runs, so that the counted size fits what is written.
    const copied_part part = choose_part(state);
    tree_writer counter(nullptr);
    write_tree(counter, part);

    root_tag tree(counter.size());
    tree.begin(tag_mode::writing);
    tree_writer out(&tree);
    write_tree(out, part);
    tree.end();
    return tree;
}

// The tree is written straight into the clipboard's room, which every record fills.
void copy_hf_to_clipboard(const doc_state& state) {
    try {
        // Choosing and counting come before the clipboard is emptied, so a failure in either
        // leaves the earlier content there.
        const copied_part part = choose_part(state);
        tree_writer counter(nullptr);
        write_tree(counter, part);

        clipboard board;
        // Removes the earlier content in all its formats, so that no stale markers or text remain
        // beside the new heightfield.
        board.empty();
        const std::span<std::uint8_t> room =
            board.begin_put(elevation_clipboard_format(), counter.size(), clipboard::room::written_whole);
        root_tag tree = root_tag::writing_into(std::as_writable_bytes(room));
        tree.begin(tag_mode::writing);
        tree_writer out(&tree);
        write_tree(out, part);
        // The tree has to be finished before end_put hands the block over.
        tree.end();
        board.end_put();
    } catch (...) {
        throw general_error("cannot place data on clipboard");
    }
}

void copy_markers_to_clipboard(const doc_state& state, marker_copy_failure failure) {
    try {
        const std::string text = state.markers.to_text(true);
        // With no marker text there is nothing to put, so the clipboard stays as it is and no
        // failure is reported in either mode.
        if (text.empty()) return;
        // Through the clipboard's room, like the heightfield, so that the copy keeps within the memory limit.
        clipboard board;
        // The extra byte is for the closing zero that c_str supplies and clipboard_marker_text
        // looks for: 40 characters take 41 bytes.
        const std::span<std::uint8_t> room =
            board.begin_put(marker_clipboard_format(), text.size() + 1, clipboard::room::written_whole);
        std::memcpy(room.data(), text.c_str(), room.size());
        board.end_put();
    } catch (...) {
        // A marker copy that fails leaves the clipboard as it was, and needs no word from the menu.
        if (failure == marker_copy_failure::reported) throw general_error("cannot place data on clipboard");
    }
}

void copy_to_clipboard(const doc_state& state, clipboard_focus focus) {
    if (focus == clipboard_focus::markers) {
        // Uses the default mode, so a failed marker copy stays silent on this path while a failed
        // heightfield copy throws.
        copy_markers_to_clipboard(state);
    } else {
        copy_hf_to_clipboard(state);
    }
}

std::string selected_elevations_text(const doc_state& state) {
    const hf_selection& selection = state.selection;
    const heightfield& source = selection.linked_heightfield();
    const int_rect rect = selection.selection_bounds();
    const int_rect posts = selection.linked_area(rect);
    std::string text;
    for (int y = rect.top; y <= rect.bottom; ++y) {
        // Separators go before every row and column but the first, so the text does not end in a
        // line break.
        if (y != rect.top) text += "\r\n";
        const std::span<const std::uint16_t> mask = selection.row(y);
        // The mask is read in its own coordinates and the elevations in those of the linked
        // heightfield. With rect.top 12 and posts.top 0, mask row 14 goes with elevation row 2.
        const std::span<const float> row = source.row(posts.top + (y - rect.top));
        for (int x = rect.left; x <= rect.right; ++x) {
            if (x != rect.left) text += '\t';
            // Any value above zero counts as selected, however faint. The tab is already written
            // by then, so an empty cell keeps the later columns in place.
            if (mask[x] != 0) text += format_number(row[posts.left + (x - rect.left)], text_decimals);
        }
    }
    return text;
}

}  // namespace mesaform
