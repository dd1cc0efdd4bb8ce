// The fixed catalogue of units of measure. Everybody refers to its rows; nobody makes a unit of their own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorin {
class archiver;
}

namespace quorin::measurement {

enum class unit_category : std::int32_t { special = 0, length = 1, angle = 2 };

struct unit {
    unit_category category;
    const char* abbreviation;  // the label that is typed after a number
    const char* singular;
    const char* plural;
    std::int32_t epsg_code;  // 0 when it has none
    double factor;           // in metres or radians; 1 for the special units
    std::uint32_t code;      // how files store it: up to four characters, the first in the top byte

    bool is_length() const { return category == unit_category::length; }
    bool is_angle() const { return category == unit_category::angle; }

    friend bool operator==(const unit& a, const unit& b) { return std::string_view(a.abbreviation) == b.abbreviation; }
};

const unit& no_unit();  // of a bare number
const unit& pixel();
const unit& percent();
const unit& meter();
const unit& degree();

std::span<const unit> length_units();  // from the smallest to the largest

// The units that a geographic or projected system may count in.
std::span<const std::string_view> ground_unit_labels();

// The three lookups throw text_error "Unknown unit label". Labels are compared exactly; "deg" and "d" stand for "°".
const unit& find_unit(std::string_view label);
const unit& find_unit_by_code(std::uint32_t label_code);         // the reverse of code_value_of
const unit& find_unit_by_code_value(std::uint32_t stored_code);  // by unit::code

// The label packed like a stored code, with "°" as the byte 0xB0. For some units it differs from unit::code.
std::uint32_t code_value_of(const unit& of);
std::string code_to_text(std::uint32_t code);

// Stores or loads the item "units". A file without it means metres.
void exchange_unit(const archiver& ar, const unit*& value);

double unit_factor(std::string_view label);

// Neither checks that the two units are of one category.
double convert(double value, const unit& from, const unit& to);
double convert_by_label(double value, std::string_view from, std::string_view to);

// For display: when one of the values is large enough, rescales them all to the next larger unit, which is returned.
const unit& promote_unit(const unit& from, std::span<double> values);

}  // namespace quorin::measurement
