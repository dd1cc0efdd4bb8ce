// A quantity exactly as the user typed it: "12.5 m", "5 ft 3 in", "45°30'", "10 px".
//
// The text is all that is kept. It is read again, as a sum of terms, whenever a number is asked for; so every query
// may throw general_error "text does not resolve to a number" or text_error "Unknown unit label".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/archive/archivable.h"
#include "georef/units/unit.h"

namespace quorin::measurement {

struct quantity {
    double value = 0;
    const measurement::unit* unit = &no_unit();

    bool is_in_pixels() const { return unit == &no_unit() || unit == &pixel(); }
    bool is_percentage() const { return unit == &percent(); }
    double in_base_units() const { return value * unit->factor; }  // metres or radians
};

// Such as "12.5 m": at most `decimals` decimals, a blank and the label.
std::string format_quantity(double value, const unit& in, int decimals = 4);

inline constexpr std::string_view compass_letters = "NSEW";

class string : public archivable {
public:
    std::string text;

    string() = default;
    explicit string(std::string typed) : text(std::move(typed)) {}

    // Blanks count for nothing, even inside a number, and a sign belongs to its own term alone. One compass letter at
    // either end is ignored.
    std::vector<quantity> parse() const;

    std::size_t term_count() const { return parse().size(); }

    // These throw text_error "Empty measurement string" when there is no such term.
    quantity term(std::size_t index) const;
    double value_at(std::size_t index) const { return term(index).value; }

    // The one that all terms share. Throws "Empty measurement string" or "Conflicting unit categories".
    unit_category category() const;

    double total() const;  // in metres, radians or plain numbers, whatever the terms are

    // Rounded half away from zero. A spacing of 0 refuses the terms of its category.
    std::int64_t to_pixels(double metres_per_pixel, double degrees_per_pixel, std::uint32_t percent_base) const;

    bool operator<(const string& other) const { return total() < other.total(); }

    // Throws what reading a typed text would, before it is kept anywhere: for a text without a term, with a unit
    // that no table has, or with numbers too large to add up.
    static void check_text(const std::string& typed);

    // A measure has no item name of its own: its owner gives one to archive_text.
    void archive(const archiver&) override {}
    void archive_text(const archiver& ar, std::string_view name) { ar.exchange_string(name, text); }

    virtual std::size_t memory_usage() const;
};

}  // namespace quorin::measurement
