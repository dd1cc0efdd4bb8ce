/*
 * Brings clipboard content into a document as edits, in four kinds: a binary block, a block placed
 * by its coordinates, numbers as text, and markers. From a map pane, a paste function builds the
 * edit, lets damaged input throw, and only then hands it to the document. From a macro,
 * read_macro_args fills the edit from the clipboard or places it. Each edit keeps its own data, so
 * perform can run again without looking at the clipboard.
 */
#include "formats/clipboard/paste_edits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "document/doc.h"
#include "edits/macros/macro_keywords.h"
#include "formats/clipboard/clipboard_copy.h"
#include "formats/clipboard/clipboard_hf_format.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "foundation/text/script_args.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "georef/coordsys/hf_coord_mapper.h"
#include "heightfield/io/text_hf.h"
#include "views/map/map_pane.h"
#include "views/map/paste_text_elevations_dialog.h"
#include "views/view.h"

using namespace quorin;

namespace mesaform {
namespace {

constexpr const char* unsupported_text = "clipboard format unsupported.";
constexpr const char* no_markers_text = "the clipboard holds no markers that can be pasted";
constexpr const char* moved_text =
    "The pasted data has been reprojected, but moved to the center of the map pane, because otherwise it wouldn't be "
    "over the heightfield at all.";
constexpr const char* too_large_text =
    "The pasted data would cover more than 32767 heixels across or down in this document, which is more than a "
    "heightfield can hold.";

// Keeps the order the dataset needs: attach the tree, open, read_info. The result refers to tree,
// so it must be dropped before the tree is moved or destroyed. Any failed check leaves as an
// exception.
std::unique_ptr<clipboard_hf_dataset> read_dataset(const clipboard_hf_format& format, const root_tag& tree) {
    std::unique_ptr<clipboard_hf_dataset> dataset = format.open_tree(tree);
    dataset->open(false);
    dataset->read_info();
    return dataset;
}

// The map pane of the window that shows the document, for a macro line.
map_pane* map_showing(const doc_state& state) {
    view* shown = current_view();
    // Null if there is no view or the current one shows another document; callers then use the
    // middle of the grid.
    return shown && &shown->document() == state.owner ? &shown->map() : nullptr;
}

int_point heixel_at_centre(const map_pane& map) {
    return map.pane_to_grid_checked(map.pane_centre()).point;
}

// The heixel whose area holds the centre of the pane. A piece that floats is replaced by the paste, so the place is
// one of the heightfield's posts, not of that piece's mask.
int_point heixel_holding_centre(const map_pane& map) {
    return map.pane_to_heixel(map.pane_centre()).point;
}

// The smallest rectangle of document posts that holds the border of the pasted grid.
struct mapped_block {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();

