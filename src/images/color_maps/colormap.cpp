/*
 * Keeps the entries of a gradient in ascending order and turns them into two tables of equal
 * length, one of float colours and one of bytes. Changes to the entries or their units mark the
 * tables dirty, and the next request for a table rebuilds them. A request reaches build_tables
 * through get_color_table or make_usable, and color_in works out each slot by blending the two
 * entries around it. The blending flag lives outside the map, so its value is compared at each
 * request instead of being tracked.
 */
#include "images/color_maps/colormap.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/text/text_utilities.h"
#include "images/bitmaps/pixel_levels.h"

namespace quorin {
namespace {

constexpr float color_tolerance = 0.003921569f;

// Counts characters of UTF-8, not bytes, so a cut does not split one. With a count of 2, "äbc"
// gives "äb": the second byte of "ä" is passed over without counting.
std::string first_characters(std::string_view text, std::size_t count) {
    const auto end = std::ranges::find_if(text, [&count](char c) { return !is_continuation_byte(c) && count-- == 0; });
    return {text.begin(), end};
}

// Positions must match exactly; just the colours have leeway. It is measured as a distance over
// all three channels, so one step of 1/255 in both red and green, about 0.0055, is already too
// far.
bool is_near(const colormap_entry& a, const colormap_entry& b) {
    const _RGBcolor gap = a.color.rgb() - b.color.rgb();
    return a.position == b.position && std::hypot(gap.r, gap.g, gap.b) <= color_tolerance;
}

}  // namespace

property_value colormap_entry::get_property(std::string_view name) const {
    if (name == "pos") return position;
    return generic_object::get_property(name);
}

generic_object* colormap_entry::find_child(std::string_view name) {
    return name == "color" ? &color : generic_object::find_child(name);
}

colormap& colormap::operator=(const colormap& other) {
    name_ = other.name_;
    description_ = other.description_;
    entries_ = other.entries_;
    // The setter also marks the tables dirty, so that those built from the former entries are not
    // handed out for the new ones.
    set_real_units(other.real_units_);
    return *this;
}

bool colormap::operator==(const colormap& other) const {
    return real_units_ == other.real_units_ && entries_ == other.entries_;
}

bool colormap::nearly_equals(const colormap& other) const {
    return real_units_ == other.real_units_ && std::ranges::equal(entries_, other.entries_, is_near);
}

void colormap::set_name(std::string_view name) {
    name_ = first_characters(name, max_name_length);
}

void colormap::set_description(std::string_view description) {
    description_ = first_characters(description, max_description_length);
}

void colormap::set_real_units(bool real) {
    real_units_ = real;
    dirty_ = true;
}

void colormap::add_entry(const _RGBcolor& color, double position) {
    // Written as a negated test so that NaN, which fails both comparisons, is turned away too. All
    // checks come before the entry is added, so a refused one leaves the map unchanged.
    if (!real_units_ && !(position >= 0 && position <= 1))
        throw text_error("Color map entry position out of 0 ... 1 range.");
    if (!real_units_ && entries_.empty() && position != 0)
        throw text_error("First color map entry must have a position of zero.");
    if (!entries_.empty() && !(position > entries_.back().position))
        throw text_error("Entry positions must be unique and defined in ascending order.");
    entries_.emplace_back(position, color);
    dirty_ = true;
}

void colormap::set_two_color_ramp(_RGBcolor low, _RGBcolor high) {
    entries_ = {{0, low}, {1, high}};
    name_.clear();
    description_.clear();
    set_real_units(false);
}

std::span<const _RGBcolor> colormap::get_color_table(int slot_count) {
    // The map's own ends are within its reach, so make_usable does not fall back to the grey ramp
    // here. An empty map has no ends and takes the other way.
    if (real_units_ && !entries_.empty())
        make_usable(entries_.front().position, entries_.back().position, slot_count);
    else if (!tables_are_current(slot_count))
        build_tables({0, 1}, slot_count);
    return float_table_;
}

bool colormap::make_usable(double low, double high, int slot_count) {
    const position_span span{low, high};
    if (tables_are_current(slot_count) && table_span_ == span) return false;
    if (!entries_.empty() && low >= entries_.front().position && high <= entries_.back().position) {
        build_tables(span, slot_count);
        // Has to follow build_tables, which resets the span.
        table_span_ = span;
    } else {
        // The ramp has no real units, so the call below builds it over 0 to 1 and does not come
        // back here.
        set_two_color_ramp(grey_color(0.25f), grey_color(1));
        get_color_table(slot_count);
    }
    return true;
}

bool colormap::tables_are_current(int wanted_slots) const {
    return !dirty_ && slot_count() == wanted_slots && table_blends_hsv_ == blends_using_hsv();
}

void colormap::build_tables(position_span span, int slot_count) {
    // A single slot would divide by zero below, where the last slot must land on a fraction of 1.
    if (slot_count < 2) throw invalid_argument();
    // Stays set until both tables are complete, so that an exception on the way does not leave
    // half-built tables that pass for current.
    dirty_ = true;
    float_table_.resize(slot_count);
    byte_table_.resize(slot_count);
    for (int slot = 0; slot < slot_count; ++slot) {
        float_table_[slot] = color_in(span, static_cast<double>(slot) / (slot_count - 1));
        const packed_color color = clamped_color(float_table_[slot]);
        byte_table_[slot] = {color.blue, color.green, color.red};
    }
    table_span_.reset();
    table_blends_hsv_ = blends_using_hsv();
    dirty_ = false;
}

_RGBcolor colormap::color_in(position_span span, double fraction) const {
    if (entries_.empty()) return {};
    const double length = span.high == span.low ? 1 : span.high - span.low;
    const auto scaled = [&](const colormap_entry& entry) { return (entry.position - span.low) / length; };
    // The search starts at the second entry, so upper[-1] exists. When the span runs downwards,
    // scaled positions fall from entry to entry and the comparison turns round.
    const auto upper = std::partition_point(entries_.begin() + 1, entries_.end(), [&](const colormap_entry& entry) {
        return length > 0 ? scaled(entry) < fraction : scaled(entry) > fraction;
    });
    // Reached beyond the last entry, and by a map with a single one.
    if (upper == entries_.end()) return entries_.back().color;

    const colormap_entry& lower = upper[-1];
    // With entries at 0 and 1000 and a span from 200 to 600, the fraction 0.25 means 300. The
    // entries scale to -0.5 and 2, so the share is 0.75 / 2.5 = 0.3. Strictly ascending positions
    // keep the divisor from being zero.
    const auto share = static_cast<float>((fraction - scaled(lower)) / (scaled(*upper) - scaled(lower)));
    _RGBcolor color = lower.color;
    if (blends_using_hsv())
        color.lerp_hsv(upper->color, share);
    else
        color.lerp(upper->color, share);
    return color;
}

property_value colormap::get_property(std::string_view name) const {
    if (name == "count") return static_cast<int>(entries_.size());
    return generic_object::get_property(name);
}

generic_object* colormap::find_child(std::string_view name) {
    std::size_t index = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, index);
    // The whole name must be a number: "1x" stops early and an empty name does not parse. The
    // pointer returned goes into entries_, so it lasts until the entries are replaced or the
    // vector grows.
    if (error != std::errc() || stop != end || index >= entries_.size()) throw unfindable_object();
    return &entries_[index];
}

}  // namespace quorin
