// The coordinate system of the earth, against GDAL's own transforms.
#include <gmock/gmock.h>

#include <regex>
#include <sstream>

#include "foundation/text/format_text.h"
#include "georef/geodesy/datums.h"
#include "georef/georef_support.h"

using namespace quorin;
using measurement::find_unit;
using test::failure_of;
using test::on_earth;
using test::wkt_of;
using testing::HasSubstr;
using testing::Not;

namespace {

// Compares coordinate systems of the earth with GDAL's command line tools and with places that
// follow from the definitions. Systems are made from codes, from well-known text or through the
// setters, and many are also stored and loaded to show that the file keeps them. The helpers run
// the tools, alter definitions by pattern and compare places. This one sends a point through
// gdaltransform and takes back its first two numbers.
DPoint gdaltransform(const std::string& from, const std::string& to, DPoint point) {
    std::istringstream answer(test::shell_output(format_text("echo %.9f %.9f | gdaltransform -s_srs '%s' -t_srs '%s'",
                                                             point.x, point.y, from.c_str(), to.c_str())));
    answer >> point.x >> point.y;
    return point;
}

// A millionth of a degree is about 11 cm on the ground.
void expect_place(lon_lat place, double lon, double lat) {
    EXPECT_NEAR(place.lon, lon, 1e-6);
    EXPECT_NEAR(place.lat, lat, 1e-6);
}

// The pattern is a regular expression, so brackets in it need escaping, and each match is
// replaced.
std::string replaced(const std::string& text, const char* pattern, const char* by) {
    return std::regex_replace(text, std::regex(pattern), by);
}

// Without the codes a definition can be recognised only by its names and numbers.
std::string without_codes(const std::string& wkt) {
    return replaced(wkt, R"(,AUTHORITY\[[^\]]*\])", "");
}

// Text that is not recognised clears the system: it then has datum 0 and no text of its own, not
// the WGS 84 zone that a new one starts with.
dem_coordsys from_wkt(const std::string& wkt) {
    dem_coordsys cs;
    cs.set_wkt(wkt);
    return cs;
}

dem_coordsys reloaded(const dem_coordsys& cs) {
    dem_coordsys loaded;
    test::store_and_load(cs, loaded);
    return loaded;
}

}  // namespace

TEST(dem_coordsys, converts_as_gdaltransform_does) {
    const struct {
        const char* code;
        const char* geographic;
        DPoint ground;
        // Datum 0 marks a system that cannot be used. In the next column a southern UTM zone is
        // negative and 0 means no UTM zone.
        int datum;
        int utm_zone;
        const char* unit;
    } cases[] = {
        {"EPSG:32633", "EPSG:4326", {500000, 5000000}, 6326, 33, "m"},
        {"EPSG:32733", "EPSG:4326", {400000, 7000000}, 6326, -33, "m"},
        {"EPSG:27700", "EPSG:4277", {400000, -100000}, 6277, 0, "m"},
        {"EPSG:2263", "EPSG:4269", {990000, 200000}, 6269, 0, "sft"},
        {"EPSG:31467", "EPSG:4314", {3510000, 5500000}, 6314, 0, "m"},  // northing first
        {"EPSG:4326", "EPSG:4326", {100, 20}, 6326, 0, "°"},
        {"EPSG:27500", "EPSG:4901", {500000, 300000}, 0, 0, "m"},  // a projection that we lack
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        const auto cs = on_earth(row.code);
        EXPECT_EQ(cs.datum_code(), row.datum);
        EXPECT_EQ(cs.utm_zone(), row.utm_zone);
        EXPECT_STREQ(cs.linear_unit().abbreviation, row.unit);
        // Such a system still reports its unit, but refuses to convert and is not valid.
        if (row.datum == 0) {
            EXPECT_EQ(failure_of([&] { cs.to_geographic(row.ground); }), "can't create transformation");
            EXPECT_FALSE(cs.is_valid());
            continue;
        }
        // The geographic system has the same datum as the projected one, so no datum shift enters
        // the comparison.
        const DPoint expected = gdaltransform(row.code, row.geographic, row.ground);
        expect_place(cs.to_geographic(row.ground), expected.x, expected.y);
        // The tolerance is a thousandth of the system's own unit, whether metre, foot or degree.
        EXPECT_NEAR((cs.from_geographic({expected.x, expected.y}) - row.ground).length(), 0, 1e-3);
    }
}

