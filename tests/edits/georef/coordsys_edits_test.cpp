// The Coordinate System submenu and Ground Extents.
#include <cmath>

#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/geodesy/datums.h"
#include "support/edits_fixture.h"

namespace {

using namespace mesaform;
using quorin::coordsys_kind;
using testing::HasSubstr;

// WGS 84 longitudes and latitudes, from 123° W 45° N to 122° W 44° N.
void make_one_degree_square(doc& state) {
    quorin::dem_coordsys cs;
    cs.set_datum(quorin::wgs84_datum);
    cs.set_projection_type(quorin::projection::geographic);
    cs.set_raster_size(state.hf.size());
    cs.set_origin_x(-123);
    cs.set_extent_x(1);
    cs.set_origin_z(45);
    cs.set_extent_z(-1);
    state.set_coordsys(cs);
    state.clear_undo_buffer();
}

test::doc_step switch_to(const char* kind) {
    return [id = std::string("navigate.coordinate_system.") + kind](doc& document) {
        ASSERT_EQ(test::run_command(id, document), quorin::command_result::done);
    };
}

class coordinate_system : public test::edits_fixture {
protected:
    coordinate_system() { make_one_degree_square(document); }
};

TEST_F(coordinate_system, local_keeps_a_geographic_grounds_size_in_metres) {
    EXPECT_TRUE(state_of("navigate.coordinate_system.geographic").checked);
    EXPECT_EQ(run("navigate.coordinate_system.local"), quorin::command_result::done);
    const auto& cs = *document.coordsys();
    ASSERT_EQ(cs.kind(), coordsys_kind::local);
    EXPECT_EQ(cs.linear_unit(), quorin::measurement::meter());
    // A degree of latitude is some 111 km, one of longitude at 44.5° N some 79.4 km.
    EXPECT_NEAR(cs.extent_z(), -111'000, 1'000);
    EXPECT_NEAR(cs.extent_x(), 79'400, 500);
    EXPECT_NEAR(cs.origin_x() / cs.extent_x(), -123, 0.01) << "the origin moves by the same factor";
    EXPECT_EQ(last_edit().title, "Set Coordinate System");
    EXPECT_EQ(last_edit().description, "Set Coordinate System to Local");
    EXPECT_TRUE(state_of("navigate.coordinate_system.local").checked);
    EXPECT_FALSE(state_of("navigate.coordinate_system.geographic").checked);

    document.undo();
    EXPECT_EQ(document.coordsys()->kind(), coordsys_kind::dem);
    EXPECT_DOUBLE_EQ(document.coordsys()->origin_x(), -123);
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_z(), -1);
}

TEST_F(coordinate_system, raster_resets_origin_spacing_and_elevation_mapping) {
    document.coordsys()->elevation()->set_scale(0.5);
    document.coordsys()->elevation()->set_base(7);
    document.coordsys()->elevation()->set_units(quorin::measurement::meter());
    EXPECT_EQ(run("navigate.coordinate_system.raster"), quorin::command_result::done);
    const auto& cs = *document.coordsys();
    EXPECT_EQ(cs.kind(), coordsys_kind::raster);
    EXPECT_EQ(cs.axis(quorin::ground_axis::x).v0, 0);
    EXPECT_EQ(cs.spacing_x(), 1);
    EXPECT_EQ(cs.elevation()->scale(), 1);
    EXPECT_EQ(cs.elevation()->base(), 0);
    EXPECT_EQ(cs.elevation()->units(), quorin::measurement::pixel());
    EXPECT_FALSE(state_of("navigate.ground_extents").enabled);
    EXPECT_EQ(last_edit().description, "Set Coordinate System to Raster");
}

TEST_F(coordinate_system, choosing_the_present_kind_makes_no_edit) {
    EXPECT_EQ(run("navigate.coordinate_system.geographic"), quorin::command_result::done);
    EXPECT_EQ(document.journal.position(), -1);
}

TEST_F(coordinate_system, every_switch_replays_exactly) {
    test::expect_exact_undo({switch_to("local"), switch_to("raster"), switch_to("geographic")}, [](doc& document) {
        test::make_rough(document);
        make_one_degree_square(document);
    });
}

}  // namespace
