// Navigate > Elevation Mapping.
#include "georef/coordsys/heightfield_coordsys.h"
#include "support/edits_fixture.h"

namespace {

using namespace mesaform;
namespace m = quorin::measurement;

// Sets the unit and the span in the dialog and confirms it.
test::doc_step map_to(test::dialog_user& user, std::string unit, double from, double to) {
    // The numbers and the unit are copied into the step, but the user is held by reference and has
    // to outlive it. The step acts on the document it receives, so it serves both direct calls and
    // the undo check.
    return [&user, unit, from, to](doc& document) {
        user.expect("Elevation Mapping", [=](test::dialog_driver& dialog) {
            dialog.set("Elevation units", unit).set("Span from", from);
            // The far end is disabled when the posts are all at one height. The value of to is
            // then ignored.
            if (dialog.enabled("Span to")) dialog.set("Span to", to);
            dialog.ok();
        });
        EXPECT_EQ(test::run_command("navigate.elevation_mapping", document), quorin::command_result::done);
    };
}

class elevation_mapping : public test::edits_fixture {
protected:
    // Asks the document at each call, so a check made after an edit or an undo sees the mapping of
    // that moment.
    const quorin::elevation_coordsys& mapping() const { return *document.elevation_mapping(); }

    // A local system with posts half a metre apart and elevations in pixels. A raw unit of a ground system is a
    // post's spacing, so a mapping of scale 0.5 in metres leaves the raw elevations as they are.
    void use_local(const test::rows& posts) {
        // The posts are written here and again at the end, so the raw values are exactly the given
        // ones whatever the change of system in between did to them.
        test::set_terrain(document, posts);
        ASSERT_EQ(run("navigate.coordinate_system.local"), quorin::command_result::done);
        auto half_metre = document.coordsys()->clone();
        half_metre->set_linear_unit(m::meter());
        half_metre->set_spacing_x(0.5);
        half_metre->set_spacing_z(0.5);
        half_metre->elevation()->set_units(m::pixel());
        // With scale 1 and base 0 an elevation equals its raw value, so the dialog shows the
        // posts' own lowest and highest numbers as the span.
        half_metre->elevation()->set_scale(1);
        half_metre->elevation()->set_base(0);
        document.set_coordsys(*half_metre);
        document.sync_coordsys();
        test::set_posts(document.hf, posts);
        // The posts were set directly, so the stored lowest and highest values have to be brought
        // up to date before the dialog reads them.
        document.hf.update_range_quietly();
        document.clear_undo_buffer();
    }
};

TEST_F(elevation_mapping, a_real_unit_changes_only_the_mapping) {
    use_local({{0, 250}, {1000, 500}});
    user.expect("Elevation Mapping", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Elevation units"), "Pixels");
        EXPECT_EQ(dialog.text("Span from"), "0");
        EXPECT_EQ(dialog.text("Span to"), "1000");
        EXPECT_TRUE(dialog.enabled("Span to"));
        EXPECT_EQ(dialog.entries("Elevation units").at(0), "None");
        dialog.set("Elevation units", "meters").set("Span from", 0).set("Span to", 500);
        EXPECT_TRUE(dialog.shows("meters")) << "the unit's plural name follows the choice";
        dialog.ok();
    });
    EXPECT_EQ(run("navigate.elevation_mapping"), quorin::command_result::done);
    // Raw 0 to 1000 laid over 0 to 500 m gives 500 / 1000 = 0.5 m per raw unit. That is the post
    // spacing, so the raw values stay as they are and the mapping alone carries the change.
    EXPECT_EQ(mapping().scale(), 0.5);
    EXPECT_EQ(mapping().base(), 0);
    EXPECT_EQ(mapping().units(), m::meter());
    test::expect_posts(document.hf, {{0, 250}, {1000, 500}});
    EXPECT_EQ(last_edit().title, "Set Elevation Mapping");
    EXPECT_EQ(last_edit().description, "Change elevation mapping to 0.000 to 500.000 m");

    document.undo();
    EXPECT_EQ(mapping().scale(), 1);
    EXPECT_EQ(mapping().units(), m::pixel());
}

TEST_F(elevation_mapping, the_lowest_post_lands_on_the_first_end_of_the_span) {
    // Raw 100 goes to 1000 m and raw 300 to 1400 m, or 2 m a unit: 200 becomes 1000 + 100 * 2 =
    // 1200, and 150 becomes 1000 + 50 * 2 = 1100.
    use_local({{100, 200}, {300, 150}});
    map_to(user, "meters", 1000, 1400)(document);
    test::expect_elevations(document, {{1000, 1200}, {1400, 1100}});
}

