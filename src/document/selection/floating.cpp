// Lifting the selected ground, moving it and dropping it again.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/parts/hf_sel_floatoptions.h"
#include "document/selection/hf_selection.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "heightfield/merge_function.h"

using namespace quorin;

namespace mesaform {
namespace {

// Far off any heightfield, yet no rectangle that starts there overflows.
int bounded_offset(std::int64_t offset) {
    constexpr std::int64_t furthest = 1 << 30;
    return static_cast<int>(std::clamp(offset, -furthest, furthest));
}

float hole_elevation(const hf_sel_floatoptions& options, float secondary_elev, float sea_level,
                     const heightfield& ground, const selected_extent& selected) {
    switch (options.method) {
        case float_method::secondary_elev: return secondary_elev;
        case float_method::sea_level: return sea_level;
        case float_method::lowest: return ground.current_min();
        case float_method::highest: return ground.current_max();
        case float_method::selection_lowest: return selected.lowest;
        case float_method::selection_highest: return selected.highest;
        case float_method::specific_elev: return static_cast<float>(options.elev.to_raw());
        default: throw enum_error(static_cast<int>(options.method));
    }
}

void blend_row(std::span<float> posts, std::span<const float> merged, std::span<const std::uint16_t> weights,
               float_range limits) {
    // The weight is the share of the merged value: with 100 before, 130 merged and a third of
    // full_value, the post becomes 110. A full weight takes the merged value as it is, free of
    // rounding. Posts of weight 0 are not even clamped.
    for (std::size_t i = 0; i < posts.size(); ++i) {
        if (weights[i] == 0) continue;
        const double old = posts[i];
        const bool full = weights[i] == mask_map16::full_value;
        posts[i] = limits.clamp(
            full ? merged[i] : static_cast<float>(old + (merged[i] - old) * weights[i] / mask_map16::full_value));
    }
}

}  // namespace

void hf_selection::require_not_floating() const {
    if (floating_) throw general_error("selection must not be floating");
}

std::unique_ptr<heightfield> hf_selection::copy_of_posts(const int_rect& mask_area) const {
    auto copy = std::make_unique<heightfield>(mask_area.width(), mask_area.height());
    copy->remove_limits();
    quorin::copy_rect_from(*copy, linked_heightfield(), linked_area(mask_area), {});
    copy->update_range_quietly();
    return copy;
}

void hf_selection::float_in_place() {
    require_not_floating();
    // Cropping moves the first selected row and column to the mask's corner, so their place has to
    // be read before it. With nothing selected, the corner is that of the whole mask.
    const int_point corner = nonzero_bounds().value_or(extents()).top_left();
    crop_to_selection();
    update_selection_quietly();
    floating_ = true;
    placement_ = {.source = corner, .offset = corner};
}

void hf_selection::float_selection(const hf_sel_floatoptions& options, float secondary_elev, float sea_level) {
    if (options.method == float_method::none) return float_in_place();
    // Checked outside the try block, since the handler would discard the float that is already
    // there.
    require_not_floating();
    try {
        update_selection_quietly();
        const selected_extent selected = selection_extent();
        const float level = hole_elevation(options, secondary_elev, sea_level, ground_, selected);
        // The posts are copied before the fill flattens them. Their area is the bounds to which
        // float_in_place later crops the mask, which gives piece and mask one size.
        std::unique_ptr<heightfield> lifted = copy_of_posts(selected.bounds);

        ground_.set_selection_mask(this);
        quorin::fill(ground_, selected.bounds, level);
        // The ground lets go of the mask before float_in_place crops it to another size.
        ground_.set_selection_mask(nullptr);

        float_in_place();
        piece_ = std::move(lifted);
        placement_.source = {};
        ground_.update_range();
    } catch (...) {
        ground_.set_selection_mask(nullptr);
        end_floating(true);
        throw;
    }
}

void hf_selection::detach_floating_piece() {
    if (!floating_ || piece_) return;
    // copy_of_posts finds the ground under the float through the source position, and only while
    // piece_ is null. The source must therefore not be reset before the copy is made.
    piece_ = copy_of_posts(extents());
    placement_.source = {};
}

void hf_selection::set_float_offset(int_point offset) {
    placement_.offset = {bounded_offset(offset.x), bounded_offset(offset.y)};
}

void hf_selection::move_float_offset(int_point distance) {
    // Added in 64 bits, since the sum could overflow before it is clamped: 2^30 moved by another
    // 2^30 gives 2^31, which becomes 2^30 again.
    placement_.offset = {bounded_offset(std::int64_t{placement_.offset.x} + distance.x),
                         bounded_offset(std::int64_t{placement_.offset.y} + distance.y)};
}

void hf_selection::defloat_into(merge_mode method, bool quiet) {
    if (!floating_) throw general_error("selection must be floating");
    if (!float_origin_inside(ground_.width(), ground_.breadth())) return end_floating(true);

    // The merge needs the offset and the cropped mask, and end_floating does away with both, so it
    // comes second. A float that starts beyond the right or bottom edge has been dropped above
    // without touching the ground.
    merge_piece(method);
    if (!quiet) ground_.update_range();
    end_floating(false);
    if (!quiet) notify(quorin::mask_event::selection_changed, static_cast<mask_map16*>(this));
}

void hf_selection::merge_piece(merge_mode method) {
    const elevation_merge_function& merger = get_elevation_merge_function(method);
    const int_point source = placement_.source;
    const int_point offset = placement_.offset;
    const int_rect landing = extents().translated(offset.x, offset.y).intersected(ground_.extents());
    if (!landing.has_cells()) return;
    // `landing` counts in posts of the ground, `area` names the same posts in the mask: 10 columns
    // that float at -3 land on 0 to 6 and use mask columns 3 to 9.
    const int_rect area = landing.translated(-offset.x, -offset.y);

    update_selection_quietly();
    const float base = relative_defloat ? selection_extent().lowest : 0;
    const auto merge_row = [&](int y) {
        const std::span<const float> lifted = linked_heightfield().row(y + source.y, linked_area(area));
        const std::span<float> posts = ground_.row(y + offset.y, landing);
        // A copy, because the merged result replaces these values, and because a float in place
        // may read and write the same row.
        std::vector<float> values(lifted.size());
        std::ranges::transform(lifted, values.begin(), [base](float elevation) { return elevation - base; });
        merger.merge_row(values, posts);
        blend_row(posts, values, row(y, area), ground_.limits());
    };
    if (piece_) return for_each_row(area, nullptr, merge_row, 4);

    // A float in place may land on its own source, so each row is read before another lands on it.
    for (int done = 0; done < area.height(); ++done) {
        // Moved down from row 10 to row 12, mask row 0 lands on the source of mask row 2. Going
        // from the bottom up reads row 2 first; for a move upwards, it is the other way round.
        merge_row(offset.y < source.y ? area.top + done : area.bottom - done);
    }
}

void hf_selection::restore_floating(const float_placement& placement, int_size mask_size, const heightfield* piece) {
    const int_rect source_area = int_rect::of_size(mask_size).translated(placement.source.x, placement.source.y);
    // This check and the copy of the piece come before the first change, so a failure in them
    // leaves the selection as it was.
    if (!(piece ? *piece : ground_).extents().contains(source_area)) throw range_error();

    std::unique_ptr<heightfield> copy;
    if (piece) {
        copy = std::make_unique<heightfield>();
        copy->assign(*piece);
    }
    allocate(mask_size.width, mask_size.height);
    update_selection_quietly();
    piece_ = std::move(copy);
    floating_ = true;
    placement_ = placement;
}

}  // namespace mesaform
