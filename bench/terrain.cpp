// The rough terrain that benchmarks work on.
#include "terrain.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "document/doc.h"
#include "foundation/system/strips.h"

namespace bench {
namespace {

// The wavelengths add up to 681, so with three quarters of each as height the terrain stays below
// 510.75.
constexpr int wavelengths[] = {512, 128, 32, 8, 1};

// From 0 to 1.
float noise_at(std::uint32_t x, std::uint32_t z, std::uint32_t seed) {
    // Depends on nothing but its arguments, with unsigned wrap-around, so each run gets the same
    // terrain.
    std::uint32_t hash = x * 0x9E3779B1u ^ z * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    hash = (hash ^ hash >> 12) * 0x297A2D39u;
    // The upper 24 bits fit a float exactly, and the result stays below 1.
    return static_cast<float>(hash >> 8) / (1 << 24);
}

// Adds hills that are `wavelength` posts across and three quarters as high.
void add_hills(std::span<float> posts, int z, int wavelength) {
    const auto part_of_cell = [&](int position) { return static_cast<float>(position % wavelength) / wavelength; };
    const auto height_at = [&](int cell) {
        const float near = noise_at(cell, z / wavelength, wavelength);
        const float far = noise_at(cell, z / wavelength + 1, wavelength);
        return (near + (far - near) * part_of_cell(z)) * 0.75f * wavelength;
    };
    float left = 0;
    float right = height_at(0);
    for (int x = 0; x < std::ssize(posts); ++x) {
        // At x = 0 this moves height_at(0) into `left` and fetches the next cell's height, so the
        // initial 0 is never added. Later cells reuse the old right edge, which keeps the hills
        // continuous. At wavelength 32, post 40 lies a quarter into cell 1.
        if (x % wavelength == 0) left = std::exchange(right, height_at(x / wavelength + 1));
        posts[x] += left + (right - left) * part_of_cell(x);
    }
}

}  // namespace

void make_rough_terrain(quorin::heightfield& grid, int side) {
    grid.allocate(side, side);
    quorin::for_each_row(grid.extents(), nullptr, [&](int z) {
        // The hills are added on top of each other, so the row must start from zero. Rows depend
        // only on their own z and can be filled in any order.
        std::ranges::fill(grid.row(z), 0.0f);
        for (const int wavelength : wavelengths) add_hills(grid.row(z), z, wavelength);
    });
    grid.update_range();
}

void give_rough_terrain(mesaform::doc& document) {
    mesaform::doc_state content;
    make_rough_terrain(content.hf);
    // The whole content is replaced, so the document's own coordsys is carried over first.
    content.set_coordsys(*document.coordsys());
    document.replace_content(content);
}

}  // namespace bench
