// Select Visible: what the camera sees of the terrain.
#include "images/io/picture_loading.h"
#include "settings/visibility_ray_tolerance.h"
#include "support/edits_fixture.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using test::macro;

// A wall across a plain. The columns lie at x = -4 to 4.
void set_up_wall(doc& document) {
    test::set_terrain(document, test::rows(3, {0, 0, 0, 0, 5, 0, 0, 0, 0}));
}

struct picture_loader {
    picture_loader() { quorin::install_picture_loader(); }
};

// As a base, picture_loader is constructed after the fixture but before the view member, so the
// loader is installed by the time the view is made.
class select_visible : public test::edits_fixture, picture_loader {
protected:
    select_visible() {
        set_up_wall(document);
        // The sight line drops 15 over the 8 units to the wall top, so it meets the ground 5 * 8 /
        // 15 = 2.67 behind it.
        window.camera.position.set(-8, 20, 0);              // the wall hides the ground up to x = 2.67
        window.map().set_light_position({4, 20, 0}, true);  // and here down to x = -1.33
    }

    std::string middle_row() const { return test::picture_of(document.selection)[1]; }

    view window{document};
    // A macro is given the document alone, so this pinned view supplies its camera and light. It
    // takes the view's address and must be declared after it.
    pinned_view_scope pinned{&window};
};

TEST_F(select_visible, the_wall_hides_what_lies_behind_it) {
    user.expect_ok("Integrate Selection");
    test::run_command("selection.visible", window);
    EXPECT_EQ(middle_row(), "#####..##");
    EXPECT_EQ(last_edit().title, "Select Visible Pixels");

    user.expect("Integrate Selection",
                [](test::dialog_driver& dialog) { dialog.set("Mode", "Subtract from it").ok(); });
    test::run_command("selection.lit", window);
    EXPECT_EQ(middle_row(), "...#.....");
    EXPECT_EQ(last_edit().description, "Select lit pixels, mode = subtract");

    macro("select_visible from lightsource")(document);
    EXPECT_EQ(middle_row(), "###.#####");
    EXPECT_EQ(last_edit().title, "Select Lit");

    // Inverting leaves the shadowed column, padding widens it to three, and the picture is now of
    // that floating piece. Subtracting the lit columns leaves its middle.
    macro("selection_invert\nselection_pad\nselection_float\nselect_visible from lightsource style subtract")(document);
    EXPECT_EQ(middle_row(), ".#.");
}

TEST_F(select_visible, ground_behind_the_camera_hides_nothing) {
    window.camera.position.set(-2, 1, 0);
    macro("select_visible")(document);
    EXPECT_EQ(middle_row(), "#####....");
}

TEST_F(select_visible, the_tolerance_climbs_over_near_obstacles_and_is_kept_for_a_replay) {
    visibility_ray_tolerance = 2.5;
    // From x = 1 the ray meets the wall after a length of 2.44, within the tolerance, so that
    // column now counts as seen. From x = 2 the length is 4.47 and the wall still hides it.
    macro("select_visible")(document);
    EXPECT_EQ(middle_row(), "######.##");

    const auto select_with_tolerance = [](doc& any) {
        visibility_ray_tolerance = 2.5;
        macro("select_visible")(any);
        // Back at zero before any redo, so a replay matches only if the edit kept its own
        // tolerance.
        visibility_ray_tolerance = 0;
    };
    test::expect_exact_undo({select_with_tolerance}, set_up_wall);
}

}  // namespace