    // The bounds start inverted, so the first post sets them all. A NaN compares false and leaves
    // its bound as it was; if no post gives a number, the bounds stay inverted and place refuses
    // them.
    void add(DPoint post) {
        left = std::min(left, post.x);
        right = std::max(right, post.x);
        top = std::min(top, post.y);
        bottom = std::max(bottom, post.y);
    }
};

}  // namespace

root_tag clipboard_tag_tree() {
    clipboard board;
    if (!board.has_format(elevation_clipboard_format())) throw text_error(unsupported_text);
    const std::span<const std::uint8_t> block = board.get_data(elevation_clipboard_format());
    const std::span<const std::byte> bytes = std::as_bytes(block);
    // Another program may put anything under this format's name, so the content is tested before a
    // tree is built over it.
    if (!clipboard_hf_signature_ok(bytes)) throw text_error(unsupported_text);
    root_tag copy;
    // Copied while board still exists, so the returned tree does not depend on the clipboard's
    // memory.
    copy.copy_buffer(root_tag(bytes));
    return copy;
}

// ---- Binary paste ----

void paste_binary_hf_edit::setup(root_tag data, int_point position, bool raw) {
    title = format_text("Paste %sHeightfield", raw ? "Raw" : "");
    description = format_text("Paste %sheightfield data", raw ? "raw" : "");
    keep_mapping_ = !raw;
    position_ = position;
    data_ = std::move(data);
}

// Reads the dataset afresh from data_, which is left intact for the next call. A raw paste passes
// null in place of the pasted system, so the block's own mapping is not applied.
void paste_binary_hf_edit::perform(doc_state& state) {
    const clipboard_hf_format format;
    const std::unique_ptr<clipboard_hf_dataset> pasted = read_dataset(format, data_);
    state.selection.float_from_tag_tree(data_, position_, *state.coordsys(),
                                        keep_mapping_ ? pasted->coordsys.get() : nullptr);
}

void paste_binary_hf_edit::read_macro_args(script_args& args, doc_state& state) {
    bool raw = false;
    args.get_bool("raw", raw, false);
    root_tag data = clipboard_tag_tree();
    const map_pane* map = map_showing(state);
    setup(std::move(data), map ? heixel_at_centre(*map) : int_point{state.hf.width() / 2, state.hf.breadth() / 2}, raw);
}

void paste_binary(map_pane& map, root_tag data, bool use_mapping) {
    const clipboard_hf_format format;
    read_dataset(format, data);  // a damaged block is refused before the edit is made
    auto edit = std::make_unique<paste_binary_hf_edit>();
    // The dataset made by the check above was destroyed at the end of its statement, so nothing
    // refers to data when it is moved.
    edit->setup(std::move(data), heixel_at_centre(map), !use_mapping);
    map.document().perform_edit(std::move(edit));
}

// ---- Positioned paste ----

positioned_paste_edit::positioned_paste_edit()
    : sel_edit({"Positionally Paste Heightfield", "Positionally paste binary heightfield data", "Positionally pasting"},
               {.shows_progress = true}) {}

// Has to run before perform, which uses the data, origin, size and position found here. Only the
// border of the pasted grid is mapped into the document, which takes far fewer posts than the
// whole: 4000 instead of a million for 1000 x 1000. Returns false if the mapped block misses the
// heightfield, and then centres it on fallback_centre.
bool positioned_paste_edit::place(const doc_state& state, int_point fallback_centre) {
    data_ = clipboard_tag_tree();
    const clipboard_hf_format format;
    const std::unique_ptr<clipboard_hf_dataset> pasted = read_dataset(format, data_);

    // The mapper works on clones, so preparing it leaves the document's own system as it was.
    const std::unique_ptr<heightfield_coordsys> from = pasted->coordsys->clone();
    const std::unique_ptr<heightfield_coordsys> to = state.coordsys()->clone();
    hf_coord_mapper mapper(from.get(), to.get());
    mapper.prepare();

    mapped_block block;
    const int last_x = pasted->width - 1;
    const int last_z = pasted->breadth - 1;
    // First the left and right edges, then the top and bottom. Corners are added twice, which does
    // not alter the bounds.
    for (int z = 0; z <= last_z; ++z) {
        block.add(mapper.map({0.0, double(z)}));
        block.add(mapper.map({double(last_x), double(z)}));
    }
    for (int x = 0; x <= last_x; ++x) {
        block.add(mapper.map({double(x), 0.0}));
        block.add(mapper.map({double(x), double(last_z)}));
    }
    // Checked in doubles, before any of it becomes an int or a size.
    const double left = std::round(block.left);
    const double top = std::round(block.top);
    // Both edges are inclusive: 9.6 to 20.4 rounds to 10 to 20, which is 11 columns.
    const double columns = std::round(block.right) - left + 1;
    const double rows = std::round(block.bottom) - top + 1;
    const double limit = largest_clipboard_side;
    // Written as a negated whole, so that a NaN, for which each comparison is false, is refused
    // too. Half the int range for left and top leaves room to add a side of up to 32767.
    if (!(columns >= 1 && columns <= limit && rows >= 1 && rows <= limit && std::abs(left) <= INT32_MAX / 2 &&
          std::abs(top) <= INT32_MAX / 2)) {
        throw text_error(too_large_text);
    }
    origin_ = {static_cast<int>(left), static_cast<int>(top)};
    size_ = {static_cast<int>(columns), static_cast<int>(rows)};

    const int_rect mapped = int_rect::of_size(size_).translated(origin_.x, origin_.y);
    placed_ = mapped.intersects(state.hf.extents());
    // With the centre at (500, 400) and a block of 200 x 100, the fallback position is (400, 350).
    // origin_ keeps the mapped place in either case.
    position_ = placed_ ? origin_ : fallback_centre - int_point{size_.width / 2, size_.height / 2};
    return placed_;
}

void positioned_paste_edit::perform(doc_state& state) {
    const clipboard_hf_format format;
    const std::unique_ptr<clipboard_hf_dataset> pasted = read_dataset(format, data_);
    // Both places are passed, because position_ can differ from origin_ when the block was moved
    // to the centre: origin_ says where the data belongs, position_ where it is put.
    state.selection.float_reprojected(*state.coordsys(), *pasted, position_, origin_, size_, progress);
}

void positioned_paste_edit::read_macro_args(script_args& /*args*/, doc_state& state) {
    const map_pane* map = map_showing(state);
    const int_point centre =
        map ? heixel_holding_centre(*map) : int_point{state.hf.width() / 2, state.hf.breadth() / 2};
    // A block that was moved is reported but still pasted; only an exception from place stops the
    // edit.
    if (!place(state, centre)) message_box(moved_text);
}

void paste_positioned(map_pane& map) {
    auto edit = std::make_unique<positioned_paste_edit>();
    if (!edit->place(map.document(), heixel_holding_centre(map))) message_box(moved_text);
    map.document().perform_edit(std::move(edit));
}

// ---- Text ----

textual_hf_paste_edit::textual_hf_paste_edit(std::string_view text, double scale, float_range limits,
                                             int_point position)
    : sel_edit({"Paste Heightfield from Text", "Paste text heightfield data"}), position_(position) {
    grid_.set_limits(limits);
    // scale is raw elevation per unit of the text, while load_text takes the reciprocal: a scale
    // of 0.2 is passed as 5.
    load_text(grid_, text, 1 / scale, mask_);
}

void textual_hf_paste_edit::perform(doc_state& state) {
    state.selection.float_from_heightfield(grid_, mask_, position_);
}

// The parsed grid and mask live as long as the edit does, so both count towards its memory.
std::size_t textual_hf_paste_edit::memory_used() const {
    return sel_edit::memory_used() + heap_memory_of(grid_) + mask_.memory_used();
}

void paste_text(map_pane& map, std::string_view text, bool use_mapping) {
    // What the user last said a number of the text stands for, kept while the program runs.
    static double text_elevation = 1.0;
    static std::string elevation_text = "1.0 px";

    doc& document = map.document();
    const elevation_coordsys* mapping = document.elevation_mapping();
    elev_measure elevation(elevation_text, mapping);
    // Without a mapping, or with one whose units are not lengths, no dialog is shown and the
    // numbers of the text are taken as raw elevations with a scale of 1.
    use_mapping = use_mapping && mapping && mapping->units().is_length();
    if (use_mapping) {
        ask_text_elevation_mapping(text_elevation, elevation);  // throws dialog_cancelled
        // Reached only if the dialog was not cancelled, so a cancelled one leaves the remembered
        // text unchanged.
        elevation_text = elevation.text;
    }

    double scale = 1.0;
    if (use_mapping) {
        // The entry can parse into several terms, and one angle among them is enough to refuse it.
        for (const measurement::quantity& term : elevation.parse()) {
            if (term.unit->is_angle()) throw general_error("invalid text elevation mapping units");
        }
        // If 100 in the text stands for a span of 20 raw units, the scale is 0.2, and a text value
        // of 50 becomes 10.
        scale = elevation.to_raw_span() / text_elevation;
    }
    auto edit = std::make_unique<textual_hf_paste_edit>(text, scale, document.hf.limits(), heixel_holding_centre(map));
    document.perform_edit(std::move(edit));
}

// ---- Markers ----

paste_markers_edit::paste_markers_edit(std::string_view text) : marker_edit({"Paste Marker", "Paste marker(s)"}) {
    pasted_.from_text(text);
}

void paste_markers_edit::read_macro_args(script_args& /*args*/, doc_state& /*state*/) {
    pasted_.from_text(clipboard_marker_text());
}

// Another program may offer anything under the markers' format; what gives no marker would only deselect them all.
void paste_markers_edit::refuse_if_empty() const {
    if (pasted_.count() == 0) throw text_error(no_markers_text);
}

// Deselects the old markers first, so that just the pasted ones end up selected. Each is copied
// into a new marker that the document owns, since pasted_ must remain for a repeated call.
void paste_markers_edit::perform(doc_state& state) {
    title = format_text("Paste Marker%s", pasted_.count() < 2 ? "" : "s");
    state.markers.select_all(false);
    for (const auto& each : pasted_) {
        std::unique_ptr<marker> copy = state.markers.new_marker();
        copy->assign(*each);
        copy->set_selected(true);
        state.markers.append(std::move(copy));
    }
}

void paste_markers(map_pane& map, std::string text) {
    auto edit = std::make_unique<paste_markers_edit>(text);
    text.clear();
    // Comes before perform_edit, so a refused paste leaves the document's markers and their
    // selection alone.
    edit->refuse_if_empty();
    map.document().perform_edit(std::move(edit));
}

void add_paste_macro_keywords() {
    // These edits are made empty; read_macro_args has to fill them before perform has anything to
    // paste.
    add_macro_keywords({
        {"paste_hf", maker_of<paste_binary_hf_edit>()},
        {"paste_markers", maker_of<paste_markers_edit>(std::string_view())},
        {"paste_positionally", maker_of<positioned_paste_edit>()},
    });
}

}  // namespace mesaform
