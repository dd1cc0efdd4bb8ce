// Measures as text: terms, units, degrees and whole pixels.
#include <gmock/gmock.h>

#include "georef/georef_support.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/geomeasure.h"
#include "georef/measures/ground_measure.h"

using namespace quorin;
using namespace mesaform;
using enum ground_axis;
using measurement::find_unit;
using test::failure_of;
using test::on_earth;
using test::placed;

TEST(measurement_text, is_read_as_terms) {
    // A bare number after feet or picas in the short form \"5p3\" takes the smaller unit, but
    // after metres it stays without one. Compass letters are skipped. A malformed number counts as
    // far as it can be read: \"5-3\" gives 5, \"1.2.3\" gives 1.2 and \"--5\" gives 0.
    const std::pair<const char*, const char*> cases[] = {
        {"5 ft 3 in", "[5 ft][3 in]"},
        {"5p3", "[5 p][3 pt]"},
        {"12", "[12 ]"},
        {"5 m 3", "[5 m][3 ]"},
        {"", ""},
        {"m", "[0 m]"},
        {"1 000 k m", "[1000 km]"},
        {"N 45°", "[45 °]"},
        {"45°S", "[45 °]"},
        {"-45°30'", "[-45 °][30 ']"},
        {"--5 m", "[0 m]"},
        {"5-3 m", "[5 m]"},
        {"5 m -3 m", "[5 m][-3 m]"},
        {"1.2.3 m", "[1.2 m]"},
        {"+.5%", "[0.5 %]"},
    };
    for (const auto& [text, expected] : cases) {
        std::string terms;
        for (const auto& term : measurement::string(text).parse()) {
            // A term without a unit keeps the blank before its empty label, hence \"[12 ]\".
            terms += '[' + format_quantity(term.value, *term.unit) + ']';
        }
        EXPECT_EQ(terms, expected) << text;
    }
    // The total is in metres: 5 × 0.3048 + 3 × 0.0254 = 1.6002.
    EXPECT_DOUBLE_EQ(measurement::string("5 ft 3 in").total(), 1.6002);
}

TEST(measurement_text, says_what_is_wrong_with_it) {
    // Words that C's number parser would accept, such as NaN and Infinity, are refused as numbers,
    // while \"nano\" is merely an unknown label. There are no exponents, so the e of \"1e3\" is
    // read as a unit. A compass letter counts only at the very start, so a blank before N makes it
    // a label. Pixels, percentages and bare numbers may be mixed, but lengths and angles may not.
    const std::pair<std::string, const char*> cases[] = {
        {"+ m", "text does not resolve to a number"},
        {std::string(400, '9'), "text does not resolve to a number"},
        {"NaN", "text does not resolve to a number"},
        {"-inf", "text does not resolve to a number"},
        {" Infinity ", "text does not resolve to a number"},
        {"1e3", "Unknown unit label"},
        {"nano", "Unknown unit label"},
        {" N 45°", "Unknown unit label"},
        {"", "Empty measurement string"},
        {"5 m 3 °", "Conflicting unit categories"},
        {"5 px 3 % 2", "(no failure)"},
    };
    for (const auto& bad : cases) EXPECT_EQ(failure_of([&] { measurement::string(bad.first).category(); }), bad.second);
}

TEST(measurement_text, converts_to_whole_pixels) {
    // With 2 m and 0.5° to a pixel and 201 pixels in all, 10 m is 5 pixels and 1° 30' is 3. Halves
    // round away from zero: -2.5 gives -3, and 50 % of 201 is 100.5, which gives 101.
    const std::pair<const char*, int> cases[] = {
        {"10 m", 5}, {"-2.5 px", -3}, {"2.5", 3}, {"50 %", 101}, {"1° 30'", 3}};
    for (const auto& [text, pixels] : cases)
        EXPECT_EQ(measurement::string(text).to_pixels(2, 0.5, 201), pixels) << text;
    // Zero metres to a pixel means that lengths have no meaning here, so the unit is refused
    // before anything is divided by zero.
    EXPECT_EQ(failure_of([] { measurement::string("10 m").to_pixels(0, 1, 1); }), "unknown unit label");
}