TEST(dem_coordsys, answers_in_degrees_on_a_datum_that_counts_in_grads) {
    auto cs = on_earth("EPSG:27700");
    cs.set_datum(6807);
    EXPECT_EQ(cs.datum_code(), 6807);
    // The false easting and northing belong to 2° W, 49° N. In grads the latitude would come out
    // as 54.44.
    expect_place(cs.to_geographic({400000, -100000}), -2, 49);
    EXPECT_NEAR(cs.from_geographic({-2, 49}).y, -100000, 1e-3);
}

TEST(dem_coordsys, refuses_points_that_are_not_on_the_earth) {
    dem_coordsys cs;
    cs.set_raster_size({10, 10});
    EXPECT_TRUE(cs.is_valid());
    EXPECT_EQ(failure_of([&] { cs.from_geographic({0, 95}); }), "can't convert coord");

    // With steps of 10,000 km the last of ten columns lies 90,000 km away, more than twice round
    // the earth. The system is then invalid although its definition has not changed.
    cs.set_spacing_x(1e7);
    cs.prepare();
    EXPECT_FALSE(cs.is_valid());
    double xs[] = {0, 9}, zs[] = {0, 0};
    EXPECT_EQ(failure_of([&] { cs.pixel_to_geographic_cached(xs, zs); }), "can't convert coordinate");
}

TEST(dem_coordsys, recognises_the_dialects_of_well_known_text) {
    // Both texts lose their codes, so that changing a name in them really changes what there is to
    // recognise.
    const std::string dutch = without_codes(wkt_of("EPSG:28992"));
    const std::string utm = without_codes(wkt_of("EPSG:32633"));
    const std::tuple<std::string, int, const char*> cases[] = {
        {wkt_of("EPSG:32633", "wkt_esri"), 6326, "Transverse_Mercator"},
        {wkt_of("EPSG:25832", "wkt2"), 6258, "Transverse_Mercator"},
        {replaced(dutch, "Oblique_Stereographic", "Double_Stereographic"), 6289, "Oblique_Stereographic"},
        {replaced(utm, "WGS_1984", "European_Reference_System_1989"), 6258, "Transverse_Mercator"},
        {replaced(utm, "Transverse_Mercator", "Gauss_Kruger"), 6326, "Transverse_Mercator"},
        {wkt_of("EPSG:7405"), 6277, "Transverse_Mercator"},  // with a vertical system
        {wkt_of("EPSG:4979", "wkt2"), 6326, "Geographic"},   // with a third axis
        {wkt_of("EPSG:4623"), 6235, "Geographic"},
        {wkt_of("EPSG:3395"), 0, "Geographic"},  // Mercator
        {wkt_of("EPSG:7844"), 0, "Geographic"},  // too new a datum
        {"PROJCS[", 0, "Geographic"},
    };
    for (const auto& [wkt, datum, projection_name] : cases) {
        const auto cs = from_wkt(wkt);
        EXPECT_EQ(cs.datum_code(), datum) << wkt;
        EXPECT_EQ(cs.projection_name(), projection_name) << wkt;
        // The text is empty exactly when the datum was not recognised.
        EXPECT_EQ(cs.wkt().empty(), datum == 0) << wkt;
    }
}

