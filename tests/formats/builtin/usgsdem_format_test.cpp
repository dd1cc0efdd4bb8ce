// The USGS DEM export and its parameters, and the refusal of a damaged file.
#include <gmock/gmock.h>

#include "formats/builtin/usgsdem_format.h"
#include "formats/export/export_dataset.h"
#include "formats/gdal/gdal_fixture.h"
#include "formats/io/hf_io_ref.h"
#include "formats/io/msfdoc_dataset.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/geodesy/projections.h"
#include "support/stored_record.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using options = std::map<std::string, std::string>;
using testing::HasSubstr;
using testing::Not;

// The tests cover the parameters of the USGS DEM and CDED exports, the files that these make
// through GDAL, and the refusal of damaged ones. This function asks a registered format which
// creation options it would hand to the driver, without writing a file, and checks on each call
// that the output is one band of 32-bit floats. The export tests first fill the fixture's document
// by set_geographic_document(), then write it by export_as() into a scratch folder and look at the
// result with GDAL's tools. The order matters, as export_as() takes whatever the shared document
// holds at that moment.
options creation_options(data_format_id id, const hf_write_params* params) {
    gdal_output_layout layout;
    // The cast is to a reference, so a format that GDAL does not serve throws std::bad_cast and
    // fails the test.
    const auto& format = dynamic_cast<const GDAL_hf_format&>(hf_formats::instance().get(id));
    format.choose_output_layout(params, false, layout);
    EXPECT_EQ(layout.data_type, GDT_Float32);
    EXPECT_EQ(layout.band_count, 1);
    return layout.options;
}

TEST(usgsdem_params, become_the_creation_options_of_the_driver) {
    const usgsdem_write_params defaults;
    // Empty texts and a resolution of 1 add no option; the process code is passed in any case.
    EXPECT_EQ(creation_options(data_format_id::usgs_dem, &defaults), (options{{"ProcessCode", "7"}}));
    EXPECT_EQ(creation_options(data_format_id::usgs_dem, nullptr), (options{{"ProcessCode", "7"}}));

    usgsdem_write_params own;
    own.producer = "Quarry Hill Survey";
    own.origin_code = "QH";
    // The field counts from 0 and the option from 1: 0 is passed as "1", and the default is passed
    // as "7".
    own.process_code = 0;
    own.template_path = "/data/template.dem";  // not ticked
    own.z_resolution = 0.5F;
    EXPECT_EQ(
        creation_options(data_format_id::usgs_dem, &own),
        (options{
            {"PRODUCER", "Quarry Hill Survey"}, {"OriginCode", "QH"}, {"ProcessCode", "1"}, {"ZRESOLUTION", "0.50"}}));
    own.uses_template = true;
    EXPECT_EQ(creation_options(data_format_id::usgs_dem, &own)["TEMPLATE"], "/data/template.dem");

    const cded50k_write_params canadian;
    // The corner joins longitude and latitude with a comma and a blank, so two empty fields still
    // leave ", ". The same options result from null and from parameters of the plain format, which
    // lack these fields.
    const options canadian_defaults{
        {"ProcessCode", "7"}, {"PRODUCT", "CDED50K"}, {"TOPLEFT", ", "}, {"RESAMPLE", "Cubic"}};
    EXPECT_EQ(creation_options(data_format_id::cded_50k, &canadian), canadian_defaults);
    EXPECT_EQ(creation_options(data_format_id::cded_50k, nullptr), canadian_defaults);
    EXPECT_EQ(creation_options(data_format_id::cded_50k, &defaults), canadian_defaults);

    cded50k_write_params sheet;
    sheet.longitude = "123w";
    sheet.latitude = "46n";
    // The first pair gives the list its type, and the others in bare braces convert to it. Index 2
    // is left out because it is the default, Cubic, checked above.
    for (const auto& [index, value] : {std::pair{0, "Nearest"}, {1, "Bilinear"}, {3, "CubicSpline"}}) {
        sheet.resampling = index;
        const options made = creation_options(data_format_id::cded_50k, &sheet);
        EXPECT_EQ(made.at("RESAMPLE"), value);
        EXPECT_EQ(made.at("TOPLEFT"), "123w, 46n");
    }
}

