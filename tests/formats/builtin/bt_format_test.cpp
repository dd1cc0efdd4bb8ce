// The Binary Terrain and Terragen formats.
#include <gmock/gmock.h>

#include "document/document_hooks.h"
#include "formats/builtin/bt_format.h"
#include "formats/export/export_dataset.h"
#include "formats/gdal/gdal_dataset.h"
#include "formats/gdal/gdal_fixture.h"
#include "formats/io/format_hooks.h"
#include "formats/io/msfdoc_dataset.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/text_utilities.h"
#include "georef/coordsys/simple_coordsys.h"
#include "support/dialog_user.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Builds a small document with 10 units between its posts and elevations in a unit of choice, then
// exports it. The tests read the file back through GDAL, or go the other way and load a terrain
// that GDAL wrote.
class bt_and_terragen : public test::gdal_fixture {
protected:
    void set_document(const test::rows& posts, const char* unit = "m") {
        test::set_posts(state.hf, posts);
        state.selection.reset_to_heightfield();
        local_hf_coordsys system;
        system.set_raster_size(state.hf.size());
        // In GDAL's order this is an origin at 0, 0 with columns 10 apart and rows 10 apart. The
        // minus sign makes the rows run from north to south.
        system.set_geotransform({0, 10, 0, 0, 0, -10});
        system.enable_elevation_mapping(true);
        system.elevation()->set_units(measurement::find_unit(unit));
        state.set_coordsys(system);
    }

    void export_as(data_format_id format, const std::string& name, const hf_write_params* params = nullptr) {
        hf_output_ref target(folder.path(name), format);
        target.reset_params();
        // Without parameters the format's defaults stay; otherwise the caller's choices replace
        // them.
        if (params) target.params()->assign(*params);
        mesaform::export_document_heightfield(state, target);
    }

    mesaform::doc_state state;
};

TEST_F(bt_and_terragen, bt_writes_32_bit_floats_by_default) {
    const bt_write_params defaults;
    EXPECT_EQ(defaults.description(), "Pixel type: Float32\n");
    // The size is counted in bytes here: 4 for Float32, and 2 for Int16 in the next test.
    EXPECT_EQ(defaults.bits_per_sample, 4);
    EXPECT_EQ(defaults.payload_size(), 25U);

    // The fraction in 1.25 would be lost if the file held integers, so reading it back proves the
    // type as well as the value.
    set_document({{1.25, 2}, {3, 4}});
    export_as(data_format_id::binary_terrain, "float.bt");
    EXPECT_THAT(info("float.bt"), HasSubstr("Type=Float32"));
    EXPECT_EQ(values_at("float.bt", 0, 0), "1.25");
}

TEST_F(bt_and_terragen, bt_takes_the_type_chosen_in_its_dialog) {
    bt_write_params params;
    {
        // The inner block ends this dialog user before the test makes another one further down.
        test::dialog_user user;
        user.expect("Binary Terrain Export Options", [](test::dialog_driver& dialog) {
            EXPECT_THAT(dialog.entries("Pixel datatype"), ElementsAre("Int16", "Int32", "Float32"));
            EXPECT_EQ(dialog.text("Pixel datatype"), "Float32");
            dialog.set("Pixel datatype", "Int16").ok();
        });
        const test::scratch_folder logs;
        command_log().open(pathspec(logs.path("log")), "wb");
        EXPECT_TRUE(params.edit(nullptr));
        // The log must be closed before it is read, so that its last lines have reached the file.
        command_log().close();
        EXPECT_THAT(replace_all(logs.read("log"), "\r\n", "\n"),
                    HasSubstr("bt_export_dialog::DoDataExchange(Opening)\n\ttype = Float32\n"
                              "bt_export_dialog::DoDataExchange(Closing)\n\ttype = Int16\n"));
    }
    EXPECT_EQ(params.data_type, GDT_Int16);
    EXPECT_EQ(params.bits_per_sample, 2);
    EXPECT_EQ(params.description(), "Pixel type: Int16\n");

    // Halves round away from zero: 1.5 is written as 2 and -2.5 as -3.
    set_document({{1.5, -2.5}, {3, 4}});
    export_as(data_format_id::binary_terrain, "int.bt", &params);
    EXPECT_THAT(info("int.bt"), HasSubstr("Type=Int16"));
    EXPECT_EQ(values_at("int.bt", 0, 0), "2");
    EXPECT_EQ(values_at("int.bt", 1, 0), "-3");

    test::dialog_user user;
    user.expect("Binary Terrain Export Options", [](test::dialog_driver& dialog) { dialog.cancel(); });
    // Cancelling returns false and must leave the Int16 chosen earlier.
    EXPECT_FALSE(params.edit(nullptr));
    EXPECT_EQ(params.data_type, GDT_Int16);
}

