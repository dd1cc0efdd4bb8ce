/*
 * Keeps one packed 25-byte record for each pixel of a scanline rendering and turns records back
 * into floats. Both store and the fetches find their bytes through record, whose null for a pixel
 * outside the cache becomes an ignored store or a miss. An all-zero record reads as a miss too, so
 * clear is what empties a picture, and resize ends with it. Events from the pane, the heightfield
 * and the water reach on_notify, which drops an outdated picture by shrinking the cache to one
 * pixel.
 */
#include "views/scene/scanline_cache.h"

#include <cmath>
#include <cstring>

#include "document/parts/hf_water.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "images/bitmaps/bitmap.h"
#include "images/io/whole_bitmap_io.h"
#include "views/scene/scene_pane.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr std::size_t point_offset = 4;
constexpr std::size_t normal_offset = 16;
constexpr std::size_t color_offset = 22;
constexpr float normal_scale = 32767;

// Toward zero, with NaN as 0.
std::int16_t pack_component(float value) {
    // NaN is the one value unequal to itself; it would pass through the clamp, and converting it
    // to an integer is undefined.
    if (!(value == value)) return 0;
    // For example 0.5 gives 16383.5, stored as 16383, and -0.5 gives -16383.
    return static_cast<std::int16_t>(std::trunc(std::clamp(value, -1.0f, 1.0f) * normal_scale));
}

std::uint8_t pack_level(float value) {
    if (!(value == value)) return 0;
    // Adding a half rounds to the nearest level: 0.5 gives 127.5 + 0.5, stored as 128.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

void scanline_cache::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    records_ = {};
    // With both sizes zero, record gives null for each pixel, so a throw below leaves nothing that
    // could be indexed.
    width_ = height_ = 0;
    if (width < 0 || height < 0) throw range_error();
    try {
        const std::size_t count = checked_byte_count(
            checked_byte_count(static_cast<std::size_t>(width), static_cast<std::size_t>(height)), record_size);
        records_ = tracked_array<std::uint8_t>(count, "");
    } catch (const memory_full_exception&) {
        throw range_error();
    }
    width_ = width;
    height_ = height;
    clear();
}

// A picture's records run to tens of megabytes, whose pages are first touched here; on all the cores that is soon done.
void scanline_cache::clear() {
    if (records_.empty()) return;
    const std::size_t row_bytes = static_cast<std::size_t>(width_) * record_size;
    // Rows are cleared separately only when they cover the buffer exactly; otherwise one memset
    // over its real size does it.
    if (row_bytes == 0 || height_ <= 0 || records_.size() != row_bytes * static_cast<std::size_t>(height_)) {
        std::memset(records_.data(), 0, records_.size());
        return;
    }
    for_each_row(int_rect{0, 0, width_ - 1, height_ - 1}, nullptr, [&](int row) {
        std::memset(records_.data() + static_cast<std::size_t>(row) * row_bytes, 0, row_bytes);
    });
}

bool scanline_cache::matches(int_size pane) const {
    if (width_ == pane.width && height_ == pane.height) return true;
    // The division drops a remainder, so a pane 400 wide matches a cache 800 or 801 wide.
    return width_ / 2 == pane.width && height_ / 2 == pane.height;
}

std::uint8_t* scanline_cache::record(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    // In a cache 10 wide, pixel (2, 1) is record 12 and starts at byte 300.
    return records_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * record_size;
}

const std::uint8_t* scanline_cache::record(int x, int y) const {
    return const_cast<scanline_cache*>(this)->record(x, y);
}

void scanline_cache::store(int x, int y, const FVector& point, const FVector& normal, const _RGBcolor& color) {
    std::uint8_t* bytes = record(x, y);
    if (!bytes) return;
    const float coordinates[3] = {point.x, point.y, point.z};
    // Records of 25 bytes leave the floats unaligned, so they are copied bytewise instead of
    // through a float pointer.
    std::memcpy(bytes + point_offset, coordinates, sizeof coordinates);
    const std::int16_t packed[3] = {pack_component(normal.x), pack_component(normal.y), pack_component(normal.z)};
    std::memcpy(bytes + normal_offset, packed, sizeof packed);
    bytes[color_offset] = pack_level(color.b);
    bytes[color_offset + 1] = pack_level(color.g);
    bytes[color_offset + 2] = pack_level(color.r);
}

bool scanline_cache::fetch(int x, int y, FVector& point, FVector& normal, _RGBcolor& color) const {
    const std::uint8_t* bytes = record(x, y);
    if (!bytes) return false;
    std::int16_t packed[3];
    std::memcpy(packed, bytes + normal_offset, sizeof packed);
    // This test comes before the outputs are written, so a miss leaves the caller's values as they
    // were.
    if (packed[0] == 0 && packed[1] == 0 && packed[2] == 0) return false;
    normal = {packed[0] / normal_scale, packed[1] / normal_scale, packed[2] / normal_scale};

    float coordinates[3];
    std::memcpy(coordinates, bytes + point_offset, sizeof coordinates);
    point = {coordinates[0], coordinates[1], coordinates[2]};
    color = {bytes[color_offset + 2] / 255.0f, bytes[color_offset + 1] / 255.0f, bytes[color_offset] / 255.0f};
    return true;
}

std::optional<scanline_sample> scanline_cache::fetch(int x, int y) const {
    scanline_sample sample;
    if (!fetch(x, y, sample.point, sample.normal, sample.color)) return std::nullopt;
    return sample;
}

std::unique_ptr<bitmap> scanline_cache::read_image() const {
    if (!texture_ref.is_usable()) return nullptr;
    return read_bitmap(texture_ref);
}

void scanline_cache::on_notify(int code, void*) {
    switch (code) {
        case event_code(heightfield_event::destroyed):
        case event_code(heightfield_event::changed):
        case event_code(heightfield_event::area_changed):
        case event_code(scene_pane_event::resized):
        case event_code(scene_pane_event::camera_moved): return resize(1, 1);
        case event_code(water_event::changed):
            if (built_with_water) resize(1, 1);
            return;
        default: return;
    }
}

}  // namespace mesaform