TEST(dem_coordsys, every_datum_survives_a_file_and_is_known_by_its_name_alone) {
    // The count guards the loop, which would pass without checking anything if the list were
    // empty.
    ASSERT_EQ(supported_datums().size(), 235u);
    const std::regex datum_name(R"re(DATUM\["([^"]*))re");
    for (const auto& [code, name] : supported_datums()) {
        dem_coordsys cs;
        cs.set_datum(code);
        EXPECT_EQ(reloaded(cs).datum_code(), code) << name;
        // A new datum leaves the projection alone, so the default zone 1 stays.
        EXPECT_EQ(cs.utm_zone(), 1) << name;

        cs.set_projection_type(projection::geographic);
        EXPECT_EQ(reloaded(cs).datum_code(), code) << name;
        std::smatch match;
        // The match points into this string, so it has to be kept in a variable and outlive the
        // search.
        const std::string wkt = cs.wkt();
        ASSERT_TRUE(std::regex_search(wkt, match, datum_name)) << name;
        // Code 0 gives no hint, which leaves only the name to identify the datum.
        EXPECT_EQ(identify_datum(0, match.str(1)), code) << match.str(1);
    }
}

TEST(dem_coordsys, every_offered_state_plane_zone_survives_a_file) {
    // The first line of the table holds the column titles, and the first column the zone numbers.
    std::istringstream ids(test::shell_output("tail -n +2 \"$(gdal-config --datadir)/stateplane.csv\" | cut -d, -f1"));
    int zones = 0;
    for (int id = 0; ids >> id;) {
        // Numbers from 10000 up are the same zones with nad83 false: 10101 is zone 101.
        const bool nad83 = id < 10000;
        const bool is_at_sea = id % 10000 == 1703;  // Louisiana Offshore, which GDAL lists but cannot define
        if (is_at_sea || !state_plane_zone_offered(id % 10000, nad83)) continue;
        dem_coordsys cs;
        cs.set_state_plane(id % 10000, nad83);
        // A projection that is unknown after loading means that the stored text was not
        // understood.
        EXPECT_NE(reloaded(cs).projection_type(), projection::unknown) << id;
        ++zones;
    }
    // A missing table would give no zones at all, and this keeps the test from passing then.
    EXPECT_GE(zones, 126 + 121);
}

TEST(dem_coordsys, a_new_unit_moves_nothing) {
    auto cs = on_earth("EPSG:4326");
    cs.set_state_plane(101, true);  // Alabama East: 200 km of false easting on 85° 50' W, and its origin at 30° 30' N
    expect_place(cs.to_geographic({200000, 0}), -85.833333, 30.5);
    for (const char* label : {"ft", "sft", "km", "mi", "m"}) {
        cs.set_linear_unit(find_unit(label));
        EXPECT_STREQ(reloaded(cs).linear_unit().abbreviation, label);
        // The same place is 200000 m or 656167.98 ft east, so the false easting has to be
        // converted together with the unit.
        expect_place(cs.to_geographic({200000 / find_unit(label).factor, 0}), -85.833333, 30.5);
    }
    // The pattern expects the bracket right after the factor of 1. That holds because the loop
    // ended on metres and the codes, which would follow the factor, are stripped. A unit that is
    // not known by its factor is shown as px.
    const auto odd = from_wkt(replaced(without_codes(cs.wkt()), R"(UNIT\["m[a-z]*",1\])", R"(UNIT["pace",0.9])"));
    EXPECT_STREQ(odd.linear_unit().abbreviation, "px");
}

TEST(dem_coordsys, each_projection_starts_with_its_origin_at_its_false_easting_and_northing) {
    using enum projection;
    // Each row gives a ground point and the place where the default parameters put it.
    const std::tuple<projection, DPoint, lon_lat> cases[] = {
        {albers_equal_area_conic, {500000, 500000}, {-132.5, 59}},
        {lambert_azimuthal_equal_area, {1000000, 0}, {-150, 51}},
        {lambert_conformal_conic, {0, 0}, {15, 0}},
        {new_zealand_map_grid, {2510000, 6023150}, {173, -41}},
        {oblique_stereographic, {500000, 500000}, {25, 45}},
        {sinusoidal, {0, 0}, {0, 0}},
        {stereographic, {0, 0}, {0, 0}},
        {transverse_mercator, {400000, -100000}, {-2, 49}},
        {polar_stereographic, {0, 0}, {0, 90}},
    };
    // One system goes through all the rows, so parameters left over from the previous projection
    // would show up as a wrong place.
    dem_coordsys cs;
    for (const auto& [type, ground, place] : cases) {
        SCOPED_TRACE(projection_title(type));
        cs.set_projection_type(type);
        EXPECT_EQ(reloaded(cs).projection_type(), type);
        expect_place(cs.to_geographic(ground), place.lon, place.lat);
    }
    cs.set_projection_type(new_zealand_map_grid);
    EXPECT_THAT(cs.wkt(), HasSubstr(R"(PARAMETER["latitude_of_origin",41])"));  // as given, though PROJ takes 41° S
    cs.set_utm_zone(-33);
    EXPECT_EQ(cs.utm_zone(), -33);
    // The middle of zone 33 is 33 * 6 - 183 = 15° E, and southern zones count the equator as
    // 10,000,000 m north.
    expect_place(cs.to_geographic({500000, 10000000}), 15, 0);
}

TEST(dem_coordsys, a_changed_parameter_counts_and_drops_the_old_code) {
    auto cs = on_earth("EPSG:27700");
    std::vector<std::string> values;
    for (const auto& parameter : cs.parameters()) values.push_back(parameter.value);
    // The changes below go by position, so this makes sure that the second value is the meridian.
    ASSERT_EQ(cs.parameters().at(1).name, "central_meridian");
    // Setting the values it already has is no change, so the code stays.
    cs.set_parameters(values);
    EXPECT_THAT(cs.wkt(), HasSubstr("\"27700\""));

    // This would close the parameter and open another element in the text. It is refused as not a
    // number, and the old projection stays in use.
    values[1] = "3],X[";
    EXPECT_EQ(failure_of([&] { cs.set_parameters(values); }), "Bad projection");
    expect_place(cs.to_geographic({400000, -100000}), -2, 49);

    // A leading space is accepted. The origin moves to the new meridian, and the code goes because
    // it would name a different system.
    values[1] = " 3.5";
    cs.set_parameters(values);
    expect_place(cs.to_geographic({400000, -100000}), 3.5, 49);
    EXPECT_THAT(cs.wkt(), Not(HasSubstr("\"27700\"")));

    // A new datum or unit also makes it a different system from the one the code names.
    auto moved = on_earth("EPSG:27700");
    moved.set_datum(wgs84_datum);
    EXPECT_THAT(moved.wkt(), Not(HasSubstr("\"27700\"")));
    auto in_feet = on_earth("EPSG:27700");
    in_feet.set_linear_unit(find_unit("ft"));
    EXPECT_THAT(in_feet.wkt(), Not(HasSubstr("\"27700\"")));
}

TEST(dem_coordsys, an_unknown_datum_clears_only_a_geographic_system) {
    dem_coordsys cs;
    EXPECT_EQ(std::tuple(cs.datum_code(), cs.utm_zone(), cs.projection_type()),
              std::tuple(wgs84_datum, 1, projection::transverse_mercator));
    EXPECT_STREQ(cs.linear_unit().abbreviation, "m");
    // With a projection in place an unknown datum is ignored; below, on a geographic system, it
    // clears everything.
    cs.set_datum(1);
    EXPECT_EQ(cs.datum_code(), wgs84_datum);
    cs.set_projection_type(projection::geographic);
    cs.set_datum(1);
    EXPECT_EQ(cs.wkt(), "");
    // A projection needs a geographic system under it, and the cleared one has none.
    EXPECT_EQ(failure_of([&] { cs.set_projection_type(projection::sinusoidal); }),
              "Can't set geographical coordinate system from datum");
    // Choosing a UTM zone brings a cleared system back to use, on WGS 84.
    cs.set_utm_zone(5);
    EXPECT_EQ(std::pair(cs.datum_code(), cs.utm_zone()), std::pair(wgs84_datum, 5));
}

TEST(dem_coordsys, keeps_a_long_definition) {
    // A hundred spaces after each comma lengthen the text without changing what it says.
    std::string text = replaced(wkt_of("EPSG:32633"), ",", (',' + std::string(100, ' ')).c_str());
    ASSERT_GT(text.size(), 3000u);
    // The text is written straight to the file, so only loading is tested with the long form.
    test::written_file stored([&](chunkfile& file) { archiver(true, file).exchange_string("wkt", text); });
    dem_coordsys cs;
    cs.load(stored.file);
    EXPECT_EQ(cs.utm_zone(), 33);
}

TEST(dem_coordsys, measures_its_pixels) {
    const auto geographic = on_earth("EPSG:4326", {0, 0.01, 0, 60.5, 0, -0.02}, {100, 50});  // 60° N at the centre
    // At 60° N a parallel is half as long as the equator, so 0.01° of it is about 556.6 m. North
    // to south 0.02° is about 2222.7 m at any latitude.
    EXPECT_NEAR(geographic.metres_per_pixel(ground_axis::x), 40075004 * 0.5 * 0.01 / 360, 1e-3);
    EXPECT_NEAR(geographic.metres_per_pixel(ground_axis::z), 40007849 * 0.02 / 360, 1e-3);
    EXPECT_NEAR(geographic.mean_degrees_per_pixel(), 0.015, 1e-12);
    // One degree is taken as the mean of both directions, hence 720 and not 360.
    EXPECT_NEAR(geographic.metres_per_unit(measurement::degree()), (40075004 * 0.5 + 40007849) / 720, 0.01);

    auto utm = on_earth("EPSG:32633", {500000, 30, 0, 0, 0, -100});
    EXPECT_EQ(utm.metres_per_pixel(ground_axis::x), 30);
    utm.set_linear_unit(find_unit("ft"));
    // The step stays 100 when the unit changes, and 100 ft are 30.48 m.
    EXPECT_DOUBLE_EQ(utm.metres_per_pixel(ground_axis::z), 30.48);
}
