/*
 * Finds which part of the rectangle a point hits, moves that part, and converts between picture
 * and dataset pixels. The handle from hit_subarea_handle goes into dragged_subarea with the
 * rectangle as it was at the press, and image_to_dataset_rect converts the outcome. Nothing is
 * stored here, so the caller keeps the handle and start rectangle during a drag.
 */
#include "formats/dialogs/subarea_geometry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mesaform {
namespace {

constexpr int grip = 7;  // half the side of a handle

using quorin::int_rect;

// The float ratio of the two sizes, applied in double so that the result does not depend on extended precision.
int scaled(int coordinate, int to, int from) {
    const float ratio = static_cast<float>(to) / static_cast<float>(from);
    // The cast drops the fraction: column 50 of a 300 wide picture on a 1000 wide dataset gives
    // 166.67, so 166.
    return static_cast<int>(static_cast<double>(coordinate) * static_cast<double>(ratio));
}

}  // namespace

subarea_handle hit_subarea_handle(const int_rect& rect, quorin::int_point point, quorin::int_size image) {
    const auto [l, t, r, b] = std::array{rect.left, rect.top, rect.right, rect.bottom};
    // The boxes stand in the order of subarea_handle, because the index of the one hit is cast to
    // it.
    const std::array<int_rect, 9> handles{{
        {l - grip, t - grip, l + grip, t + grip},
        {l + grip, t - grip, r - grip, t + grip},
        {r - grip, t - grip, r + grip, t + grip},
        {l - grip, t + grip, l + grip, b - grip},
        {l + grip, t + grip, r - grip, b - grip},
        {r - grip, t + grip, r + grip, b - grip},
        {l - grip, b - grip, l + grip, b + grip},
        {l + grip, b - grip, r - grip, b + grip},
        {r - grip, b - grip, r + grip, b + grip},
    }};
    // The first hit wins where boxes overlap: on a top edge from 100 to 110, x = 105 lies in both
    // corner boxes and counts as top_left.
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (handles[i].contains(point)) return static_cast<subarea_handle>(i);
    }
    return int_rect::of_size(image).contains(point) ? subarea_handle::picture : subarea_handle::outside;
}

int_rect dragged_subarea(subarea_handle handle, const int_rect& start, quorin::int_point moved,
                         quorin::int_size image) {
    int_rect rect = start;
    const int dx = moved.x;
    const int dy = moved.y;
    switch (handle) {
        using enum subarea_handle;
        case top_left: rect.left += dx, rect.top += dy; break;
        case top: rect.top += dy; break;
        case top_right: rect.right += dx, rect.top += dy; break;
        case left: rect.left += dx; break;
        case right: rect.right += dx; break;
        case bottom_left: rect.left += dx, rect.bottom += dy; break;
        case bottom: rect.bottom += dy; break;
        case bottom_right: rect.right += dx, rect.bottom += dy; break;
        case inside: {
            const int width = start.right - start.left;
            const int height = start.bottom - start.top;
            // Moving keeps the size: from 100 to 199 in a 400 wide picture, left stops at 300 and
            // right at 399. The inner max keeps clamp's upper bound from falling below 0, which
            // would be undefined.
            rect.left = std::clamp(start.left + dx, 0, std::max(image.width - width - 1, 0));
            rect.top = std::clamp(start.top + dy, 0, std::max(image.height - height - 1, 0));
            rect.right = rect.left + width;
            rect.bottom = rect.top + height;
            break;
        }
        case picture:
        case outside: break;
    }
    // An edge dragged past its opposite changes places with it: 10 to 60 with left moved by 70
    // becomes 60 to 80.
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    const int_rect whole = int_rect::of_size(image);
    if (rect.intersected(whole).has_cells()) rect = rect.intersected(whole);
    return rect;
}

int_rect image_to_dataset_rect(const int_rect& rect, quorin::int_size image, quorin::int_size dataset) {
    if (image.width <= 0 || image.height <= 0) return int_rect::of_size(dataset);
    int_rect result{scaled(rect.left, dataset.width, image.width), scaled(rect.top, dataset.height, image.height),
                    scaled(rect.right, dataset.width, image.width), scaled(rect.bottom, dataset.height, image.height)};
    // Truncation alone would miss the dataset's end: column 299 of 300 scales to 996 of 1000, not
    // 999.
    if (rect.right >= image.width - 1) result.right = dataset.width - 1;
    if (rect.bottom >= image.height - 1) result.bottom = dataset.height - 1;
    return result.intersected(int_rect::of_size(dataset));
}

int_rect dataset_to_image_rect(const int_rect& rect, quorin::int_size image, quorin::int_size dataset) {
    if (dataset.width <= 0 || dataset.height <= 0) return {};
    // A round trip is not exact: column 500 of 1000 becomes 150 of 300, which converts back to
    // 499.
    return {scaled(rect.left, image.width, dataset.width), scaled(rect.top, image.height, dataset.height),
            scaled(rect.right, image.width, dataset.width), scaled(rect.bottom, image.height, dataset.height)};
}

quorin::int_size downsampled_size(const int_rect& rect, float factor) {
    const auto shrink = [factor](int length) {
        // Adding 0.5 before the cast rounds to nearest: 101 at 0.5 gives 51.
        return static_cast<int>(static_cast<double>(length) * static_cast<double>(factor) + 0.5);
    };
    return {shrink(rect.width()), shrink(rect.height())};
}

}  // namespace mesaform