TEST_F(bt_and_terragen, bt_voids_stay_voids_in_any_unit) {
    set_document({{1, 2, 3}, {4, 5, 6}}, "km");
    // The selected posts 4 and 6 bound the area that is exported, which is the second row alone.
    // Post 5 lies between them without being selected, so it becomes a void.
    test::set_values(state.selection, {{0, 0, 0}, {65535, 0, 65535}});
    mesaform::msfdoc_dataset source;
    source.attach(state);
    mesaform::export_dataset(source, hf_output_ref(folder.path("km.bt"), data_format_id::binary_terrain));
    // The file holds metres, so 4 km becomes 4000. The void marker must not be scaled along with
    // the posts, or it would no longer read as -32768.
    EXPECT_EQ(values_at("km.bt", 0, 0), "4000");
    EXPECT_EQ(values_at("km.bt", 1, 0), "-32768");
    EXPECT_EQ(values_at("km.bt", 2, 0), "6000");
}

TEST_F(bt_and_terragen, terragen_always_writes_floats_and_refuses_a_flat_range) {
    set_document({{0, 150}, {300, 75}});
    const hf_format& terragen = hf_formats::instance().get(data_format_id::terragen);
    // These parameters ask for Int16, to show that the Terragen layout pays no heed to them and
    // stays at Float32.
    const bt_write_params integers = [] {
        bt_write_params params;
        params.data_type = GDT_Int16;
        return params;
    }();
    gdal_output_layout layout;
    dynamic_cast<const GDAL_hf_format&>(terragen).choose_output_layout(&integers, false, layout);
    EXPECT_EQ(layout.data_type, GDT_Float32);
    export_as(data_format_id::terragen, "hills.ter");
    // The "Descaled" line gives the elevation after the band's scale and offset are applied.
    // Scaled storage is not exact, hence the tolerance of 0.01.
    EXPECT_NEAR(std::stod(run("gdallocationinfo hills.ter 0 1 | grep Descaled | sed 's/.*: //'")), 300, 0.01);

    // With all posts at 7 there is no range between lowest and highest to scale by, and the export
    // must fail with an error.
    set_document({{7, 7}, {7, 7}});
    EXPECT_THAT([&] { export_as(data_format_id::terragen, "flat.ter"); },
                test::throws_text<general_error>("can't create GDAL dataset for writing"));

    // Without a ground spacing the driver would leave a terrain that nothing can read, and say nothing.
    set_document({{0, 150}, {300, 75}});
    // The elevations have their metres here, but a plain raster has no units on the ground, so the
    // refusal can come from the missing spacing alone.
    const auto raster = heightfield_coordsys::create(coordsys_kind::raster);
    raster->set_raster_size(state.hf.size());
    raster->enable_elevation_mapping(true);
    raster->elevation()->set_units(measurement::meter());
    state.set_coordsys(*raster);
    EXPECT_THAT([&] { export_as(data_format_id::terragen, "raster.ter"); },
                test::throws_text<general_error>("Terragen terrains need a coordinate system with ground units."));
    // The refusal has to come before a file is left on the disk.
    EXPECT_FALSE(pathspec(folder.path("raster.ter")).exists());
}

TEST_F(bt_and_terragen, a_terragen_terrain_opens_as_a_document) {
    grid_file({{0, 150}, {300, 75}});
    // The two options tell the Terragen driver the range of elevations to fit into its scale, here
    // exactly the lowest and highest post.
    run("gdal_translate -q -of Terragen -co MINUSERPIXELVALUE=0 -co MAXUSERPIXELVALUE=300 posts.asc hills.ter");
    // The hooks must be installed before the document side asks for them, since the reading below
    // goes through them.
    mesaform::install_format_hooks();
    const auto& hooks = mesaform::document_hooks();
    EXPECT_TRUE(hooks.is_known_hf_format(data_format_id::terragen));
    // The cast makes an id that is not a known heightfield format, to see that the answer is not
    // simply true for any number.
    EXPECT_FALSE(hooks.is_known_hf_format(data_format_id{3}));

    hooks.read_terragen(folder.path("hills.ter"), state, nullptr);
    // Stops the test if the size is wrong, because the checks below read posts by their place.
    ASSERT_EQ(state.hf.size(), (int_size{2, 2}));
    const elevation_coordsys& mapping = *state.elevation_mapping();
    EXPECT_STREQ(mapping.units().abbreviation, "m");
    EXPECT_NEAR(mapping.to_real(state.hf.elevation(0, 1)), 300, 0.01);
    EXPECT_NEAR(mapping.to_real(state.hf.elevation(1, 0)), 150, 0.01);
    EXPECT_NEAR(mapping.to_real(state.hf.elevation(0, 0)), 0, 0.01);
}

}  // namespace
}  // namespace quorin
