/*
 * Keeps the units in three constant tables and finds them by label or by stored code. Each search
 * walks the special units, then lengths, then angles, and takes the first match, so the order of
 * rows decides between equal codes. The units handed out are references into these tables, which
 * live as long as the program. Conversions go through the factor to metres or radians and back,
 * and exchange_unit carries a unit to and from an archive as its packed code.
 */
#include "georef/units/unit.h"

#include <algorithm>
#include <array>

#include "foundation/archive/archivable.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/angles.h"
#include "foundation/text/encoding.h"

namespace quorin::measurement {
namespace {

using enum unit_category;

// The first byte lands on top and missing bytes become zeros at the low end: "km" gives
// 0x6B6D0000. Bytes after the fourth are dropped, so longer labels must differ within their first
// four.
constexpr std::uint32_t pack_code(std::string_view bytes) {
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i)
        code = code << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0);
    return code;
}

// Without a code of its own, a row is stored under its label. "rd" is stored as "r", for example,
// and must be looked up by that code when a file is read.
constexpr unit row(unit_category category, const char* label, const char* singular, const char* plural, int epsg_code,
                   double factor, std::string_view code = {}) {
    return {category, label, singular, plural, epsg_code, factor, pack_code(code.empty() ? label : code)};
}

// Documents hold these codes and rely on these factors, so the odd ones (the nautical mile, our short pi) must stay.

constexpr double light_second = 299792458;
// Exactly 365.25 light days, which the promotion from "ld" to "ly" relies on.
constexpr double light_year = 9460730472580800;

// no_unit, pixel and percent pick their rows by position, so the order is fixed. The empty label
// packs to code 0, which therefore loads as the unit of a bare number.
constexpr std::array special_table = {
    row(special, "", "", "", 0, 1),
    row(special, "px", "pixel", "pixels", 0, 1),
    row(special, "%", "percent", "percent", 0, 1),
};