TEST(usgsdem_params, describe_themselves_and_store_each_field_with_its_width) {
    cded50k_write_params written;
    EXPECT_EQ(written.description(),
              "Uses template: no\nTemplate: \nProducer: \nOrigin code: \nProcess code: 7 - Electronic imaging\n"
              "Z resolution: 1.00\nLongitude: \nLatitude: \nResampling: Bicubic\n");
    // The write parameters' 21 bytes, then 64 + 8 + 4 + 256 + 4 + 1, and 32 + 32 + 4 more in Canada.
    EXPECT_EQ(usgsdem_write_params().payload_size(), 358U);
    EXPECT_EQ(written.payload_size(), 426U);
    EXPECT_EQ(usgsdem_write_params().type_name(), "USGSDEM_write_params");
    EXPECT_EQ(written.type_name(), "CDED50K_write_params");

    written.uses_template = true;
    written.template_path = "/data/sheet.dem";
    written.producer = "Gatineau";
    written.origin_code = "NRCan";
    // The index 3 is described as process code 4, one more, as in the creation options.
    written.process_code = 3;
    written.z_resolution = 0.25F;
    written.longitude = "76w";
    written.latitude = "46n";
    written.resampling = 1;
    const std::string described =
        "Uses template: yes\nTemplate: /data/sheet.dem\nProducer: Gatineau\nOrigin code: NRCan\n"
        "Process code: 4 - Interp from photogrammetric\nZ resolution: 0.25\nLongitude: 76w\nLatitude: 46n\n"
        "Resampling: Bilinear\n";
    EXPECT_EQ(written.description(), described);

    const cded50k_write_params read = test::written_and_read(written);
    EXPECT_EQ(read.description(), described);

    // A copy into the other format of the pair keeps what both have.
    usgsdem_write_params plain;
    plain.assign(written);
    EXPECT_EQ(plain.producer, "Gatineau");
    EXPECT_EQ(plain.z_resolution, 0.25F);
    cded50k_write_params back;
    back.assign(plain);
    EXPECT_EQ(back.origin_code, "NRCan");
    // The plain parameters have no resampling, so the 1 set above is lost on the way and the
    // default 2 stands.
    EXPECT_EQ(back.resampling, 2);
}

TEST(usgsdem_params, keep_their_texts_within_the_stored_bytes) {
    usgsdem_write_params params;
    // The text has 65 bytes. A cut after 64 would keep half of the last character, so the whole
    // character has to go and 63 bytes remain.
    params.producer = std::string(63, 'p') + "\xC3\xA9";  // é across the 64th byte
    params.origin_code = "ABCDEFGHIJ";
    params.limit_texts();
    EXPECT_EQ(params.producer, std::string(63, 'p'));
    EXPECT_EQ(params.origin_code, "ABCDEFGH");

    params.z_resolution = 200;
    EXPECT_FALSE(params.is_valid());
    // The resolution of 100 itself is still valid, while 200 is not.
    params.z_resolution = 100;
    EXPECT_TRUE(params.is_valid());
}

// Geographic from 123° W 46° N, with posts a hundredth of a degree apart.
void set_geographic_document(mesaform::doc_state& state, const test::rows& posts, const char* unit) {
    // The posts come first, because the raster size set below is taken from the heightfield.
    test::set_posts(state.hf, posts);
    state.selection.reset_to_heightfield();
    dem_coordsys system;
    system.set_geographic_from_datum(system.datum_code());
    system.set_raster_size(state.hf.size());
    // The order is GDAL's: west edge, step east, 0, north edge, 0, step south. The last step is
    // negative because latitude falls from row to row.
    system.set_geotransform({-123, 0.01, 0, 46, 0, -0.01});
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(measurement::find_unit(unit));
    state.set_coordsys(system);
}

class usgsdem_export : public test::gdal_fixture {
protected:
    // Null parameters leave the target with the defaults that reset_params() has just made; others
    // are assigned over them, so their kind need not be that of the format.
    void export_as(data_format_id format, const std::string& name, const hf_write_params* params = nullptr) {
        hf_output_ref target(folder.path(name), format);
        target.reset_params();
        if (params) target.params()->assign(*params);
        mesaform::export_document_heightfield(state, target);
    }

    double value_at(const std::string& name, int column, int row) const {
        return std::stod(values_at(name, column, row));
    }

    mesaform::doc_state state;
};

// A hill with a flat top at 1000 ft.
const test::rows flat_top = {{0, 500, 0}, {500, 1000, 1000}, {0, 1000, 1000}};

