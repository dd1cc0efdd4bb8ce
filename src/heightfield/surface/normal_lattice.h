// How a heightfield computes its surface normals, and the normals it keeps of a lattice of its posts.
#pragma once

#include <cstdint>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "foundation/memory/tracked_array.h"

namespace quorin {

// The fan of triangles around a post whose normals are averaged. The numbers are stored in render settings; an unknown
// one counts as four_triangles.
enum class normal_method { one_triangle = 0, four_triangles = 1, six_triangles = 2, eight_triangles = 3 };

// The kept normals are those at scale 1 of every step-th post of an area. Whoever changes an elevation calls
// invalidate, which the heightfield's range updates do.
class normal_lattice {
public:
    normal_lattice() { invalidate(); }

    normal_method method() const { return method_; }
    void set_method(normal_method method);  // forgets the kept normals when it is another
    bool interpolates() const { return interpolate_; }
    void set_interpolates(bool interpolate) { interpolate_ = interpolate; }

    // Takes the other's method and interpolation, and forgets the kept normals.
    void take_settings(const normal_lattice& other);

    // Unique among all heightfields, and new whenever kept normals go stale.
    std::uint64_t revision() const { return revision_; }
    void invalidate();

    bool holds(int column, int row) const {
        return area_.contains(column, row) &&
               (step_ == 1 || ((column - area_.left) % step_ == 0 && (row - area_.top) % step_ == 0));
    }
    const FVector& at(int column, int row) const {  // only where it holds
        if (step_ == 1) return normals_[static_cast<std::size_t>(row - area_.top) * columns_ + (column - area_.left)];
        const std::size_t lattice_row = (row - area_.top) / step_;
        return normals_[lattice_row * columns_ + (column - area_.left) / step_];
    }
    // The kept normals at the four corners of a cell, from its top left along the rows, when every post of a whole
    // area is kept and so are all four; otherwise null.
    const FVector* cell_corners(int column, int row) const {
        if (step_ != 1 || column < area_.left || row < area_.top || column >= area_.right || row >= area_.bottom)
            return nullptr;
        return &normals_[static_cast<std::size_t>(row - area_.top) * columns_ + (column - area_.left)];
    }
    std::size_t row_stride() const { return static_cast<std::size_t>(columns_); }

    bool keeps(const int_rect& area, int step) const { return area == area_ && step == step_; }
    std::size_t size() const { return normals_.size(); }

    // Without a new revision: the normals of the posts have not changed.
    void forget();
    void keep(tracked_array<FVector> normals, const int_rect& area, int step, int columns);

private:
    normal_method method_ = normal_method::eight_triangles;
    bool interpolate_ = true;
    std::uint64_t revision_ = 0;

    tracked_array<FVector> normals_;
    int_rect area_ = int_rect::none();
    int step_ = 1;
    int columns_ = 0;
};

}  // namespace quorin