// Sorted by factor, as length_units promises; a new row has to go in at its place. "dam" and "dkm"
// share the code "dAm", so either one comes back from a file as "dam", the earlier row. Both have
// the factor 10, so the length is unchanged.
constexpr std::array length_table = {
    row(length, "ym", "yoctometer", "yoctometers", 0, 1e-24),
    row(length, "zm", "zeptometer", "zeptometers", 0, 1e-21),
    row(length, "am", "attometer", "attometers", 0, 1e-18),
    row(length, "fm", "femtometer", "femtometers", 0, 1e-15),
    row(length, "pm", "picometer", "picometers", 0, 1e-12),
    row(length, "A", "angstrom", "angstroms", 0, 1e-10),
    row(length, "nm", "nanometer", "nanometers", 0, 1e-9),
    row(length, "u", "micron", "microns", 0, 1e-6),
    row(length, "um", "micrometer", "micrometers", 0, 1e-6),
    row(length, "ppt", "printers point", "printers points", 0, 0.0254 / 72.27),
    row(length, "pt", "point", "points", 0, 0.0254 / 72),
    row(length, "mm", "millimeter", "millimeters", 0, 0.001),
    row(length, "p", "pica", "picas", 0, 0.0254 / 6),
    row(length, "cm", "centimeter", "centimeters", 0, 0.01),
    row(length, "in", "inch", "inches", 0, 0.0254),
    row(length, "dft", "decifoot", "decifeet", 0, 0.03048),
    row(length, "dm", "decimeter", "decimeters", 0, 0.1),
    row(length, "li", "link", "links", 0, 0.2011684),
    row(length, "sli", "survey link", "survey links", 9034, 0.201168402336805),
    row(length, "sp", "span", "spans", 0, 0.2286),
    row(length, "ft", "foot", "feet", 9002, 0.3048),
    row(length, "sft", "survey foot", "survey feet", 9003, 0.3048006096012192),
    row(length, "yd", "yard", "yards", 0, 0.9144),
    row(length, "syd", "survey yard", "survey yards", 0, 0.914401828803658),
    row(length, "m", "meter", "meters", 9001, 1),
    row(length, "fath", "fathom", "fathoms", 9014, 1.8288),
    row(length, "rd", "rod", "rods", 0, 5.02921, "r"),
    row(length, "dam", "decameter", "decameters", 0, 10, "dAm"),
    row(length, "dkm", "decameter", "decameters", 0, 10, "dAm"),
    row(length, "ch", "chain", "chains", 0, 20.1168),
    row(length, "sch", "survey chain", "survey chains", 9033, 20.1168402336805),
    row(length, "hm", "hectometer", "hectometers", 0, 100),
    row(length, "f", "furlong", "furlongs", 0, 201.168),
    row(length, "km", "kilometer", "kilometers", 9036, 1000),
    row(length, "mi", "mile", "miles", 9093, 1609.344),
    row(length, "smi", "survey mile", "survey miles", 9035, 1609.34721869444),
    row(length, "nmi", "nautical mile", "nautical miles", 9030, 1853),
    row(length, "Mm", "megameter", "megameters", 0, 1e6),
    row(length, "ls", "light second", "light seconds", 0, light_second),
    row(length, "Gm", "gigameter", "gigameters", 0, 1e9),
    row(length, "lm", "light minute", "light minutes", 0, 60 * light_second),
    row(length, "AU", "AU", "AU", 0, 8.317 * 60 * light_second),
    row(length, "Tm", "terameter", "terameters", 0, 1e12),
    row(length, "lhr", "light hour", "light hours", 0, 3600 * light_second),
    row(length, "ld", "light day", "light days", 0, 86400 * light_second),
    row(length, "Pm", "petameter", "petameters", 0, 1e15),
    row(length, "ly", "light year", "light years", 0, light_year),
    row(length, "pc", "parsec", "parsecs", 0, 3.2616 * light_year),
    row(length, "Em", "exameter", "exameters", 0, 1e18),
    row(length, "kly", "kilolightyear", "kilolightyears", 0, 1000 * light_year),
    row(length, "kpc", "kiloparsec", "kiloparsecs", 0, 3261.6 * light_year),
    row(length, "Zm", "zettameter", "zettameters", 0, 1e21),
    row(length, "Mly", "megalightyear", "megalightyears", 0, 1000000 * light_year),
    row(length, "Mpc", "megaparsec", "megaparsecs", 0, 3261600 * light_year),
    row(length, "Ym", "yottameter", "yottameters", 0, 1e24),
};

// degree() takes the second row by position. The codes are spelled out in letters because the
// labels are signs: a degree is stored as "deg", not as the byte 0xB0 that code_value_of gives.
constexpr std::array angle_table = {
    row(angle, "rad", "radian", "radians", 9101, 1),
    row(angle, "°", "degree", "degrees", 9102, double{pi} / 180, "deg"),
    row(angle, "'", "arcminute", "arcminutes", 9103, double{pi} / 10800, "arcm"),
    row(angle, "\"", "arcsecond", "arcseconds", 9104, double{pi} / 648000, "arcs"),
};

// Each entry has to match a label in length_table exactly, or find_unit will throw for it.
constexpr std::string_view ground_labels[] = {"li",  "sli", "sp", "ft",  "sft", "yd", "syd", "m",  "fath", "rd",
                                              "dam", "dkm", "ch", "sch", "hm",  "f",  "km",  "mi", "smi",  "nmi"};

// The threshold is also the divisor, so it must be the number of `from` units in one `to` unit.
struct promotion {
    std::string_view from;
    double threshold;
    std::string_view to;
};

// At most one rule per `from` label, since promote_unit stops at the first that matches. Each `to`
// must be a label that find_unit knows.
constexpr promotion promotions[] = {
    {"m", 1000, "km"},    {"dm", 10, "m"},    {"cm", 100, "m"},   {"mm", 1000, "m"},
    {"dft", 10, "ft"},    {"ft", 5280, "mi"}, {"yd", 1760, "mi"}, {"pt", 72, "in"},
    {"ld", 365.25, "ly"}, {"\"", 3600, "°"},  {"'", 60, "°"},
};

