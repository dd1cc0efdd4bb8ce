/*
 * Writes an angle as text from its absolute value, with a compass letter that stands for the sign.
 * The sexagesimal form rounds the seconds only when they become text, then carries into minutes
 * and degrees if that rounding reaches 60. The shared preferences are applied to a copy, so the
 * caller's measure keeps its own style.
 */
#include "georef/measures/geomeasure.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"

namespace quorin::measurement {

int geomeasure::degrees() const {
    return to_int(std::fmod(std::abs(value), 360));
}

// Minutes and seconds both come from this one product. Rounded separately, they could disagree by a whole minute.
double geomeasure::seconds_past_degree() const {
    return std::fmod(std::abs(value), 1) * 3600;
}

int geomeasure::minutes() const {
    return to_int(seconds_past_degree()) / 60;
}

// For 45.504236, the 1815.2496 seconds past the degree make 30 minutes and leave 15.2496.
double geomeasure::seconds() const {
    return std::fmod(seconds_past_degree(), 60);
}

std::optional<std::string> geomeasure::seconds_text(double arcseconds) const {
    const std::string number = format_text("%.*f", second_decimals, std::abs(arcseconds));
    // Tests the printed number, so with two decimals 0.004 counts as zero.
    if (!show_zero_seconds && parse_double(number) == 0) return std::nullopt;
    return number + '"';
}

std::string geomeasure::sexagesimal_text() const {
    int whole_degrees = degrees();
    int whole_minutes = minutes();
    auto seconds_part = seconds_text(seconds());
    // With two decimals, 10° 59' 59.999" would print 60.00 seconds; the carry makes it 11° 0'
    // 0.00", or drops the seconds if zeros are hidden.
    if (seconds_part && parse_int(*seconds_part) >= 60) {
        seconds_part = seconds_text(0);
        if (++whole_minutes == 60) {
            whole_minutes = 0;
            ++whole_degrees;
        }
    }

    std::string text = format_text("%d°", whole_degrees);
    if (whole_minutes != 0 || show_zero_minutes) text += format_text(" %d'", whole_minutes);
    if (seconds_part) text += ' ' + *seconds_part;
    return text;
}

std::string geomeasure::format() const {
    const std::string angle =
        style == angle_style::decimal_degrees ? format_number(std::abs(value), 6, ',') + "°" : sexagesimal_text();
    // Zero takes the positive letter.
    return angle + ' ' + (value >= 0 ? positive_letter_ : negative_letter_);
}

}  // namespace quorin::measurement

namespace mesaform {

geomeasure_prefs& current_geomeasure_prefs() {
    static geomeasure_prefs prefs;
    return prefs;
}

std::string format_geomeasure(quorin::measurement::geomeasure measure) {
    using enum quorin::measurement::angle_style;
    const geomeasure_prefs& prefs = current_geomeasure_prefs();
    measure.style = prefs.report_in_degrees ? degrees_minutes_seconds : decimal_degrees;
    measure.show_zero_minutes = prefs.zero_arcminutes;
    measure.show_zero_seconds = prefs.zero_arcseconds;
    measure.second_decimals = std::clamp(prefs.arcsecond_decimals, 0, 4);
    return measure.format();
}

}  // namespace mesaform
