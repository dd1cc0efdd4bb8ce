// What the raytracer's rays met, one cell for each pixel of the scene pane, so that Colorize can shade the picture
// anew without tracing it again. The pane drops it when the heightfield, the camera, its size or the water changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/vector.h"
#include "foundation/memory/tracked_array.h"

namespace mesaform {

struct hitmap_cell {
    float distance = 0;  // from the camera
    quorin::FVector position;
    std::int16_t normal[3] = {};  // times 32767, truncated
    std::uint8_t kind = 0;        // of the object hit; 0 for the background
};

class raytracer_hitmap {
public:
    bool water = false;  // whether the pane showed water when the raytrace began

    int width() const { return width_; }
    int height() const { return height_; }

    // Keeps the cells when the size stays; otherwise their contents are undefined until stored.
    void resize(int width, int height);

    // Both are called for every pixel of a rendering, and so are defined here.
    void store(int x, int y, float distance, const quorin::FVector& position, const quorin::FVector& normal,
               std::uint8_t kind) {
        if (!contains(x, y)) return;
        hitmap_cell& cell = cells_[index(x, y)];
        cell.distance = distance;
        cell.position = position;
        cell.normal[0] = packed(normal.x);
        cell.normal[1] = packed(normal.y);
        cell.normal[2] = packed(normal.z);
        cell.kind = kind;
    }
    // False for the background, and outside the map, where nothing is read.
    bool fetch(int x, int y, float& distance, quorin::FVector& position, quorin::FVector& normal,
               std::uint8_t& kind) const {
        if (!contains(x, y)) return false;
        const hitmap_cell& cell = cells_[index(x, y)];
        constexpr float unpacking = 1.0f / 32767;
        distance = cell.distance;
        position = cell.position;
        normal = {cell.normal[0] * unpacking, cell.normal[1] * unpacking, cell.normal[2] * unpacking};
        kind = cell.kind;
        return kind != 0;
    }
    bool kind_is(int x, int y, std::uint8_t kind) const;

    void validate() { valid_ = true; }
    void invalidate();  // and frees the cells
    bool is_valid() const { return valid_; }
    bool matches(int width, int height) const {
        return valid_ && !cells_.empty() && width == width_ && height == height_;
    }

private:
    static std::int16_t packed(float component) {
        const float scaled = component * 32767;
        return scaled > -32768 && scaled < 32768 ? static_cast<std::int16_t>(scaled) : 0;  // NaN gives 0
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_ && !cells_.empty(); }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    quorin::tracked_array<hitmap_cell> cells_;
    int width_ = 0;
    int height_ = 0;
    bool valid_ = false;
};

}  // namespace mesaform
