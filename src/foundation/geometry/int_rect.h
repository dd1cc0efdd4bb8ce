// Whole-number points, sizes and rectangles: posts of a heightfield, cells of a mask, pixels of an image.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quorin {

struct int_point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(int_point, int_point) = default;
    friend constexpr int_point operator+(int_point a, int_point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr int_point operator-(int_point a, int_point b) { return {a.x - b.x, a.y - b.y}; }
};

struct int_size {
    int width = 0;
    int height = 0;

    constexpr std::size_t cell_count() const {
        return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
    }

    friend constexpr bool operator==(int_size, int_size) = default;
};

// All four edges belong to the rectangle, so {0, 0, 0, 0} is one cell. It has no cells when an edge is inverted.
struct int_rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr int_rect none() { return {0, 0, -1, -1}; }
    static constexpr int_rect of_size(int width, int height) { return {0, 0, width - 1, height - 1}; }
    static constexpr int_rect of_size(int_size size) { return of_size(size.width, size.height); }

    // The smallest rectangle that holds both points.
    static constexpr int_rect between(int_point a, int_point b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    constexpr int width() const { return right - left + 1; }
    constexpr int height() const { return bottom - top + 1; }
    constexpr int_size size() const { return {width(), height()}; }
    constexpr int_point top_left() const { return {left, top}; }
    constexpr int_point bottom_right() const { return {right, bottom}; }
    constexpr std::size_t cell_count() const { return size().cell_count(); }

    constexpr bool has_cells() const { return left <= right && top <= bottom; }

    // Stricter than has_cells: false for a single row or column too.
    constexpr bool is_non_empty() const { return left < right && top < bottom; }

    constexpr bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    constexpr bool contains(int_point point) const { return contains(point.x, point.y); }
    constexpr bool contains(const int_rect& other) const {
        return contains(other.top_left()) && contains(other.bottom_right());
    }

    // The cells in both; possibly none.
    [[nodiscard]] constexpr int_rect intersected(const int_rect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    constexpr bool intersects(const int_rect& other) const { return intersected(other).has_cells(); }

    // The bounds of the cells in either.
    [[nodiscard]] constexpr int_rect united(const int_rect& other) const {
        if (!has_cells()) return other;
        if (!other.has_cells()) return *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    [[nodiscard]] constexpr int_rect inflated(int dx, int dy) const {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr int_rect inflated(int margin) const { return inflated(margin, margin); }
    [[nodiscard]] constexpr int_rect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }

    constexpr void normalize() {
        if (right < left) std::swap(left, right);
        if (bottom < top) std::swap(top, bottom);
    }

    // The cell of the rectangle that is nearest to the point.
    [[nodiscard]] constexpr int_point clamp_point(int_point point) const {
        return {std::min(std::max(point.x, left), right), std::min(std::max(point.y, top), bottom)};
    }

    friend constexpr bool operator==(const int_rect&, const int_rect&) = default;
};

}  // namespace quorin
