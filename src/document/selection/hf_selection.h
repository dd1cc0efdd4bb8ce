// The document's selection: a mask over its heightfield, which can also float above it with elevations of its own.
//
// It is in one of three states:
// - not floating: the mask has the heightfield's size;
// - floating in place: the mask is cropped to the lifted area, whose elevations still lie in the heightfield, from
//   source_position() on;
// - floating with a separate piece, which has exactly the mask's size and clamps nothing.
// While it floats, the mask's corner is shown at float_offset(), which may lie off the heightfield.
//
// What makes, changes or ends a float brings has_selection and the bounds up to date, but tells no listener unless it
// says so.
#pragma once

#include <cstddef>
#include <memory>

#include "foundation/archive/archivable.h"
#include "foundation/geometry/int_rect.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"
#include "heightfield/merge_function.h"

namespace quorin {
class heightfield_coordsys;
}

namespace mesaform {

class paste_source;
struct auto_select_params;
struct auto_select_request;
struct hf_sel_floatoptions;

struct selected_extent {
    float lowest = 0;
    float highest = 0;
    std::size_t count = 0;    // of selected posts
    quorin::int_rect bounds;  // in the mask
};

struct float_placement {
    quorin::int_point source;  // where a float in place was lifted from; otherwise 0, 0
    quorin::int_point offset;

    friend bool operator==(const float_placement&, const float_placement&) = default;
};

class hf_selection : public quorin::hf_selmask, public quorin::archivable {
public:
    // The heightfield must outlive the selection. The mask has no size until reset_to_heightfield.
    explicit hf_selection(quorin::heightfield& ground) : ground_(ground) {}
    hf_selection(const hf_selection&) = delete;

    // Copies the other's separate piece too. This selection stays with its own heightfield and listeners.
    hf_selection& operator=(const hf_selection& other) {
        assign(other);
        return *this;
    }

    // The same, with the copies of another size under `progress`. When that is cancelled, or memory runs out, this
    // selection stays as it was.
    void assign(const hf_selection& other, quorin::progress_reporter* progress = nullptr);

    // All but the elevations of the pieces.
    bool equals(const hf_selection& other) const;

    std::size_t memory_used() const override;

    // Only relative_defloat is stored.
    void archive(const quorin::archiver& ar) override;

    // Merges a piece as if its lowest selected elevation were 0.
    bool relative_defloat = false;

    // ---- Questions ----

    bool is_floating() const { return floating_; }
    bool floats_over_other() const { return piece_ != nullptr; }  // whether it has a separate piece

    const float_placement& placement() const { return placement_; }
    quorin::int_point source_position() const { return placement_.source; }
    quorin::int_point float_offset() const { return placement_.offset; }

    // Only the right and bottom edges count.
    bool float_origin_inside(int width, int breadth) const {
        return placement_.offset.x < width && placement_.offset.y < breadth;
    }

    // The separate piece, or else the document's heightfield; and the posts of it that lie under a part of the mask.
    quorin::heightfield& linked_heightfield() { return piece_ ? *piece_ : ground_; }
    const quorin::heightfield& linked_heightfield() const { return piece_ ? *piece_ : ground_; }
    quorin::int_rect linked_area(const quorin::int_rect& mask_area) const {
        return mask_area.translated(placement_.source.x, placement_.source.y);
    }

    // For a post of the document's heightfield, wherever the mask floats.
    bool is_selected_at(int column, int row) const;
    bool is_selected_at(quorin::int_point post) const { return is_selected_at(post.x, post.y); }

    // When nothing is selected, it is that of the whole linked heightfield.
    selected_extent selection_extent() const;

    // ---- Selecting ----

    // Both discard whatever floats. The second is for a heightfield that has been made, loaded or resized.
    void clear();
    void reset_to_heightfield();

    // Discards whatever floats here and takes the other's mask, as it is selected, if it has this heightfield's size
    // and does not float: a state built elsewhere hands over its selection without a copy. Otherwise, as
    // reset_to_heightfield.
    void take_mask(hf_selection& other);

    // Combines the region around a seed with the mask, by mode(). These two leave update_selection to the caller.
    void auto_select(const auto_select_request& request);

    // Spreads from each post of the outline over the ground that is near to that post's own elevation.
    void grow(const auto_select_params& params, quorin::progress_reporter* progress = nullptr);

    // ---- Lifting, moving and dropping ----

    // Both throw general_error when the selection floats already. The second flattens the ground that is left behind
    // as the options say, and then has a separate piece; when that fails, the selection is lost.
    void float_in_place();
    void float_selection(const hf_sel_floatoptions& options, float secondary_elev, float sea_level);

    // Gives a float in place a separate piece.
    void detach_floating_piece();

    void set_float_offset(quorin::int_point offset);
    void move_float_offset(quorin::int_point distance);

    // Merges the piece into the heightfield, within its limits, and leaves the mask where it landed. Unless quiet, the
    // heightfield's range is updated and the listeners of both are told. Throws general_error when nothing floats.
    void defloat_into(quorin::merge_mode method, bool quiet = false);

    // Discards the piece. The mask is cleared, or else stays where it floated.
    void end_floating(bool reset);

    // For undo: floats again with a copy of `piece`, or in place if that is null. The mask takes `mask_size`, which
    // must be the piece's, and is all 0 for the caller to fill.
    void restore_floating(const float_placement& placement, quorin::int_size mask_size,
                          const quorin::heightfield* piece);

    // ---- New pieces ----
    //
    // Each replaces the selection by a separate piece, or throws and leaves it as it was.

    // A flat piece, selected as strongly as the 8-bit picture is bright.
    void float_from_bitmap(const quorin::dib& picture, quorin::int_point centre, float elevation);

    // The clipboard's tag tree. Given the system of the pasted data, the piece takes the document's spacing and
    // elevation units if the two systems are comparable.
    void float_from_tag_tree(const quorin::root_tag& tree, quorin::int_point centre,
                             const quorin::heightfield_coordsys& document_system,
                             const quorin::heightfield_coordsys* pasted_system = nullptr);

    void float_from_heightfield(const quorin::heightfield& source, const quorin::intensity_map16& source_mask,
                                quorin::int_point centre);

    // Samples the source at the document's posts from `origin` on, and shows the piece at `position`. A source that
    // has the piece's size already is only copied.
    void float_reprojected(const quorin::heightfield_coordsys& document_system, const paste_source& source,
                           quorin::int_point position, quorin::int_point origin, quorin::int_size piece_size,
                           quorin::progress_reporter* progress = nullptr);

    // These two are made of what is selected, floating or not, and keep its centre.
    void float_resized(int width, int breadth, double low, double high, quorin::scaling_mode mode);
    void rotate_into_floating(double degrees, int oversampling, quorin::progress_reporter* progress = nullptr);

private:
    // A piece in the making. Its two halves have one size.
    struct new_piece {
        explicit new_piece(quorin::int_size size = {});

        std::unique_ptr<quorin::heightfield> posts;
        quorin::mask_map16 mask;
    };

    void adopt(new_piece& piece, quorin::int_point offset);
    void adopt_centred(new_piece& piece, quorin::int_point centre);
    std::unique_ptr<quorin::heightfield> copy_of_posts(const quorin::int_rect& mask_area) const;
    quorin::int_point selected_centre() const;
    void require_not_floating() const;
    void merge_piece(quorin::merge_mode method);

    quorin::heightfield& ground_;
    std::unique_ptr<quorin::heightfield> piece_;
    bool floating_ = false;
    float_placement placement_;
};

}  // namespace mesaform