TEST_F(usgsdem_export, writes_metres_in_steps_of_the_z_resolution) {
    set_geographic_document(state, flat_top, "ft");
    export_as(data_format_id::usgs_dem, "feet.dem");
    const std::string described = run("gdalinfo -mm feet.dem");
    // 1000 ft are 304.8 m, which a step of 1 m rounds to 305.
    EXPECT_THAT(described, HasSubstr("Computed Min/Max=0.000,305.000"));
    EXPECT_THAT(described, HasSubstr("Unit Type: m"));
    EXPECT_EQ(value_at("feet.dem", 1, 0), 152);  // 152.4 m

    usgsdem_write_params halves;
    halves.z_resolution = 0.5F;
    export_as(data_format_id::usgs_dem, "halves.dem", &halves);
    EXPECT_NEAR(value_at("halves.dem", 2, 2), 304.8, 0.5);
    // 152.4 m are 304.8 steps of 0.5 m, rounded to 305 steps, and 305 * 0.5 = 152.5.
    EXPECT_EQ(value_at("halves.dem", 1, 0), 152.5);  // 304.8 steps
    EXPECT_EQ(value_at("halves.dem", 2, 2), 305);    // 609.6 steps

    usgsdem_write_params tenths;
    tenths.z_resolution = 0.1F;
    export_as(data_format_id::usgs_dem, "tenths.dem", &tenths);
    // 304.8 m are a whole number of tenths, but 0.1 has no exact binary form, so the values are
    // compared to within half a step.
    EXPECT_NEAR(value_at("tenths.dem", 2, 2), 304.8, 0.05);
    EXPECT_NEAR(value_at("tenths.dem", 1, 0), 152.4, 0.05);
}

TEST_F(usgsdem_export, refuses_elevations_beyond_32766_steps) {
    usgsdem_write_params halves;
    halves.z_resolution = 0.5F;
    // 32766 steps of 0.5 m are exactly 16383 m, the furthest that may be written in either
    // direction.
    set_geographic_document(state, {{0, 16383}, {-16383, 100}}, "m");
    export_as(data_format_id::usgs_dem, "edge.dem", &halves);
    EXPECT_EQ(value_at("edge.dem", 1, 0), 16383);
    EXPECT_EQ(value_at("edge.dem", 0, 1), -16383);

    // 16383.5 m are 32767 steps, one too many. At the default step of 1 m the limit is 32766 m, so
    // 40000 m fail below as well.
    set_geographic_document(state, {{0, 16383.5}, {0, 100}}, "m");
    EXPECT_THAT([&] { export_as(data_format_id::usgs_dem, "high.dem", &halves); },
                test::throws_text<general_error>("an elevation of 16383.5 m needs more than 32766 steps of 0.5 m"));
    set_geographic_document(state, {{0, 40000}, {0, 100}}, "m");
    EXPECT_THAT([&] { export_as(data_format_id::usgs_dem, "higher.dem"); },
                test::throws_text<general_error>("an elevation of 40000 m needs more than 32766 steps of 1 m"));
}

TEST_F(usgsdem_export, marks_voids_with_its_own_no_data_value) {
    set_geographic_document(state, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, "m");
    // The top row is not selected and stays out of the file, so row 0 of the file is row 1 of the
    // document, which starts with 4. The 5 lies within the bounds of the selection but is not
    // selected itself, so it becomes a void.
    test::set_values(state.selection, {{0, 0, 0}, {65535, 0, 65535}, {65535, 65535, 65535}});
    mesaform::msfdoc_dataset source;
    source.attach(state);
    mesaform::export_dataset(source, hf_output_ref(folder.path("voids.dem"), data_format_id::usgs_dem));
    EXPECT_THAT(info("voids.dem"), HasSubstr("NoData Value=-32767"));
    EXPECT_EQ(values_at("voids.dem", 0, 0), "4");
    EXPECT_EQ(values_at("voids.dem", 1, 0), "-32767");
    EXPECT_EQ(values_at("voids.dem", 1, 1), "8");
}

TEST_F(usgsdem_export, needs_a_geographic_or_utm_system) {
    const char* refusal = "USGS DEM files need a geographic or UTM coordinate system.";
    set_geographic_document(state, {{1, 2}, {3, 4}}, "m");
    local_hf_coordsys local;
    local.set_raster_size(state.hf.size());
    local.set_geotransform({0, 10, 0, 0, 0, -10});
    local.enable_elevation_mapping(true);
    local.elevation()->set_units(measurement::find_unit("m"));
    state.set_coordsys(local);
    EXPECT_THAT([&] { export_as(data_format_id::usgs_dem, "local.dem"); }, test::throws_text<general_error>(refusal));

    dem_coordsys system;
    system.set_utm_zone(10);
    system.set_raster_size(state.hf.size());
    system.set_geotransform({500015, 30, 0, 4999985, 0, -30});
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(measurement::find_unit("m"));
    state.set_coordsys(system);
    export_as(data_format_id::usgs_dem, "utm.dem");
    EXPECT_THAT(info("utm.dem"), HasSubstr("UTM zone 10N"));

    // The driver would take the metres of another projection for degrees.
    system.set_projection_type(projection::sinusoidal);
    // The same system is set again with its zone and geotransform as they were, so the refusal
    // rests on the projection alone.
    state.set_coordsys(system);
    EXPECT_THAT([&] { export_as(data_format_id::usgs_dem, "sinusoidal.dem"); },
                test::throws_text<general_error>(refusal));
    // A refused export must leave no file behind.
    EXPECT_FALSE(pathspec(folder.path("sinusoidal.dem")).exists());
}

