// Stopping a scanline rendering: Escape seen by the pass that makes the random draws ends it after the cell where it
// was seen, also while that pass runs ahead on the next band; Escape seen by the progress display ends it as the
// user's cancel. Either way what was drawn stays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <numeric>

#include "foundation/drawing/dib.h"
#include "render/raytracer/render_masks.h"
#include "render/scanline/scanline_renderer.h"
#include "render/scanline/scanline_scene.h"
#include "render/scanline/scanline_settings.h"
#include "support/view_fixture.h"
#include "views/layout/pane_layout.h"
#include "views/scene/geometry/scene_projection.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"

namespace {

using namespace mesaform;
using namespace quorin;

constexpr _RGBcolor white{1, 1, 1};

// What the scene hands over, in order. Asked whether to stop, it says yes once, the first time it is asked while the
// draws for the next band are being made beside the drawing of a band that has drawn something.
class recording_target : public scanline_target, public scanline_part {
public:
    explicit recording_target(bool stop_ahead) : stop_ahead_(stop_ahead) {}

    bool wants_colors() const override { return true; }

    void draw_parts(const scanline_part_drawing& draw, const scanline_load&,
                    const std::function<void()>& beside) override {
        draw(*this, {});
        if (!beside) return;
        deciding_ahead_ = true;
        beside();
        deciding_ahead_ = false;
    }

    bool stop_requested() override {
        if (!stop_ahead_ || !deciding_ahead_ || stopped || triangles.empty()) return false;
        return stopped = true;
    }

    void draw_triangle(const std::array<scanline_vertex, 3>& corners, bool) override {
        triangles.push_back({corners[0].position, corners[1].position, corners[2].position});
    }
    void draw_box(const scanline_box&) override {}

    void row_finished(int row, const std::optional<int_rect>&) override { rows.push_back(row); }
    void progress(float fraction) override {
        fractions.push_back(fraction);
        rows_before_progress.push_back(rows.size());
    }

    std::vector<std::array<FVector, 3>> triangles;
    std::vector<int> rows;
    std::vector<float> fractions;
    std::vector<std::size_t> rows_before_progress;  // how many rows were finished when each fraction came
    bool stopped = false;

private:
    bool stop_ahead_;
    bool deciding_ahead_ = false;
};

class scanline_stop : public test::view_fixture {
protected:
    scanline_stop() {
        add_scanline_commands(quorin::commands());
        open_view();
        view->panes().resize_scene_to({300, 200});
        QTest::qWait(250);
        view->hf_vis.colormap.set_two_color_ramp(white, white);
        pane().aspects.objects.shown.water = false;
        view->camera.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        view->camera.fov = 60;
    }

    scene_pane& pane() { return view->scene(); }

    // The scene's passes straight into `target`, without the command around them.
    bool run_scene(scanline_render_settings& settings, recording_target& target) {
        const int_size size = pane().picture_size();
        const scene_projection projection = project_scene(pane(), view->camera, size);
        const FVector eye{view->camera.position.x, view->camera.position.y, -view->camera.position.z};
        const scanline_view seen(projection.transform, projection.near_plane, size, 1, eye);
        hf_shading_context shading(*view);
        shading.begin();
        rendermask_usage bumps(settings.bump_mask, document.selection);
        rendermask_usage rocks(settings.rock_mask, document.selection);
        bumps.begin();
        rocks.begin();
        scanline_scene scene(pane(), settings, seen, shading, {bumps, rocks}, target);
        return scene.run();
    }

    std::vector<std::uint8_t> picture_bytes() {
        const dib& picture = pane().scene_dib();
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < picture.height(); ++y) {
            bytes.insert(bytes.end(), picture.picture_row(y), picture.picture_row(y) + picture.width() * 3);
        }
        return bytes;
    }
};

