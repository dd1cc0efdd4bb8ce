// A grid with two vectors in every cell, such as the points of a surface and their normals. Indices are not checked.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"

namespace quorin {

class FVectorField {
public:
    int_size size() const { return size_; }

    // Throws code_error when memory runs out, and keeps its size then.
    void resize(int columns, int rows);

    const FVector& get(int column, int row) const { return cells_[index(column, row)].first; }
    void set(int column, int row, const FVector& vector) { cells_[index(column, row)].first = vector; }
    void set_second(int column, int row, const FVector& vector) { cells_[index(column, row)].second = vector; }

    // Moves the first vector along the second.
    void accumulate(int column, int row, float factor) {
        cell& pair = cells_[index(column, row)];
        pair.first += pair.second * factor;
    }

private:
    struct cell {
        FVector first;
        FVector second;
    };

    std::size_t index(int column, int row) const { return static_cast<std::size_t>(row) * size_.width + column; }

    std::vector<cell> cells_;
    int_size size_;
};

}  // namespace quorin