TEST_F(elevation_mapping, a_ground_system_keeps_the_real_elevations_it_was_given) {
    test::set_terrain(document, {{100, 200}, {300, 150}});
    map_to(user, "feet", 0, 50)(document);
    EXPECT_EQ(mapping().units(), m::find_unit("ft"));
    // The span of 200 covers 50 ft, or 0.25 ft a unit: 200 becomes 100 * 0.25 = 25, and 150
    // becomes 50 * 0.25 = 12.5. The check is on elevations and not on raw posts.
    test::expect_elevations(document, {{0, 25}, {50, 12.5}});
}

TEST_F(elevation_mapping, pixels_rewrite_every_post_in_ascending_order_whatever_is_selected) {
    // The mask selects the first post alone, yet all four are rewritten.
    test::set_terrain(document, {{10, 20}, {30, 50}}, {{test::full, 0}, {0, 0}});
    map_to(user, "Pixels", 100, 0)(document);
    // The span was given as 100 to 0, but the lowest post still gets the lower end. The factor is
    // 100 / (50 - 10) = 2.5, so 20 becomes (20 - 10) * 2.5 = 25. The edit's description keeps the
    // order that was typed.
    test::expect_posts(document.hf, {{0, 25}, {50, 100}});
    EXPECT_EQ(mapping().scale(), 1);
    EXPECT_EQ(mapping().base(), 0);
    EXPECT_EQ(mapping().units(), m::pixel());
    EXPECT_EQ(last_edit().description, "Change elevation mapping to 100.000 to 0.000 px");
}

TEST_F(elevation_mapping, a_zero_span_flattens_every_post_onto_its_end) {
    test::set_terrain(document, {{10, 20}, {30, 50}}, {{test::full, 0}, {0, 0}});
    user.expect("Elevation Mapping", [](test::dialog_driver& dialog) {
        dialog.set("Elevation units", "meters").set("Span from", 7).set("Span to", 7).ok();
    });
    EXPECT_EQ(run("navigate.elevation_mapping"), quorin::command_result::done);
    test::expect_posts(document.hf, {{0, 0}, {0, 0}});
    test::expect_elevations(document, {{7, 7}, {7, 7}});
    // The common elevation of 7 comes from the base, with the posts at raw 0. The scale is 1 and
    // not 0 / 40 = 0, which would leave a mapping that can't be inverted.
    EXPECT_EQ(mapping().scale(), 1);
}

TEST_F(elevation_mapping, a_flat_heightfield_offers_one_end_only) {
    // Equal posts have no span to stretch, so the first end says it all: the raw values become 0
    // and the elevation of 20 m lies in the mapping.
    use_local({{4, 4}, {4, 4}});
    user.expect("Elevation Mapping", [](test::dialog_driver& dialog) {
        EXPECT_FALSE(dialog.enabled("Span to"));
        dialog.set("Elevation units", "meters").set("Span from", 20).ok();
    });
    EXPECT_EQ(run("navigate.elevation_mapping"), quorin::command_result::done);
    test::expect_posts(document.hf, {{0, 0}, {0, 0}});
    test::expect_elevations(document, {{20, 20}, {20, 20}});
}

TEST_F(elevation_mapping, a_raster_system_offers_no_real_unit) {
    test::set_terrain(document, {{0, 1}, {2, 3}});
    ASSERT_EQ(run("navigate.coordinate_system.raster"), quorin::command_result::done);
    user.expect("Elevation Mapping", [](test::dialog_driver& dialog) {
        // The whole list is compared, so a real unit that slipped in anywhere would fail.
        EXPECT_EQ(dialog.entries("Elevation units"), (std::vector<std::string>{"None", "Pixels"}));
        dialog.cancel();
    });
    run("navigate.elevation_mapping");
}

TEST_F(elevation_mapping, a_span_that_is_no_number_keeps_the_dialog_open) {
    use_local({{0, 1}, {2, 3}});
    user.expect("Elevation Mapping", [](test::dialog_driver& dialog) {
        // Setting the text raises nothing yet; the refusal is asked for afterwards, and the cancel
        // then leaves the journal empty.
        dialog.set("Span from", "high");
        EXPECT_FALSE(dialog.refusal().empty());
        dialog.cancel();
    });
    run("navigate.elevation_mapping");
    EXPECT_EQ(document.journal.position(), -1);
}

TEST_F(elevation_mapping, undo_is_exact) {
    // The three steps cover the different kinds of change: posts rewritten as pixels, a real unit
    // with a proper span, and a zero span. The last flattens the posts, so its undo has to bring
    // back heights that can't be computed from the result.
    test::expect_exact_undo(
        {map_to(user, "Pixels", 0, 100), map_to(user, "meters", -5, 20), map_to(user, "meters", 3, 3)});
}

}  // namespace
