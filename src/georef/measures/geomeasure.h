// Latitudes and longitudes as texts: 45° 30' 15.25" N, or 45.504236° N.
#pragma once

#include <optional>
#include <string>

namespace quorin::measurement {

enum class angle_style { degrees_minutes_seconds = 0, decimal_degrees = 1 };

class geomeasure {
public:
    double value = 0;  // in degrees; north and east are positive
    angle_style style = angle_style::decimal_degrees;
    int second_decimals = 2;
    bool show_zero_seconds = true;
    bool show_zero_minutes = true;

    void set_value(double in_degrees) { value = in_degrees; }

    // The parts of the value, without its sign.
    int degrees() const;
    int minutes() const;
    double seconds() const;

    // With the arcsecond mark. Nothing when they print as zero and zero seconds are not shown.
    std::optional<std::string> seconds_text(double arcseconds) const;

    std::string format() const;

protected:
    geomeasure(double in_degrees, char positive_letter, char negative_letter)
        : value(in_degrees), positive_letter_(positive_letter), negative_letter_(negative_letter) {}

private:
    double seconds_past_degree() const;
    std::string sexagesimal_text() const;

    char positive_letter_;
    char negative_letter_;
};

struct latitude : geomeasure {
    explicit latitude(double in_degrees = 0) : geomeasure(in_degrees, 'N', 'S') {}
};

struct longitude : geomeasure {
    explicit longitude(double in_degrees = 0) : geomeasure(in_degrees, 'E', 'W') {}
};

}  // namespace quorin::measurement

namespace mesaform {

// How the user wants to read latitudes and longitudes. The navigation preferences store these.
struct geomeasure_prefs {
    bool report_in_degrees = true;  // on: degrees, minutes and seconds; off: decimal degrees
    bool zero_arcminutes = true;
    bool zero_arcseconds = false;
    int arcsecond_decimals = 2;  // 0 to 4

    friend bool operator==(const geomeasure_prefs&, const geomeasure_prefs&) = default;
};

// The ones in force. Whoever loads or changes the preferences assigns them here.
geomeasure_prefs& current_geomeasure_prefs();

std::string format_geomeasure(quorin::measurement::geomeasure measure);

}  // namespace mesaform
