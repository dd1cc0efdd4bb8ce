// The posts of the default, flat shape as the scanline renderer needs them for every post of a distant view: their
// scene points and vertex normals, worked out without the shape's calls but to the same bits as map_scene_point and
// get_vertex_normal give.
#pragma once

#include <span>

#include "foundation/geometry/vector.h"
#include "heightfield/surface/normal_lattice.h"

namespace quorin {
class heightfield;
class hf_uv_map;
}  // namespace quorin

namespace mesaform {

class flat_posts {
public:
    // The shape must be of the flat kind and have the heightfield's size.
    flat_posts(const quorin::heightfield& hf, const quorin::hf_uv_map& shape);

    quorin::FVector scene_point(int column, float elevation, int row) const {
        return {static_cast<float>(column + offset_.x), static_cast<float>(static_cast<double>(elevation) + offset_.y),
                static_cast<float>(row + offset_.z)};
    }

    // By the heightfield's own normal method.
    quorin::FVector vertex_normal(int column, int row) const;
    // Those of columns `first` to `end` - 1 of a row, into `normals` by column.
    void vertex_normals(int row, int first, int end, std::span<quorin::FVector> normals) const;

private:
    const quorin::heightfield& hf_;
    quorin::DVector offset_;
    quorin::normal_method method_;
};

}  // namespace mesaform
