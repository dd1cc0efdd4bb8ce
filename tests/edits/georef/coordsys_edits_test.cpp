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
    // The size is taken from the heightfield at the time of the call, so terrain of another size
    // has to be made before this function runs.
    cs.set_raster_size(state.hf.size());
    cs.set_origin_x(-123);
    cs.set_extent_x(1);
    cs.set_origin_z(45);
    // The extent is negative because the rows run south from the origin at 45°.
    cs.set_extent_z(-1);
    state.set_coordsys(cs);
    // Tests that expect a journal position of -1, or undo back to the square, need this
    // preparation to be out of the history.
    state.clear_undo_buffer();
}

test::doc_step switch_to(const char* kind) {
    // The step owns its command name as a string, so it does not depend on the life of the pointer
    // passed in.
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
    // Scaling the extent without the origin would move the ground relative to its own size: an
    // origin of -123 with a width of 1 must stay 123 widths west of zero.
    EXPECT_NEAR(cs.origin_x() / cs.extent_x(), -123, 0.01) << "the origin moves by the same factor";
    EXPECT_EQ(last_edit().title, "Set Coordinate System");
    EXPECT_EQ(last_edit().description, "Set Coordinate System to Local");
    EXPECT_TRUE(state_of("navigate.coordinate_system.local").checked);
    EXPECT_FALSE(state_of("navigate.coordinate_system.geographic").checked);

    // The lines below ask the document again instead of using cs, which was taken before the undo.
    // The kind that comes back is dem, the one behind the geographic menu entry.
    document.undo();
    EXPECT_EQ(document.coordsys()->kind(), coordsys_kind::dem);
    EXPECT_DOUBLE_EQ(document.coordsys()->origin_x(), -123);
    EXPECT_DOUBLE_EQ(document.coordsys()->extent_z(), -1);
}

TEST_F(coordinate_system, raster_resets_origin_spacing_and_elevation_mapping) {
    // The mapping is set directly and not through a command, with values that differ from the
    // expected 1, 0 and pixels, so that the reset can be seen.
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
    // A raster has no place on the ground to edit, so the command is disabled along with the
    // switch.
    EXPECT_FALSE(state_of("navigate.ground_extents").enabled);
    EXPECT_EQ(last_edit().description, "Set Coordinate System to Raster");
}

TEST_F(coordinate_system, choosing_the_present_kind_makes_no_edit) {
    EXPECT_EQ(run("navigate.coordinate_system.geographic"), quorin::command_result::done);
    // The command still reports done, but a position of -1 means that the journal holds nothing.
    EXPECT_EQ(document.journal.position(), -1);
}

TEST_F(coordinate_system, every_switch_replays_exactly) {
    // The order inside the set-up matters: make_one_degree_square reads the size of the
    // heightfield, so the rough ground must exist first.
    test::expect_exact_undo({switch_to("local"), switch_to("raster"), switch_to("geographic")}, [](doc& document) {
        test::make_rough(document);
        make_one_degree_square(document);
    });
}

namespace ground_extents_cases {

using quorin::axis_style;
using quorin::digital_axis;
using quorin::ground_axis;

// The style decides what v1 means: a length, the spacing of the posts or the position of the far
// end. The same pair 40 and 10 is thus an axis from 40 to 10 with start_and_end, but one 10 long
// with start_and_extent.
digital_axis make_axis(axis_style style, int fixedend, double v0, double v1) {
    digital_axis made;
    made.style = style;
    made.fixedend = fixedend;
    made.v0 = v0;
    made.v1 = v1;
    return made;
}

// The script finds the fields by these names. The entry chosen under "meaning" decides how the
// second number is read: as the opposite edge, the whole width or the size of one pixel.
constexpr const char* we_edge = "West-east axis/edge located at";
constexpr const char* we_end = "West-east axis edge";
constexpr const char* we_meaning = "West-east axis meaning";
constexpr const char* we_second = "West-east axis second number";
constexpr const char* ns_edge = "North-south axis/edge located at";
constexpr const char* ns_meaning = "North-south axis meaning";
constexpr const char* ns_second = "North-south axis second number";

// A 24 x 16 local document, posts 1 m apart from (0, 0).
using ground_extents = test::edits_fixture;

TEST_F(ground_extents, reads_any_unit_of_the_kind_and_keeps_the_typed_place) {
    test::make_rough(document);
    user.expect("Ground Extents", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text(we_edge), "0 m");
        EXPECT_EQ(dialog.entries("Units").size(), quorin::measurement::length_units().size());
        // A typed length may mix units and is converted to the chosen one: 1 km 250 m is stored as
        // 1.25 and 2300 m as 2.3. The north-south axis is not touched and still has to be
        // converted, or its posts would lie 1 km apart.
        dialog.set("Units", "kilometers").set(we_edge, "1 km 250 m").set(we_meaning, "Heightfield width is");
        dialog.set(we_second, "2300 m").ok();
    });
    EXPECT_EQ(run("navigate.ground_extents"), quorin::command_result::done);
    const auto& cs = *document.coordsys();
    EXPECT_EQ(cs.linear_unit().abbreviation, std::string_view("km"));
    EXPECT_EQ(cs.axis(ground_axis::x), make_axis(axis_style::start_and_extent, 0, 1.25, 2.3));
    EXPECT_DOUBLE_EQ(cs.spacing_z(), 0.001) << "the untouched spacing of 1 m, converted";
    EXPECT_EQ(last_edit().title, "Set Ground Extents");
    EXPECT_EQ(last_edit().description, "Change ground extents");
    document.undo();
    EXPECT_EQ(document.coordsys()->linear_unit(), quorin::measurement::meter());
    // Undo brings back the style and the unit as well as the numbers.
    EXPECT_EQ(document.coordsys()->axis(ground_axis::x), make_axis(axis_style::start_and_spacing, 0, 0, 1));
}

