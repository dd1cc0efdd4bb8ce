// The vertices of one patch of a surface, at most a slab, and their way to OpenGL. One mesh serves patch after patch.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/color/color.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "heightfield/grid/slab_ranges.h"
#include "views/scene/geometry/sampling.h"

namespace mesaform {

class patch_mesh {
public:
    static constexpr int max_side = quorin::slab_ranges::slab_side + 1;

    using rgba = std::array<float, 4>;

    struct row {
        quorin::int_rect posts;  // of which every `step`th is a vertex
        int step;
        std::span<quorin::FVector> positions;
        std::span<quorin::FVector> normals;
        std::span<quorin::_RGBcolor> colors;
        std::span<rgba> clear_colors;
    };

    // Which arrays the rows fill besides the positions. OpenGL's current colour and normal stand in for the others.
    struct content {
        bool normals = false;
        bool colors = false;
        bool clear_colors = false;
    };

    patch_mesh();

    // `fill_row` is called from several threads at once.
    void fill(const sample_run& columns, const sample_run& rows, const std::function<void(const row&)>& fill_row);

    const quorin::FVector& position(int column, int row) const { return positions_[row * size_.width + column]; }
    const quorin::_RGBcolor& color(int column, int row) const { return colors_[row * size_.width + column]; }

    // Flipped, the cells are split along the other diagonal, and the triangles wind the other way.
    void draw_triangles(content arrays, bool flipped);

private:
    void index_strips(bool flipped);

    quorin::int_size size_;
    std::vector<quorin::FVector> positions_;
    std::vector<quorin::FVector> normals_;
    std::vector<quorin::_RGBcolor> colors_;
    std::vector<rgba> clear_colors_;

    std::vector<std::uint16_t> indices_;
    quorin::int_size indexed_size_;
    bool indexed_flipped_ = false;
};

}  // namespace mesaform