template <class Predicate>
const unit& first_unit_that(Predicate matches) {
    // The tables differ in length and so in type; spans let one loop search them all.
    const std::span<const unit> tables[] = {special_table, length_table, angle_table};
    for (const auto table : tables) {
        if (const auto found = std::ranges::find_if(table, matches); found != table.end()) return *found;
    }
    throw text_error("Unknown unit label");
}

}  // namespace

const unit& no_unit() {
    return special_table[0];
}

const unit& pixel() {
    return special_table[1];
}

const unit& percent() {
    return special_table[2];
}

// Searched for by label on the first call only; later calls reuse the reference. Unlike a
// position, the label stays right when rows are added to length_table.
const unit& meter() {
    static const unit& found = find_unit("m");
    return found;
}

const unit& degree() {
    return angle_table[1];
}

std::span<const unit> length_units() {
    return length_table;
}

std::span<const std::string_view> ground_unit_labels() {
    return ground_labels;
}

// The two spellings of the degree are handled first because no row has them as its label. An empty
// label is not an error: it finds the unit of a bare number.
const unit& find_unit(std::string_view label) {
    if (label == "deg" || label == "d") return degree();
    return first_unit_that([&](const unit& candidate) { return label == candidate.abbreviation; });
}

// Unpacks the code and compares labels, not unit::code. So "rd" is found here by the packed "rd",
// while the stored code "r" belongs to find_unit_by_code_value.
const unit& find_unit_by_code(std::uint32_t label_code) {
    return find_unit(code_to_text(label_code));
}

const unit& find_unit_by_code_value(std::uint32_t stored_code) {
    return first_unit_that([&](const unit& candidate) { return candidate.code == stored_code; });
}

// The label is encoded to single bytes before packing; in UTF-8 the degree sign would take two.
std::uint32_t code_value_of(const unit& of) {
    return pack_code(encode_text(of.abbreviation));
}

std::string code_to_text(std::uint32_t code) {
    std::string bytes;
    // Takes bytes from the top until the top byte is zero: 0x6B6D0000 yields "k", then "m", then
    // stops. At most four rounds are possible, as each shift brings in a zero byte.
    for (; code >> 24 != 0; code <<= 8) bytes += static_cast<char>(code >> 24);
    return windows1252_to_utf8(bytes);
}

void exchange_unit(const archiver& ar, const unit*& value) {
    // When loading, `value` is not read, so it need not point to a unit yet. The code starts as
    // metres, which is what remains if the file has no such item.
    std::uint32_t code = ar.storing() ? value->code : meter().code;
    ar.exchange("units", code);
    // An unknown code throws before the assignment, so `value` keeps what it had.
    if (ar.loading()) value = &find_unit_by_code_value(code);
}

double unit_factor(std::string_view label) {
    return find_unit(label).factor;
}

// For 3 ft in inches: 3 * 0.3048 / 0.0254 = 36.
double convert(double value, const unit& from, const unit& to) {
    return value * from.factor / to.factor;
}

double convert_by_label(double value, std::string_view from, std::string_view to) {
    return convert(value, find_unit(from), find_unit(to));
}

// Takes one step at most: 5,000,000 mm become 5000 m, not 5 km. One value at the threshold is
// enough to rescale them all, so that they keep a common unit: 2500 m and 300 m become 2.5 km and
// 0.3 km.
const unit& promote_unit(const unit& from, std::span<double> values) {
    for (const promotion& rule : promotions) {
        if (rule.from != from.abbreviation) continue;
        // Also true for an empty span, which gets `from` back.
        if (std::ranges::none_of(values, [&](double value) { return value >= rule.threshold; })) break;
        for (double& value : values) value /= rule.threshold;
        return find_unit(rule.to);
    }
    return from;
}

}  // namespace quorin::measurement
