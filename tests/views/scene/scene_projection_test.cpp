// The pane's projection worked out without OpenGL, against what OpenGL and GLU make of the same camera.
#include "views/scene/geometry/scene_projection.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/grids.h"
#include "support/view_fixture.h"
#include "views/layout/pane_layout.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using namespace quorin;

// Checks that project_scene() computes the same pixels from a camera as the pane's own picking
// projection. The fixture opens a view and sizes its scene pane; the test then sets each camera on
// the view, takes both projections from that state, and sends the same points through the two.
// Points that went through the computed transform are also taken back, to show that it can be
// reversed.
class projection : public test::view_fixture {
protected:
    projection() {
        open_view();
        view->panes().resize_scene_to({500, 300});
        // Runs the event loop for 250 ms, so that the new size can take effect before a test uses
        // the pane.
        QTest::qWait(250);
    }
};

TEST_F(projection, lands_where_opengl_puts_the_same_points) {
    heightfield terrain;
    test::set_posts(terrain, 101, 61, test::rough);
    set_terrain(terrain);
    scene_pane& pane = view->scene();

    struct camera_case {
        FVector position;
        FVector target;
        float fov;
    };
    for (const camera_case& shot :
         {camera_case{{0, 80, -120}, {10, 0, 5}, 50}, camera_case{{-60, 20, 40}, {0, 30, 0}, 90},
          camera_case{{5, 300, 1}, {0, 0, 0}, 20}}) {
        view->camera.position = shot.position;
        view->camera.look_at(shot.target);
        view->camera.fov = shot.fov;
        const pixel_projection by_opengl = pane.picking_projection();
        const scene_projection by_hand = project_scene(pane, view->camera, pane.picture_size());

        for (const FVector scene_point : {FVector{0, 0, 0}, FVector{-40, 55, 25}, FVector{30, 10, -20}}) {
            const std::optional<DPoint> expected = by_opengl.pixel_of(scene_point);
            // The computed transform takes z with the opposite sign and its y runs the other way,
            // hence the negated z here and the height minus y below.
            const std::optional<DVector> seen =
                by_hand.transform.project({scene_point.x, scene_point.y, -scene_point.z});
            ASSERT_TRUE(expected && seen);
            EXPECT_NEAR(seen->x, expected->x, 0.01) << shot.fov;
            EXPECT_NEAR(pane.picture_size().height - seen->y, expected->y, 0.01) << shot.fov;
            EXPECT_GT(seen->z, 0);
            EXPECT_LT(seen->z, 1);

            const std::optional<DVector> back = by_hand.transform.unproject(*seen);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->x, scene_point.x, 1e-6);
            EXPECT_NEAR(back->z, -scene_point.z, 1e-6);
        }
    }
}

}  // namespace