TEST_F(ground_extents, an_edge_given_at_the_far_end_becomes_the_start) {
    test::make_rough(document);
    user.expect("Ground Extents", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.entries(we_meaning)[0], "East edge located at");
        dialog.set(we_end, "East");
        // The first meaning names the edge opposite to the chosen one, so its text changes with
        // the choice. That is why the north-south list below is set by its index 0.
        EXPECT_EQ(dialog.entries(we_meaning)[0], "West edge located at");
        EXPECT_EQ(dialog.text(we_meaning), "Pixel width is") << "the meaning stays";
        dialog.set(we_edge, "100 m").set(we_meaning, "Heightfield width is").set(we_second, "46 m");
        dialog.set("North-south axis edge", "South").set(ns_edge, "10 m").set(ns_meaning, 0).set(ns_second, "40 m");
        dialog.ok();
    });
    EXPECT_EQ(run("navigate.ground_extents"), quorin::command_result::done);
    const auto& cs = *document.coordsys();
    // The east edge at 100 less the width of 46 puts the start at 54. On the other axis the south
    // edge at 10 becomes the end, and the opposite edge at 40 the start.
    EXPECT_EQ(cs.axis(ground_axis::x), make_axis(axis_style::start_and_extent, 0, 54, 46));
    EXPECT_DOUBLE_EQ(cs.origin_x() + cs.extent_x(), 100) << "the east edge lies where it was typed";
    EXPECT_EQ(cs.axis(ground_axis::z), make_axis(axis_style::start_and_end, 0, 40, 10));
}

// The size checked is the second number, not the far edge that the first row gives.
TEST_F(ground_extents, a_size_from_the_far_edge_is_checked_and_not_the_edge) {
    test::make_rough(document);
    user.expect("Ground Extents", [](test::dialog_driver& dialog) {
        dialog.set(we_end, "East").set(we_edge, "100 m").set(we_meaning, "Heightfield width is").set(we_second, "0 m");
        EXPECT_EQ(dialog.refusal(), "Please specify a non-zero west-east extent distance.");
        // A far edge at 0 is accepted, which shows that the test for zero looks at the width
        // alone. The start is then 0 - 46 = -46.
        dialog.set(we_edge, "0 m").set(we_second, "46 m").ok();
    });
    EXPECT_EQ(run("navigate.ground_extents"), quorin::command_result::done);
    EXPECT_EQ(document.coordsys()->axis(ground_axis::x), make_axis(axis_style::start_and_extent, 0, -46, 46));
}

TEST_F(ground_extents, an_axis_kept_from_its_far_end_is_shown_from_its_start) {
    test::make_rough(document);
    auto cs = document.coordsys()->clone();
    // The dialog shows this axis with its edge at 23 + 7 = 30 and a size of 23. Pressing OK
    // without typing anything stores it in that form, with fixedend 0.
    cs->axis(ground_axis::x) = make_axis(axis_style::start_and_extent, 1, 23, 7);
    document.set_coordsys(*cs);
    document.clear_undo_buffer();
    user.expect("Ground Extents", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text(we_end), "West");
        EXPECT_EQ(dialog.text(we_edge), "30 m");
        EXPECT_EQ(dialog.text(we_second), "23 m");
        dialog.ok();
    });
    EXPECT_EQ(run("navigate.ground_extents"), quorin::command_result::done);
    EXPECT_EQ(document.coordsys()->axis(ground_axis::x), make_axis(axis_style::start_and_extent, 0, 30, 23));
}

