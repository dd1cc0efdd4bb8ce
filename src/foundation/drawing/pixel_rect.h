// A rectangle of pixels whose right and bottom edges lie just outside it, unlike those of an int_rect.
#pragma once

#include <algorithm>

#include "foundation/geometry/int_rect.h"

namespace quorin {

// Half-open edges make a size a plain subtraction: left 2 and right 6 hold columns 2 to 5, four in
// all. Nothing keeps the edges in order, so width() and height() can come out negative.
// intersected() and united() therefore test is_empty(), while the other operations compute on the
// edges as they stand.
struct pixel_rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr pixel_rect at(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    // The same pixels, said the other way.
    static constexpr pixel_rect covering(const int_rect& cells) {
        return {cells.left, cells.top, cells.right + 1, cells.bottom + 1};
    }
    // An empty rectangle gives crossed cells: left 4 and right 4 become 4 to 3.
    constexpr int_rect cells() const { return {left, top, right - 1, bottom - 1}; }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr int_size size() const { return {width(), height()}; }
    constexpr int_point top_left() const { return {left, top}; }
    constexpr bool is_empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool contains(int_point point) const { return contains(point.x, point.y); }

    // All zero when the two share no pixel.
    [[nodiscard]] constexpr pixel_rect intersected(const pixel_rect& other) const {
        const pixel_rect both{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                              std::min(bottom, other.bottom)};
        // Disjoint inputs leave crossed edges, such as left 5 and right 3. The default value
        // replaces them, so that empty results compare equal.
        return both.is_empty() ? pixel_rect{} : both;
    }

    // The bounds of the pixels in either.
    [[nodiscard]] constexpr pixel_rect united(const pixel_rect& other) const {
        // An empty operand must not stretch the bounds: a default one would pull a left of 10 down
        // to 0.
        if (other.is_empty()) return is_empty() ? pixel_rect{} : *this;
        if (is_empty()) return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    [[nodiscard]] constexpr pixel_rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    // A negative margin shrinks and may cross the edges: width 4 with margin -3 becomes -2, which
    // is_empty() reports.
    [[nodiscard]] constexpr pixel_rect inflated(int margin) const {
        return {left - margin, top - margin, right + margin, bottom + margin};
    }
    [[nodiscard]] constexpr pixel_rect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }

    friend constexpr bool operator==(const pixel_rect&, const pixel_rect&) = default;
};

}  // namespace quorin
