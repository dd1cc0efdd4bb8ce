// Floating pieces that are made of text, of the clipboard's contents, or of the selection resized or turned.
#include <algorithm>
#include <cmath>

#include "document/selection/hf_selection.h"
#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "foundation/staged_progress_reporter.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "heightfield/grid/paste.h"
#include "heightfield/io/heixels.h"
#include "heightfield/merge_function.h"
#include "heightfield/operations/rotate.h"
#include "heightfield/operations/values.h"

using namespace quorin;

namespace mesaform {
namespace {

constexpr int longest_pasted_side = 32767;

bool spacings_compare(const heightfield_coordsys& a, const heightfield_coordsys& b) {
    // Degrees cannot be set against lengths, so both systems must be geographic or neither.
    return a.has_ground_coordinates() && b.has_ground_coordinates() && is_geographic(a) == is_geographic(b);
}

// How many of the document's posts cover the same ground as `count` pasted ones.
int posts_covering(int count, ground_axis along, const heightfield_coordsys& pasted,
                   const heightfield_coordsys& document) {
    const double spacing =
        std::abs(pasted.spacing(along)) * pasted.linear_unit().factor / document.linear_unit().factor;
    // It is the gaps between posts that are converted: 11 pasted posts 30 apart span 300, which is
    // 30 gaps of 10, and 31.5 is cut to 31 posts. The 1.5 is one for the last post and a half for
    // rounding.
    const double posts = std::trunc(spacing / std::abs(document.spacing(along)) * (count - 1) + 1.5);
    // The negated test refuses a NaN as well, and keeps the cast below within the range of int.
    if (!(posts <= longest_pasted_side)) throw general_error("pasting too large");
    return static_cast<int>(posts);
}

void fit_to_document(heightfield& posts, mask_map16& mask, const heightfield_coordsys& pasted,
                     const heightfield_coordsys& document) {
    const int width = posts_covering(posts.width(), ground_axis::x, pasted, document);
    const int breadth = posts_covering(posts.breadth(), ground_axis::z, pasted, document);
    const bool shrinks = width < posts.width() || breadth < posts.breadth();
    posts.resize(width, breadth, true, shrinks ? scaling_mode::area_average : scaling_mode::filtered);
    if (pasted.elevation() && document.elevation()) {
        const elevation_conversion conversion =
            elevation_coordsys_conversion(*pasted.elevation(), *document.elevation());
        scale_and_offset(posts, whole_grid, conversion.factor, static_cast<float>(conversion.offset));
    }
    mask.resize_resampled(width, breadth);
}

// Takes away the fringe that turning has given a mask of one strength.
void harden(mask_map16& mask, std::uint16_t strength) {
    // With a strength of 40000, an edge value of 25000 becomes 0, and what still has 40000 stays.
    std::ranges::replace_if(
        mask.values(), [strength](std::uint16_t value) { return value < strength; }, 0);
}

}  // namespace

hf_selection::new_piece::new_piece(int_size size) : posts(std::make_unique<heightfield>(size.width, size.height)) {
    posts->remove_limits();
    mask.allocate(size.width, size.height);
}

void hf_selection::adopt(new_piece& piece, int_point offset) {
    // Thrown before anything of this selection is changed. After that, the new mask and posts take
    // their places together, and the old mask goes away with `piece`.
    if (!piece.posts->has_elevations()) throw range_error();
    piece.posts->update_range_quietly();
    swap_samples(piece.mask);
    piece_ = std::move(piece.posts);
    floating_ = true;
    placement_.source = {};
    set_float_offset(offset);
    update_selection_quietly();
}

void hf_selection::adopt_centred(new_piece& piece, int_point centre) {
    // A mask 5 wide around column 50 begins at 48. Its size is read while `piece` still holds the
    // new mask, which adopt then swaps away.
    adopt(piece, centre - int_point{piece.mask.width() / 2, piece.mask.height() / 2});
}

int_point hf_selection::selected_centre() const {
    const int_rect area = bounds();
    return placement_.offset + int_point{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

void hf_selection::float_from_bitmap(const dib& picture, int_point centre, float elevation) {
    if (picture.bits_per_pixel() != 8) throw invalid_argument();
    // The factor is 257, which takes 0 to 0, 128 to 32896 and 255 to 65535, the full range of 16
    // bits.
    constexpr int byte_to_word = 65535 / 255;
    new_piece piece(picture.size());
    quorin::fill(*piece.posts, whole_grid, elevation);
    for (int y = 0; y < picture.height(); ++y) {
        std::ranges::transform(std::span(picture.picture_row(y), picture.width()), piece.mask.row(y).begin(),
                               [](std::uint8_t pixel) { return pixel * byte_to_word; });
    }
    adopt_centred(piece, centre);
}

void hf_selection::float_from_tag_tree(const root_tag& tree, int_point centre,
                                       const heightfield_coordsys& document_system,
                                       const heightfield_coordsys* pasted_system) {
    new_piece piece;
    // The posts are read first, for their size is needed to read the mask. Without a comparable
    // system, the pasted grid is kept post for post.
    read_heixels(*piece.posts, tree);
    piece.mask.read_tags(tree, "body/alpha", piece.posts->width(), piece.posts->breadth());
    if (pasted_system && spacings_compare(*pasted_system, document_system)) {
        fit_to_document(*piece.posts, piece.mask, *pasted_system, document_system);
    }
    adopt_centred(piece, centre);
}

void hf_selection::float_from_heightfield(const heightfield& source, const intensity_map16& source_mask,
                                          int_point centre) {
    if (!source.has_elevations()) throw range_error();
    new_piece piece(source.size());
    quorin::copy_rect_from(*piece.posts, source, source.extents(), {});
    piece.mask.assign(source_mask);
    adopt_centred(piece, centre);
}

void hf_selection::float_resized(int width, int breadth, double low, double high, scaling_mode mode) {
    new_piece piece({width, breadth});
    heightfield& posts = *piece.posts;
    // The source may be this selection's own separate piece, so the new one is built apart, and
    // the old one stays until adopt replaces it.
    paste(posts, linked_heightfield(), linked_area(bounds()), whole_grid, merge_mode::replace, mode);
    posts.update_range_quietly();
    if (const float span = posts.range().span(); span > 0 && span != high - low) {
        rescale_to_range(posts, whole_grid, static_cast<float>(low), static_cast<float>(high));
    }

    piece.mask.resample_from(*this, bounds());
    // When nothing is selected, or too little to survive the resampling, the whole piece counts as
    // selected; otherwise it would float without a single selected post.
    if (!piece.mask.any_nonzero()) piece.mask.fill_value(full_value);
    adopt_centred(piece, selected_centre());
}

void hf_selection::rotate_into_floating(double degrees, int oversampling, progress_reporter* progress) {
    const int_rect area = floating_ ? extents() : bounds();
    // For a float, half the width is rounded just as in adopt_centred, so the two cancel out: 4
    // wide at offset 10 has its centre at 12, and a result 4 wide begins at 10 again.
    const int_point centre = floating_ ? placement_.offset + int_point{width() / 2, height() / 2} : selected_centre();

    staged_chained_progress_reporter stages(2, progress);
    new_piece piece;
    piece.posts = quorin::rotated_copy(linked_heightfield(), linked_area(area), degrees, oversampling, &stages);
    // These posts replace the ones that new_piece's constructor prepared, so their limits have yet
    // to go.
    piece.posts->remove_limits();
    stages.next_stage();
    const std::unique_ptr<mask_map16> turned = rotated_copy(area, degrees, oversampling, &stages);
    if (const std::optional<std::uint16_t> strength = single_value()) harden(*turned, *strength);

    // Hardening comes before this, so that the fringe does not widen the area. Posts and mask are
    // then cut to the same rectangle, which keeps the two halves at one size.
    const int_rect kept = turned->nonzero_bounds().value_or(turned->extents());
    piece.posts->crop(kept);
    piece.mask.allocate(kept.width(), kept.height());
    piece.mask.copy_rect_from(*turned, kept, {});
    adopt_centred(piece, centre);
}

}  // namespace mesaform