TEST(measurement_text, refuses_a_quantity_too_large_for_a_number) {
    // The 300 digits fit a double, but the factor of 1e24 takes the product past its largest value
    // of about 1.8e308. The check therefore has to follow the conversion, not just the parsing.
    const measurement::string huge(std::string(300, '9') + " Ym");
    EXPECT_EQ(failure_of([&] { huge.total(); }), "text does not resolve to a number");
    EXPECT_EQ(failure_of([&] { huge.to_pixels(1, 0, 0); }), "text does not resolve to a number");
    const auto cs = placed<local_hf_coordsys>({0, 1, 0, 0, 0, 1});
    // The leading \"1 m\" makes metres the first unit, so the sum itself is what overflows.
    EXPECT_EQ(failure_of([&] { ground_measure("1 m " + huge.text, &cs).value_in_first_unit(); }),
              "text does not resolve to a number");
}

TEST(measurement_text, stores_the_degree_sign_as_one_byte) {
    // In UTF-8 the degree sign takes two bytes, so \"45°\" would be four. The chunk holds three,
    // and loading restores the UTF-8 text. The flag beside the file is true to store and false to
    // load.
    test::written_file stored([](chunkfile& file) { measurement::string("45°").archive_text({true, file}, "at"); });
    EXPECT_EQ(stored.file.get_bytes("atd", 3), "45\xb0");
    measurement::string loaded;
    loaded.archive_text({false, stored.file}, "at");
    EXPECT_EQ(loaded.text, "45°");
}

TEST(geomeasure, is_written_as_the_user_prefers) {
    // Seconds that come to zero are left out unless asked for. Rounding carries upwards:
    // 10.999999° is 10° 59' 59.9964\", which must become 11° 0' and never 59' 60\".
    const struct {
        double latitude;
        geomeasure_prefs prefs;
        const char* text;
    } cases[] = {
        {45.504236, {}, "45° 30' 15.25\" N"},
        {-12.5, {}, "12° 30' S"},
        {-12.5, {.zero_arcseconds = true}, "12° 30' 0.00\" S"},
        {10, {.zero_arcminutes = false}, "10° N"},
        {10.999999, {}, "11° 0' N"},
        {10.999999, {.zero_arcseconds = true, .arcsecond_decimals = 0}, "11° 0' 0\" N"},
        {0, {.report_in_degrees = false}, "0° N"},
    };
    for (const auto& [latitude, prefs, text] : cases) {
        // The preferences are shared by the whole process, so they are set before each case and
        // put back after the loop, or later tests would format differently.
        current_geomeasure_prefs() = prefs;
        EXPECT_EQ(format_geomeasure(measurement::latitude(latitude)), text);
    }
    current_geomeasure_prefs() = {};
    // The measure's own format writes decimal degrees, where format_geomeasure would write 0° 15'
    // W under the same preferences.
    EXPECT_EQ(measurement::longitude(-0.25).format(), "0.25° W");
}

TEST(geomeasure, whole_minutes_come_out_whole) {
    // Most multiples of 1/60 have no exact double, so plain truncation would turn some whole
    // minutes into the minute below plus almost 60 seconds.
    for (int minutes = 0; minutes < 180; ++minutes) {
        EXPECT_EQ(format_geomeasure(measurement::longitude(minutes / 60.0)),
                  std::to_string(minutes / 60) + "° " + std::to_string(minutes % 60) + "' E");
    }
}

