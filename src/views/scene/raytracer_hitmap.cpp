#include "views/scene/raytracer_hitmap.h"

namespace mesaform {
namespace {

std::int16_t packed(float component) {
    const float scaled = component * 32767;
    return scaled > -32768 && scaled < 32768 ? static_cast<std::int16_t>(scaled) : 0;  // NaN gives 0
}

}  // namespace

void raytracer_hitmap::resize(int width, int height) {
    if (!cells_.empty() && width == width_ && height == height_) return;
    cells_ = {};
    cells_ = quorin::tracked_array<hitmap_cell>(static_cast<std::size_t>(width) * height, "Raytracer hitmap",
                                                quorin::uninitialised);
    width_ = width;
    height_ = height;
}

void raytracer_hitmap::store(int x, int y, float distance, const quorin::FVector& position,
                             const quorin::FVector& normal, std::uint8_t kind) {
    if (!contains(x, y)) return;
    hitmap_cell& cell = cells_[index(x, y)];
    cell.distance = distance;
    cell.position = position;
    cell.normal[0] = packed(normal.x);
    cell.normal[1] = packed(normal.y);
    cell.normal[2] = packed(normal.z);
    cell.kind = kind;
}

bool raytracer_hitmap::fetch(int x, int y, float& distance, quorin::FVector& position, quorin::FVector& normal,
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

bool raytracer_hitmap::kind_is(int x, int y, std::uint8_t kind) const {
    return contains(x, y) && cells_[index(x, y)].kind == kind;
}

void raytracer_hitmap::invalidate() {
    valid_ = false;
    cells_ = {};
}

}  // namespace mesaform