TEST_F(usgsdem_export, cded_needs_the_corner_of_its_map_sheet) {
    set_geographic_document(state, flat_top, "ft");
    // No parameters are given, so the corner is the default ", ", which the driver cannot parse.
    // Its own message is what the user gets.
    EXPECT_THAT([&] { export_as(data_format_id::cded_50k, "nowhere.dem"); },
                test::throws_text<general_error>("Failed to parse TOPLEFT, should have form like '138d15W,59d0N'."));

    // The driver also complains of a missing list of map sheets, but writes the sheet all the same.
    cded50k_write_params sheet;
    sheet.longitude = "123w";
    sheet.latitude = "46n";
    // Resampling 0 is Nearest, so the posts keep their values on the sheet and can be compared
    // exactly.
    sheet.resampling = 0;
    export_as(data_format_id::cded_50k, "sheet.dem", &sheet);
    const std::string described = run("gdalinfo -mm sheet.dem");
    // The sheet has its own grid of 1201 by 1201 posts, whatever the size of the document, which
    // has 3 by 3 here.
    EXPECT_THAT(described, HasSubstr("Size is 1201, 1201"));
    EXPECT_THAT(described, HasSubstr("NoData Value=-32767"));
    EXPECT_THAT(described, HasSubstr("Computed Min/Max=0.000,305.000"));
    // xargs echo -n drops the line break that gdallocationinfo prints, so the answers compare as
    // bare numbers.
    const auto value_near = [&](const char* lon_lat) {
        return run(std::string("gdallocationinfo -valonly -geoloc sheet.dem ") + lon_lat + " | xargs echo -n");
    };
    // Two posts of 0.01 degrees east and south of the corner lies the post of 1000 ft, or 304.8 m.
    // The next place is one post east in the top row, 500 ft or 152.4 m.
    EXPECT_EQ(value_near("-122.98 45.98"), "305");
    EXPECT_EQ(value_near("-122.99 46"), "152");
    EXPECT_EQ(value_near("-122.9 45.9"), "-32767");  // on the sheet, beyond the terrain

    sheet.z_resolution = 0.5F;
    export_as(data_format_id::cded_50k, "halves.dem", &sheet);
    // 304.8 m are 609.6 steps of 0.5 m, rounded to 610, which is 305 m again.
    EXPECT_EQ(run("gdallocationinfo -valonly -geoloc halves.dem -122.98 45.98 | xargs echo -n"), "305");

    local_hf_coordsys local;
    local.set_raster_size(state.hf.size());
    local.enable_elevation_mapping(true);
    local.elevation()->set_units(measurement::find_unit("m"));
    state.set_coordsys(local);
    // CDED takes any projected system, not just UTM, so its refusal is worded differently from
    // that of the plain format.
    EXPECT_THAT([&] { export_as(data_format_id::cded_50k, "local.dem", &sheet); },
                test::throws_text<general_error>("CDED files need a geographic or projected coordinate system."));
}

// GDAL fails on these without a word: a file cut in its first profile, and one whose profile header holds letters
// where its column number stands. Both are refused as the damage that they are.
TEST_F(usgsdem_export, a_damaged_file_is_refused_as_such) {
    set_geographic_document(state, flat_top, "m");
    export_as(data_format_id::usgs_dem, "good.dem");
    const std::string good = folder.read("good.dem");
    constexpr std::size_t first_profile = 1024;  // after the header record
    std::string lettered = good;
    // Six characters replace six, so whatever follows keeps its place and the letters are the one
    // difference from the good file.
    lettered.replace(first_profile + 6, 6, "xxxxxx");
    // The cut file keeps the header record and the first 76 bytes of the profile after it.
    const std::pair<std::string, std::string> damaged[] = {{"cut.dem", good.substr(0, first_profile + 76)},
                                                           {"lettered.dem", lettered}};
    for (const auto& [name, bytes] : damaged) {
        folder.write(name, bytes);
        // Both files still open. The damage has to come to light in read_hf_dataset(), where the
        // refusal is expected.
        auto source = open(data_format_id::usgs_dem, name);
        mesaform::doc_state read;
        EXPECT_THAT(
            [&] { read_hf_dataset(*source, read); },
            test::throws_text<general_error>("The file is damaged or cut short: its samples could not be read."))
            << name;
    }
}

}  // namespace
}  // namespace quorin