TEST(ground_measure, converts_on_a_local_system) {
    const auto cs = placed<local_hf_coordsys>({10, 2, 0, 0, 0, -4});
    const auto typed = [&](const char* text) { return ground_measure(text, &cs); };
    EXPECT_DOUBLE_EQ(typed("110 m").to_pixel_position(x), 50);
    // Lengths are summed and placed first, (110 - 10) / 2 = 50, and the 3 pixels are added
    // afterwards.
    EXPECT_DOUBLE_EQ(typed("100 m 10 m 3 px").to_pixel_position(x), 53);
    EXPECT_DOUBLE_EQ(typed("-100 m").to_pixel_position(z), 25);
    EXPECT_DOUBLE_EQ(typed("50 %").to_pixel_position(z), 25);
    // A span leaves the origin out: 30.48 m / 2 = 15.24.
    EXPECT_DOUBLE_EQ(typed("100 ft").to_pixel_span(x), 15.24);
    // A distance has no axis, so it uses the mean step of 2 m and 4 m: 30 / 3 = 10. For the same
    // reason a percentage has nothing to be a share of.
    EXPECT_DOUBLE_EQ(typed("30 m").to_pixel_distance(), 10);
    EXPECT_EQ(failure_of([&] { typed("5 %").to_pixel_distance(); }), "Percentage units not supported");
    EXPECT_EQ(failure_of([&] { typed("5 °").to_pixel_span(x); }), "Unknown unit label");

    ground_point_measure point;
    point.bind(&cs);
    point.set_from_pixel_point({3, 5});
    // A point includes the origin and the signed step: 10 + 3 × 2 = 16 and 5 × -4 = -20.
    EXPECT_EQ(point.x.text + ", " + point.z.text, "16 m, -20 m");
    EXPECT_EQ(point.to_pixel_position_point(), (int_point{3, 5}));
    point.set_from_pixel_size({3, 5});
    // A size has neither origin nor sign, so 5 rows are 20 m. Read as an offset, the same text
    // follows the axis again and gives -5.
    EXPECT_EQ(point.x.text + ", " + point.z.text, "6 m, 20 m");
    EXPECT_EQ(point.to_pixel_size(), (int_size{3, 5}));
    EXPECT_EQ(point.to_pixel_offset_point(), (int_point{3, -5}));
}

TEST(ground_measure, knows_only_pixels_on_a_raster) {
    raster_hf_coordsys cs;
    cs.set_raster_size({257, 9});
    // 257 points span 256 steps, so this is 128 + 2.
    EXPECT_EQ(ground_measure("50 % 2 px", &cs).to_pixel_position(x), 130);
    EXPECT_EQ(failure_of([&] { ground_measure("10 m", &cs).to_pixel_position(x); }), "Unknown unit label");
}

TEST(ground_measure, takes_its_sign_from_the_compass) {
    const auto cs = on_earth("EPSG:4326", {-10, 0.25, 0, 50, 0, -0.5});
    const auto typed = [&](const char* text) { return ground_measure(text, &cs); };
    // (45.5 - 50) / -0.5 = 9. South negates the latitude, so the same angle lies at (-45.5 - 50) /
    // -0.5 = 191.
    EXPECT_NEAR(typed("45°30' N").to_pixel_position(z), 9, 1e-9);
    EXPECT_NEAR(typed("S45°30'").to_pixel_position(z), 191, 1e-9);
    EXPECT_NEAR(typed("5° W").to_pixel_position(x), 20, 1e-9);
    EXPECT_NEAR(typed("30'").to_pixel_span(x), 2, 1e-9);
    EXPECT_NEAR(typed("45°30' S").value_in_first_unit().value, -45.5, 1e-9);
    // A compass letter must belong to the axis that is asked for, and must stand at the start or
    // the end of the text.
    EXPECT_EQ(failure_of([&] { typed("45° E").to_pixel_position(z); }), "Illegal compass direction");
    EXPECT_EQ(failure_of([&] { typed("45 N 3").to_pixel_position(z); }), "compass indicator at bad location");
}

TEST(ground_measure, reads_back_the_position_that_it_wrote) {
    const std::pair<const char*, geotransform> systems[] = {
        {"EPSG:27700", {300000, 30, 0, 500000, 0, -30}},  // not UTM
        {"EPSG:2263", {990000, 10, 0, 200000, 0, -10}},   // in survey feet
        {"EPSG:4326", {-10, 0.001, 0, 0.25, 0, -0.001}},  // across the equator
        {"EPSG:4807", {2, 0.001, 0, 50, 0, -0.001}},      // in grads
    };
    for (const auto& [code, transform] : systems) {
        const auto cs = on_earth(code, transform, {1000, 1000});
        ground_point_measure point;
        point.bind(&cs);
        // The position is written as text and parsed again, so the text needs enough digits to
        // land within half a pixel. In the third system row 700 lies at 0.25 - 0.7 = -0.45°, so
        // the sign has to survive as a compass letter.
        point.set_from_pixel_point({500, 700});
        EXPECT_EQ(point.to_pixel_position_point(), (int_point{500, 700})) << code;
    }
}

