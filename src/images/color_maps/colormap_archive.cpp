// The stored form of a colour map: a count, an array of colours, an array of positions and the real-units flag.
#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/archive/chunkfile.h"
#include "images/color_maps/colormap.h"

namespace quorin {
namespace {

// Empty when the file has no such item.
template <class Item>
std::vector<Item> load_array(const archiver& ar, std::string_view name, std::size_t count) {
    // The size asked for is part of the test. load_colors relies on this to tell its two formats
    // apart.
    if (!ar.file().seek_whole_item(ar.key(name), count * sizeof(Item))) return {};
    std::vector<Item> items(count);
    ar.file().read_block(items.data(), count * sizeof(Item));
    return items;
}

// Older files have a word for each colour, newer ones three floats.
std::vector<_RGBcolor> load_colors(const archiver& ar, std::size_t count) {
    std::vector<_RGBcolor> colors;
    // Both formats use the same key, and the length decides: three colours take 12 bytes as words
    // but 36 as floats. An empty first result leads to the second attempt.
    for (const std::uint32_t word : load_array<std::uint32_t>(ar, "colors", count))
        colors.push_back(_RGBcolor::from_colorref(packed_color::from_word(word)));
    return colors.empty() ? load_array<_RGBcolor>(ar, "colors", count) : colors;
}

bool are_sound(const std::vector<double>& positions, bool real_units) {
    // Finiteness is tested first because NaN would slip through the comparison of neighbours.
    if (positions.empty() || !std::ranges::all_of(positions, [](double at) { return std::isfinite(at); })) return false;
    // Finds a neighbour that is equal or lower, so 0, 0.5, 0.5, 1 is refused. color_in would
    // divide by zero between two equal positions.
    if (std::ranges::adjacent_find(positions, std::greater_equal()) != positions.end()) return false;
    return real_units || (positions.front() == 0 && positions.back() == 1);
}

}  // namespace

void colormap::archive(const archiver& ar) {
    if (ar.storing())
        store_entries(ar);
    else
        load_entries(ar);
}

void colormap::store_entries(const archiver& ar) const {
    // Plain arrays are needed because the entries are objects with virtual functions, whose bytes
    // cannot be stored as they are.
    std::vector<_RGBcolor> colors;
    std::vector<double> positions;
    for (const colormap_entry& entry : entries_) {
        colors.push_back(entry.color);
        positions.push_back(entry.position);
    }
    ar.file().put_int32(ar.key("len"), static_cast<std::int32_t>(entries_.size()));
    ar.exchange_bytes("colors", colors.data(), colors.size() * sizeof(_RGBcolor));
    ar.exchange_bytes("pos", positions.data(), positions.size() * sizeof(double));
    ar.file().put_bool(ar.key("real"), real_units_);
}

void colormap::load_entries(const archiver& ar) {
    dirty_ = true;
    const std::optional<bool> real = ar.file().get_bool(ar.key("real"));
    const int count = ar.file().get_int32(ar.key("len")).value_or(0);
    // Also stops a negative count before it turns into a huge unsigned size.
    if (count < 2) return;
    const auto positions = load_array<double>(ar, "pos", count);
    if (!are_sound(positions, real.value_or(false))) return;
    const auto colors = load_colors(ar, count);
    if (colors.empty()) return;

    // Nothing is replaced before this point, so each early return above keeps the old entries.
    entries_.clear();
    for (int i = 0; i < count; ++i) entries_.emplace_back(positions[i], colors[i]);
    // Without a stored flag the positions had to run from 0 to 1, and the map keeps the flag it
    // had.
    real_units_ = real.value_or(real_units_);
}

}  // namespace quorin
