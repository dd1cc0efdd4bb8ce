// The raytrace benchmarks' yardstick renders the picture that the raytracer renders: POV-Ray's height field of the
// same terrain, through the same camera, meets the ground in the same pixels.
#include "povray_scene.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "foundation/drawing/dib.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "render/raytracer/raytracer.h"
#include "support/grids.h"
#include "support/view_fixture.h"
#include "views/scene/scene_pane.h"

namespace mesaform {
namespace {

constexpr QSize picture_size{480, 270};
const quorin::FVector light{-150, 400, 0};

class povray_yardstick : public test::view_fixture {
protected:
    // Hills whose ridges stand against the sky beyond the far edge, seen at an angle from a corner at 16:9, with
    // rough ground down to the single post that the two renderers must cut into triangles alike.
    povray_yardstick() {
        quorin::heightfield hills;
        test::set_posts(hills, 161, 161, [](int column, int row) {
            return 40 + 30 * std::sin(column / 9.0f) * std::cos(row / 13.0f) + test::rough(column, row) / 25;
        });
        hills.update_range();
        set_terrain(hills);
        open_view();
        view->camera.position = {-110, 75, -120};
        view->camera.look_at({0, 40, 0});
        view->camera.fov = 60;
        view->scene().set_light_position(light);
    }

    // What share of the pixels the raytracer and POV-Ray disagree on, whether the ground is there; and what share
    // the raytracer finds ground in.
    std::pair<double, double> differences() {
        quorin::dib picture;
        picture.create(picture_size.width(), picture_size.height(), 24, quorin::row_order::top_down);
        raytracer_hitmap hitmap;
        raytrace_job job;
        job.shown = view.get();
        job.settings = &document.raytracer;
        job.width = picture_size.width();
        job.height = picture_size.height();
        job.picture = &picture;
        job.hitmap = &hitmap;
        job.calibrate = true;  // as the scene pane raytraces, and the benchmark with it
        raytracer tracer(job);
        tracer.raytrace();

        const bench::povray_scene pov(document.hf, tracer, picture_size, light, bench::povray_look::flat);
        const auto ran =
            pov.run(quorin::count_strips(quorin::int_rect::of_size(picture_size.width(), picture_size.height())));
        EXPECT_TRUE(ran) << "POV-Ray did not run";
        const QImage rendered(QString::fromStdString(pov.rendered().string()));
        EXPECT_EQ(rendered.size(), picture_size);
        if (rendered.size() != picture_size) return {1, 0};

        int differing = 0;
        int ground = 0;
        for (int y = 0; y < picture_size.height(); ++y) {
            for (int x = 0; x < picture_size.width(); ++x) {
                const QRgb pixel = rendered.pixel(x, y);
                const bool ours = hitmap.kind_is(x, y, static_cast<std::uint8_t>(object_kind::heightfield));
                const bool theirs = qRed(pixel) > qBlue(pixel);
                ground += ours;
                differing += ours != theirs;
            }
        }
        const double pixels = picture_size.width() * picture_size.height();
        return {differing / pixels, ground / pixels};
    }
};

TEST_F(povray_yardstick, meets_the_ground_in_the_pixels_that_the_raytracer_does) {
    const auto [differing, ground] = differences();
    // Both kinds of pixel fill much of the picture, so that the camera's every part counts.
    EXPECT_GT(ground, 0.3);
    EXPECT_LT(ground, 0.8);
    EXPECT_LE(differing, 0.001);
}

}  // namespace
}  // namespace mesaform