// Heightfields keep floats, whose largest is about 3.4e38: a dialog refuses what lies beyond as it is typed, in words
// that say what is wrong with a number, and keeps taking every elevation that a heightfield can hold.
TEST(elev_measure, refuses_as_typed_an_elevation_that_no_float_holds) {
    const auto ten_to = [](int power) { return "1" + std::string(power, '0'); };
    const std::string fits = "3" + std::string(38, '0');
    const std::string too_large = "The elevation is too large for a heightfield.";
    // A bare number must itself fit a float, whereas a length is judged by its metres. That is why
    // 1e40 passes in millimetres but not in metres.
    const std::pair<std::string, std::string> cases[] = {
        {fits, "(no failure)"},
        {"-" + fits + " m", "(no failure)"},
        {"12 km", "(no failure)"},
        {"-5 ft 3 in", "(no failure)"},
        {"3" + std::string(35, '0') + " km", "(no failure)"},  // 3e38 metres
        {ten_to(40) + " %", "(no failure)"},                   // a share of a range that only the edit knows
        {ten_to(40), too_large},
        {"-" + ten_to(40), too_large},
        {ten_to(40) + " m", too_large},
        {ten_to(40) + " mm", "(no failure)"},  // 1e37 metres
        {fits + " " + fits, too_large},        // each fits, their sum does not
        {ten_to(20) + " Ym", too_large},       // 1e44 metres
        {"", "Empty measurement string"},
        {"5 furlongs", "Unknown unit label"},
        {"+ m", "text does not resolve to a number"},  // not a number at all
    };
    for (const auto& [text, failure] : cases)
        EXPECT_EQ(failure_of([&] { elev_measure::check_text(text); }), failure) << text;
}

TEST(elev_measure, converts_through_the_mapping) {
    elevation_coordsys mapping(0.5, 100, find_unit("m"));
    // Percentages are shares of this range, which the mapping asks for through a callback: 50 % is
    // raw 10 + 0.5 × 20 = 20, or a span of 10.
    mapping.raw_range_source = [] { return raw_range{10, 30}; };
    const auto typed = [&](const char* text) { return elev_measure(text, &mapping); };

    // A position takes off the base and a span does not: 102 m is (102 - 100) / 0.5 = 4, but 102 /
    // 0.5 = 204 as a span. Pixels are added after the division, so the last case is 0.6096 / 0.5 +
    // 1 = 2.2192.
    const std::tuple<const char*, double, double> cases[] = {
        {"7", 7, 7}, {"50 %", 20, 10}, {"102 m", 4, 204}, {"100 m 2 ft 1 px", 2.2192, 202.2192}};
    for (const auto& [text, raw, span] : cases) {
        EXPECT_NEAR(typed(text).to_raw(), raw, 1e-9) << text;
        EXPECT_NEAR(typed(text).to_raw_span(), span, 1e-9) << text;
    }
    // In doubles (100.05 - 100) / 0.5 falls a hair short of 0.1, yet the two must compare equal.
    EXPECT_TRUE(typed("100.05 m") == typed("0.1 px"));
    EXPECT_TRUE(typed("101 m") < typed("3 px") && typed("3 px") > typed("101 m"));

    auto measure = typed("");
    measure.set_from_raw(10);
    EXPECT_EQ(measure.text, "105 m");
    measure.set_from_raw_span(10);
    EXPECT_EQ(measure.text, "5 m");

    EXPECT_EQ(failure_of([&] { typed("5 °").to_raw(); }), "Unknown unit type");
    // 9e39 m is an ordinary double but lies beyond the largest float.
    EXPECT_EQ(failure_of([&] { typed("9000000000000000 Ym").to_raw(); }),
              "The elevation is too large for a heightfield.");
    mapping.set_scale(0);
    // Even a bare number, which needs no division by the scale, is refused once that is zero.
    EXPECT_EQ(failure_of([&] { typed("5").to_raw_span(); }), "elevation scale is zero");
}
