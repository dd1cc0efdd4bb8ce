/*
 * Saves and loads the gridline record, keeps its spacings ordered by size, and decides whether
 * they still suit a coordinate system. Storing writes a count and then numbered keys; loading
 * returns to the defaults first and then reads the same keys. The family of units is not a field
 * of its own but comes from the first term of origin_x, so fit_spacings_to keeps giving the same
 * answer until the caller rewrites that text.
 */
#include "georef/gridline_settings.h"

#include <algorithm>
#include <map>
#include <utility>

#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/measures/measurement_string.h"

namespace quorin {

using measurement::unit_category;

namespace {

constexpr std::uint32_t max_loaded_spacings = 99;

// Index 7 gives "spc07".
std::string spacing_key(std::uint32_t index) {
    return format_text("spc%02u", index);
}

unit_category category_for(const heightfield_coordsys& cs) {
    if (!cs.has_ground_coordinates()) return unit_category::special;
    return is_geographic(cs) ? unit_category::angle : unit_category::length;
}

std::vector<std::string> preset_spacings(const heightfield_coordsys& cs) {
    if (is_geographic(cs)) {
        return {"0.1 \"", "0.25 \"", "0.5 \"", "1 \"", "5 \"", "10 \"", "15 \"",
                "30 \"",  "1 '",     "5 '",    "10 '", "15 '", "30 '",  "1 °"};
    }
    // Counts rise and share one unit, so the list is already smallest first and needs no sorting.
    std::vector<std::string> spacings;
    for (const int count : {1, 5, 10, 25, 50, 100}) spacings.push_back(format_quantity(count, cs.linear_unit()));
    return spacings;
}

}  // namespace

void gridline_settings::archive(const archiver& ar) {
    if (ar.storing()) {
        store_spacings(ar);
    } else {
        // Must come before load_spacings, which leaves the list alone when the count is 0; the
        // default spacing then stands.
        reset();
        load_spacings(ar);
    }
    ar.exchange("siglo", sig_low);
    ar.exchange("sighi", sig_high);
    if (ar.loading() && sig_high < sig_low) std::swap(sig_low, sig_high);

    ar.exchange_string("oxs", origin_x);
    ar.exchange_string("ozs", origin_z);
    ar.exchange("mdspc", min_device_spacing);
    ar.exchange_bool("sig", has_significant);
    ar.exchange_bool("sep", thousands_separator);
}

void gridline_settings::store_spacings(const archiver& ar) {
    auto count = static_cast<std::uint32_t>(spacings.size());
    ar.exchange("spccnt", count);
    for (std::uint32_t i = 0; i < count; ++i) ar.exchange_string(spacing_key(i), spacings[i]);
}

void gridline_settings::load_spacings(const archiver& ar) {
    std::uint32_t count = 0;
    ar.exchange("spccnt", count);
    if (count > 0) spacings.clear();
    // Reads indices 0 to 98 at most, whatever the count claims, so the keys keep two digits.
    for (std::uint32_t i = 0; i < std::min(count, max_loaded_spacings); ++i) {
        std::string text;
        ar.exchange_string(spacing_key(i), text);
        if (!is_blank_text(text)) spacings.push_back(trim(text));
    }
    sort_spacings();
}

void gridline_settings::sort_spacings() {
    // A multimap keeps spacings of equal size, such as "1000 m" and "1 km", in their given order.
    // It therefore has as many entries as the list, which the transform overwrites in place.
    std::multimap<double, std::string> by_size;
    for (const std::string& text : spacings) by_size.emplace(measurement::string(text).total(), text);
    std::ranges::transform(by_size, spacings.begin(), [](const auto& entry) { return entry.second; });
}

unit_category gridline_settings::origin_category() const {
    const auto terms = measurement::string(origin_x).parse();
    return terms.empty() ? unit_category::special : terms.front().unit->category;
}

bool gridline_settings::fit_spacings_to(const heightfield_coordsys& cs) {
    if (origin_category() == category_for(cs)) return false;
    spacings = preset_spacings(cs);
    return true;
}

bool gridline_settings::operator==(const gridline_settings& other) const {
    return origin_x == other.origin_x && origin_z == other.origin_z && spacings == other.spacings &&
           min_device_spacing == other.min_device_spacing && thousands_separator == other.thousands_separator &&
           has_significant == other.has_significant &&
           (!has_significant || (sig_low == other.sig_low && sig_high == other.sig_high));
}

}  // namespace quorin
