/*
 * Keeps the mask, the separate piece and the placement of a selection in step while it is copied,
 * handed over, cleared or brought down. A float that is cleared, reset or merged ends in
 * end_floating, whereas take_mask drops it by itself when it accepts the other's mask. The
 * questions get from the ground to the mask by the offset, and from the mask to the linked
 * heightfield by the source position.
 */
#include "document/selection/hf_selection.h"

#include "foundation/logging/command_log.h"

using namespace quorin;

namespace mesaform {

void hf_selection::assign(const hf_selection& other, progress_reporter* progress) {
    if (&other == this) return;
    std::unique_ptr<heightfield> piece;
    if (other.piece_) {
        piece = std::make_unique<heightfield>();
        piece->assign(*other.piece_, progress);
    }
    // The last step that can fail; the piece has been copied before it, and the assignments after
    // it cannot throw.
    assign_mask(other, progress);
    piece_ = std::move(piece);
    floating_ = other.floating_;
    placement_ = other.placement_;
    relative_defloat = other.relative_defloat;
}

bool hf_selection::equals(const hf_selection& other) const {
    return floating_ == other.floating_ && placement_ == other.placement_ &&
           relative_defloat == other.relative_defloat && mask_map16::equals(other);
}

std::size_t hf_selection::memory_used() const {
    return data().size() + sizeof *this;
}

void hf_selection::archive(const archiver& ar) {
    ar.exchange_bool("reldf", relative_defloat);
}

bool hf_selection::is_selected_at(int column, int row) const {
    return has_selection() && is_selected(column - placement_.offset.x, row - placement_.offset.y);
}

selected_extent hf_selection::selection_extent() const {
    const heightfield& posts = linked_heightfield();
    if (!has_selection()) return {posts.current_min(), posts.current_max(), bounds().cell_count(), bounds()};

    const int_rect area = readable_part(bounds());
    // Starts inside out, so that the first selected post sets both ends. Any weight above 0
    // counts, however weak.
    float_range range{1e20f, -1e20f};
    std::size_t count = 0;
    for (int y = area.top; area.has_cells() && y <= area.bottom; ++y) {
        const std::span<const std::uint16_t> weights = row(y, area);
        const std::span<const float> elevations = posts.row(y + placement_.source.y, linked_area(area));
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (weights[i] == 0) continue;
            range.include(elevations[i]);
            ++count;
        }
    }
    return {range.min, range.max, count, bounds()};
}

void hf_selection::clear() {
    // end_floating calls back here once floating_ is false, and that second call empties the mask.
    if (floating_) return end_floating(true);
    fill_value(0);
    command_log().write_message("Selection cleared.\n");
}

void hf_selection::reset_to_heightfield() {
    end_floating(true);
}

void hf_selection::take_mask(hf_selection& other) {
    if (other.floating_ || !other.is_valid() || other.size() != ground_.size()) return reset_to_heightfield();
    floating_ = false;
    piece_.reset();
    placement_ = {};
    // The swap leaves `other` with the former mask of this selection.
    swap_mask(other);
}

void hf_selection::end_floating(bool reset) {
    // The mask goes first: should memory run out, it still fits the piece.
    if (reset) {
        allocate(ground_.width(), ground_.breadth());
    } else {
        // The mask's post 0, 0 moves to the offset within a mask of the heightfield's size, so
        // placement_ may be reset only afterwards.
        resize_with_offset(ground_.width(), ground_.breadth(), placement_.offset.x, placement_.offset.y);
    }
    floating_ = false;
    piece_.reset();
    placement_ = {};
    reset ? clear() : update_selection_quietly();
}

}  // namespace mesaform