TEST_F(ground_extents, refuses_bad_numbers_and_stays_on_the_field) {
    test::make_rough(document);
    // The string needs a name of its own, because the table keeps just a pointer to its
    // characters.
    const std::string huge_length = std::string(400, '9') + " m";  // more than a double holds
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {we_edge, "2°", "Different measurement categories cannot be used together (e.g., degrees with meters)."},
        {ns_second, "", "Empty measurement string"},
        {we_second, "0 m", "Please specify a non-zero west-east extent distance."},
        {ns_second, "0 ft", "Please specify a non-zero north-south extent distance."},
        {we_second, huge_length.c_str(), "text does not resolve to a number"},
    };
    for (const auto& bad : cases) {
        user.expect("Ground Extents", [&bad](test::dialog_driver& dialog) {
            dialog.set(bad.field, bad.text);
            EXPECT_EQ(dialog.refusal(), bad.message);
            // The focus must be on the field at fault, so that the user can correct it at once.
            EXPECT_TRUE(dialog.has_focus(bad.field)) << bad.message;
            // Each row gets a dialog of its own and cancels it, so no bad value carries over to
            // the next row and the journal stays empty.
            dialog.cancel();
        });
        run("navigate.ground_extents");
    }
    EXPECT_EQ(document.journal.position(), -1);
}

// Each refused row breaks one rule: 179 + 2 = 181 passes the east limit, and sixteen rows of 0.01°
// starting at -88.9 end beyond -89. The last row runs from -179 to -177 and is accepted.
TEST_F(ground_extents, degrees_must_run_east_and_south_within_the_globe) {
    make_one_degree_square(document);
    const struct {
        const char* west;
        const char* width;
        const char* north;
        const char* pixel_breadth;
        const char* message;  // empty when accepted
    } cases[] = {
        {"-123", "1", "45", "0.01", "Please specify a negative north-south extent direction."},
        {"-123", "-1", "45", "-0.01", "Please specify a positive east-west extent direction."},
        {"179", "2", "45", "-0.01", "The longitude of the east side is above 180 degrees."},
        {"-181", "2", "45", "-0.01", "The longitude of the west side is above 180 degrees."},
        {"-123", "1", "89.5", "-0.01", "The latitude of the north side is above 89 degrees."},
        {"-123", "1", "-88.9", "-0.01", "The latitude of the south side is above 89 degrees."},
        {"-179", "2", "45", "-0.01", ""},
    };
    for (const auto& c : cases) {
        user.expect("Ground Extents", [&c](test::dialog_driver& dialog) {
            // A geographic system offers degrees alone, where the local one offers the units of
            // length.
            EXPECT_EQ(dialog.entries("Units"), std::vector<std::string>{"degrees"});
            dialog.set(we_edge, std::string(c.west) + " °").set(we_meaning, "Heightfield width is");
            dialog.set(we_second, std::string(c.width) + " deg").set(ns_edge, std::string(c.north) + " °");
            dialog.set(ns_meaning, "Pixel breadth is").set(ns_second, std::string(c.pixel_breadth) + " °");
            // An empty message marks the accepted row, which must leave here: after OK there is no
            // refusal to read and nothing to cancel.
            if (*c.message == 0) return dialog.ok();
            EXPECT_EQ(dialog.refusal(), c.message);
            dialog.cancel();
        });
        run("navigate.ground_extents");
    }
    // These values come from the accepted row, the one that changes the document.
    EXPECT_DOUBLE_EQ(document.coordsys()->origin_x(), -179);
    EXPECT_DOUBLE_EQ(document.coordsys()->spacing_z(), -0.01);
}

TEST_F(ground_extents, an_untouched_arcsecond_keeps_every_digit) {
    make_one_degree_square(document);
    auto cs = document.coordsys()->clone();
    cs->axis(ground_axis::z) = make_axis(axis_style::start_and_spacing, 0, 45, -1.0 / 3600);
    document.set_coordsys(*cs);
    document.clear_undo_buffer();
    user.expect("Ground Extents", [](test::dialog_driver& dialog) {
        // The text is rounded to six decimals, while -1/3600 is -0.00027777 and so on. Reading the
        // untouched text back would store -0.000278, so OK has to keep the original number, and
        // the check at the end compares it exactly.
        EXPECT_EQ(dialog.text(ns_second), "-0.000278 °");
        dialog.ok();
    });
    EXPECT_EQ(run("navigate.ground_extents"), quorin::command_result::done);
    EXPECT_EQ(document.coordsys()->axis(ground_axis::z).v1, -1.0 / 3600);
}

}  // namespace ground_extents_cases

}  // namespace