// Flat posts 257 wide make bands of 128 rows of cells. The view takes in the rows about a band's end: of the first
// band, or of the third, which is worked out beside the drawing of the first and has its draws made in the room that
// the first hands on; the stop is seen in the band after it.
TEST_F(scanline_stop, escape_seen_while_the_next_band_is_decided_ends_the_rendering_after_that_cell) {
    struct stop_case {
        int rows;
        float camera_z;
        int band_end;  // the first row of cells of the band where the stop is seen
    };
    for (const stop_case& scene : {stop_case{257, 0, 128}, stop_case{513, -128, 384}}) {
        set_terrain(heightfield(257, scene.rows));
        view->camera.position = {0, 40, scene.camera_z};
        scanline_render_settings settings;
        settings.bumpy_terrain = true;  // cells of some 4 pixels: bumps of 3 x 3 and 5 x 5 posts

        const auto run = [&](recording_target& target) { return run_scene(settings, target); };
        recording_target whole(false);
        ASSERT_TRUE(run(whole));
        recording_target stopped(true);
        EXPECT_FALSE(run(stopped));
        ASSERT_TRUE(stopped.stopped);

        // The cell of a triangle, by its corner nearest to the first post: the posts lie at -128 to 128 across, and
        // from half the rows before the middle to half after it.
        const float first_row = -static_cast<float>(scene.rows - 1) / 2;
        const auto cell_of = [first_row](const std::array<FVector, 3>& triangle) {
            float x = triangle[0].x, z = triangle[0].z;
            for (const FVector& corner : triangle) {
                x = std::min(x, corner.x);
                z = std::min(z, corner.z);
            }
            return int_point{static_cast<int>(std::floor(x + 128)), static_cast<int>(std::floor(z - first_row))};
        };
        // What was drawn is what a whole rendering draws first, up to and with every triangle of the cell where the
        // stop was seen, which lies in the band after the view's first.
        const std::size_t drawn = stopped.triangles.size();
        ASSERT_GT(drawn, 0u) << scene.rows;
        ASSERT_LT(drawn, whole.triangles.size()) << scene.rows;
        for (std::size_t i = 0; i < drawn; ++i) ASSERT_EQ(stopped.triangles[i], whole.triangles[i]) << i;
        const int_point last = cell_of(stopped.triangles.back());
        EXPECT_NE(cell_of(whole.triangles[drawn]), last) << scene.rows;
        EXPECT_GE(last.y, scene.band_end) << scene.rows;
        EXPECT_LT(last.y, scene.band_end + 128) << scene.rows;
        EXPECT_GT(whole.triangles.size() - drawn, 100u) << scene.rows;

        // Every row before the stop is finished, and none from its row on.
        std::vector<int> rows_before(static_cast<std::size_t>(last.y));
        std::iota(rows_before.begin(), rows_before.end(), 0);
        EXPECT_EQ(stopped.rows, rows_before) << scene.rows;
        EXPECT_EQ(whole.rows.size(), static_cast<std::size_t>(scene.rows - 1)) << scene.rows;
    }
}

// Progress is told once for each band of rows, when all of them are shown, with the fraction of the band's last row:
// (r + 1) / (rows - 1) of the pass, which takes [0, 0.5] for the water and [0.5, 1] for the terrain after it, or
// [0, 1] alone. 257 posts make two bands of 128 rows of cells.
TEST_F(scanline_stop, progress_reaches_the_end_of_each_pass_band_by_band) {
    set_terrain(heightfield(257, 257));
    view->camera.position = {0, 40, 0};
    scanline_render_settings settings;
    settings.bumpy_terrain = false;
    for (const bool water : {false, true}) {
        pane().aspects.objects.shown.water = water;
        recording_target target(false);
        ASSERT_TRUE(run_scene(settings, target));
        const std::vector<float> expected =
            water ? std::vector<float>{0.25f, 0.5f, 0.75f, 1} : std::vector<float>{0.5f, 1};
        EXPECT_EQ(target.fractions, expected) << "water " << water;
        const std::vector<std::size_t> bands_finished =
            water ? std::vector<std::size_t>{128, 256, 384, 512} : std::vector<std::size_t>{128, 256};
        EXPECT_EQ(target.rows_before_progress, bands_finished) << "water " << water;
        // Each pass finishes every row, in order.
        std::vector<int> all_rows;
        for (int pass = 0; pass < (water ? 2 : 1); ++pass) {
            for (int row = 0; row < 256; ++row) all_rows.push_back(row);
        }
        EXPECT_EQ(target.rows, all_rows) << "water " << water;
    }
}

// The progress display hears Escape once the band of rows is shown, all of which has been drawn: that stays in the
// picture.
TEST_F(scanline_stop, escape_in_the_progress_report_says_so_and_keeps_what_was_drawn) {
    set_terrain(heightfield(17, 17));
    view->camera.position = {0, 12, 0};
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    user.expect("Scanline Scene Rendering", [&window](test::dialog_driver& dialog) {
        // The dialog keeps its choices from one rendering to the next: this one is the software renderer's.
        dialog.set("Use OpenGL", false).set("Bumpy terrain", false).set("Report statistics upon completion", true).ok();
        QApplication::postEvent(window.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    test::run_command("scene.render_scanline", pane());
    test::settle();
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Operation stopped."});
    const std::vector<std::uint8_t> stopped = picture_bytes();

    render_scanline_picture(pane(), scanline_settings());
    EXPECT_EQ(stopped, picture_bytes());
    // The first row of cells alone does not reach the middle of the picture.
    EXPECT_NE(pane().scene_dib().color_at(150, 100), pane().aspects.objects.background.sky.to_colorref());
}

}  // namespace
