// The scene pane: the terrain under the sky, resizes, and drawing steps.
#include "views/scene/scene_pane.h"

// Before any other header brings in OpenGL's, for the query of how many triangles a drawing makes.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <functional>

#include "foundation/errors/exceptions.h"
#include "heightfield/grid/paste.h"
#include "platform/input/input_gate.h"
#include "platform/opengl/gl_context.h"
#include "platform/screen/dib_image.h"
#include "scene/base_shapes/plane_map.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "ui/status/status_busy_scope.h"
#include "views/gl_context_switch.h"
#include "views/input/pointer_input_context.h"
#include "views/layout/pane_layout.h"
#include "views/map/map_pane.h"
#include "views/scene/camera_commands.h"
#include "views/scene/geometry/scene_projection.h"
#include "views/scene/geometry/shaped_surface.h"

namespace {

using namespace mesaform;
using namespace quorin;

constexpr packed_color sky{75, 199, 245};
// Flat ground in the low colour, green 0.6, under the quick light's 0.75: 255 × 0.45 = 114.75, which OpenGL rounds.
constexpr packed_color grass{0, 115, 0};
constexpr int_point middle{320, 240};

::testing::AssertionResult is_color(packed_color seen, packed_color wanted) {
    // One level of difference is allowed in each channel, because implementations of OpenGL may
    // round differently.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    if (near(seen.red, wanted.red) && near(seen.green, wanted.green) && near(seen.blue, wanted.blue)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << +seen.red << ", " << +seen.green << ", " << +seen.blue;
}

// Stands in for the current tool and records the events it is sent. It registers itself as the
// tool source while it lives and takes itself out at the end, so no pointer to it stays behind;
// one must exist before the pointer moves.
struct probe_tool : pointer_tool, tool_source {
    tool_id kind = tool_id::dig;
    std::vector<tool_event> events;

    tool_id id() const override { return kind; }
    void attach(view*) override {}
    view* attached_view() const override { return nullptr; }
    void dispatch(const tool_event& event) override { events.push_back(event); }
    bool is_brush_tool() const override { return true; }
    int brush_size() const override { return 20; }
    pointer_tool* current_tool() override { return this; }

    probe_tool() { set_tool_source(this); }
    ~probe_tool() override { set_tool_source(nullptr); }
};

// Opens a view with a scene pane of 640 by 480. Three pictures are told apart in these tests: the
// one the window shows, the scene image that the pane keeps, and what OpenGL drew last, which may
// be newer than both.
class scene : public test::view_fixture {
protected:
    scene() {
        // Adds the navigate commands, which some tests run by name.
        add_camera_commands(commands());
        open_view();
        view->panes().resize_scene_to({640, 480});
        QTest::qWait(250);  // until the resizing counts as over
    }

    scene_pane& pane() { return view->scene(); }
    object_view_aspects& objects() { return pane().aspects.objects; }
    const dib& window() { return pane().surface().window_image(); }
    packed_color color_at(int_point pixel) { return window().color_at(pixel.x, pixel.y); }

    // A redraw is only asked for here; settling lets the pending events run, and with them the
    // drawing.
    void repaint() {
        pane().redraw();
        test::settle();
    }

    int count(packed_color color) { return count(color, window()); }
    static int count(packed_color color, const dib& picture) {
        int pixels = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) pixels += picture.color_at(x, y) == color;
        }
        return pixels;
    }

    // What OpenGL drew last, whether or not the pane shows it.
    dib drawn() {
        dib picture(pane().picture_size().width, pane().picture_size().height);
        // Read back from OpenGL itself, so a drawing that was cut short can be looked at although
        // the window still shows the older picture.
        pane().gl().read_pixels(picture);
        return picture;
    }

    // The triangles that OpenGL was given for one drawing of the pane.
    GLuint triangles_of_a_drawing() {
        make_gl_context_current(pane().gl());
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        repaint();
        // The repaint may have left another context current, and a query must be ended in the
        // context where it was begun.
        make_gl_context_current(pane().gl());
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint triangles = 0;
        // Asking for the result waits until OpenGL has finished the drawing, so no polling is
        // needed.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
        glDeleteQueries(1, &query);
        return triangles;
    }

    // Looks straight down, with positive z at the top of the picture.
    void look_down_from(const FVector& position) {
        view->camera.position = position;
        view->camera.orientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        repaint();
    }

    // The point must be in the picture: the projection's answer is used without asking whether
    // there is one.
    packed_color color_of(const FVector& scene_point) {
        const DPoint pixel = *pane().picking_projection().pixel_of(scene_point);
        return color_at({static_cast<int>(pixel.x), static_cast<int>(pixel.y)});
    }
};

TEST_F(scene, shows_the_terrain_under_the_sky_and_keeps_that_picture) {
    ASSERT_EQ(pane().picture_size(), (int_size{640, 480}));
    EXPECT_TRUE(is_color(color_at({0, 0}), sky));
    EXPECT_TRUE(is_color(color_at(middle), grass));
    EXPECT_TRUE(pane().scene_dib().is_clean());
    EXPECT_EQ(to_qimage(pane().scene_dib()), to_qimage(window()));

    // A direct rendering has another style, and leaves the scene image alone.
    document.edit_appearance.objects.background.sky.set(1, 0, 0);
    // The red sky is set in the document's editing appearance and not in the pane's own, so the
    // direct rendering is red while the kept image, put back by the blit, is still blue.
    pane().render_direct();
    EXPECT_TRUE(is_color(color_at({0, 0}), {255, 0, 0}));
    pane().blit_scene_image();
    EXPECT_TRUE(is_color(color_at({0, 0}), sky));
}

// The first resize is drawn in the normal style. The second one follows at once and so counts as
// part of a run of resizes, which takes the flight appearance, marked here by a red sky. After a
// pause the pane draws itself again in the normal style.
TEST_F(scene, quick_resizes_are_drawn_in_the_flight_style_until_they_end) {
    document.nav_appearance.objects.background.sky.set(1, 0, 0);
    const auto sky_after_resize = [&](int width) {
        pane().surface().resize(width, 100);
        pane().surface().update_window();
        return color_at({0, 0});
    };
    // The camera is aimed above the ground, so that the corner pixel shows sky in the small
    // pictures too.
    view->camera.look_at({0, 100, 0});
    EXPECT_TRUE(is_color(sky_after_resize(200), sky));
    EXPECT_TRUE(is_color(sky_after_resize(210), {255, 0, 0}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(is_color(color_at({0, 0}), sky)); }, 2000));
}

// Neither 300 nor 271 is a round number of slabs or steps, so the last runs must be cut to fit. A
// gap or a missing edge would let more sky through than the first drawing did. Steps of 0, -5 and
// 1000 must be coped with as well.
TEST_F(scene, any_step_covers_the_terrain_without_gaps) {
    set_terrain(heightfield(300, 271));
    objects().hf.alod = false;
    look_down_from({0, 500, 0});
    const int sky_pixels = count(sky);
    // Enough ground must be in the picture for the comparison to mean something.
    ASSERT_LT(sky_pixels, 640 * 480 * 3 / 4);

    for (const auto& [x, z] : {int_point{4, 4}, int_point{3, 7}, int_point{0, -5}, int_point{1000, 128}}) {
        objects().hf.stepx = x;
        objects().hf.stepz = z;
        objects().hf.fliptris = x == 3;
        repaint();
        EXPECT_EQ(count(sky), sky_pixels) << x << ' ' << z;
    }
}

// The camera is so low over one slab that all of the slab's corners lie outside the picture. A
// choice of slabs that asked only whether a corner is visible would leave it out and show sky.
TEST_F(scene, a_slab_that_fills_the_pane_is_drawn_on_a_scaled_plane_too) {
    set_terrain(heightfield(513, 513));
    look_down_from({64 - 256, 30, 256 - 20});
    EXPECT_EQ(count(sky), 0);

    auto plane = std::make_unique<plane_hf_uv_map>();
    plane->scale = {2, 1, 2};
    // The plane now reaches to 512 instead of 256, so the second place is over the ground only if
    // the slab boxes follow the scale.
    pane().set_base_shape(std::move(plane));
    look_down_from({400, 100, -400});
    EXPECT_EQ(count(sky), 0);
}

// Each step builds on the settings of the one before. First the water is opaque and hides the
// ground.
TEST_F(scene, water_fog_and_light_color_the_surface) {
    document.set_water_level(1);
    pane().set_overlay_option(overlay_option::water, true);
    objects().water.useOs = false;
    repaint();
    EXPECT_TRUE(is_color(color_at(middle), {0, 0, 255}));

    objects().water.useOs = true;
    repaint();
    // Half water and half ground: blue 255 / 2 gives 128, and green 115 / 2 gives 57.
    EXPECT_TRUE(is_color(color_at(middle), {0, 57, 128}));

    // Straight under a light of half the brightness.
    objects().shown.water = false;
    pane().set_overlay_option(overlay_option::best_lighting, true);
    view->light_tint = 0.5f;
    look_down_from({0, 50, 0});
    // The light falls straight down at half strength: 255 × 0.6 × 0.5 = 76.5.
    EXPECT_TRUE(is_color(color_at(middle), {0, 76, 0}));

    objects().shown.fog = true;
    objects().fog.start = 0;
    objects().fog.dist = 100;
    repaint();
    // Seen from 50 with fog that is full at 100, half of the colour is white fog: 127.5 in red and
    // blue, and 127.5 + 38.25, about 166, in green.
    EXPECT_TRUE(is_color(color_at(middle), {128, 166, 128}));
}

TEST_F(scene, walls_face_outwards_with_either_diagonal) {
    heightfield block(64, 64);
    fill(block, whole_grid, 20);
    // This one post makes 0 the lowest elevation, so that height 10, where the camera aims, lies
    // halfway up the block.
    block.post(32, 32) = 0;
    set_terrain(block);
    objects().hf.vol = true;

    for (const bool flipped : {false, true}) {
        // The 63 cells of a side put the walls 31.5 from the middle. The camera stands outside
        // each of them in turn, at 60, and must see the same grey on all four with either
        // diagonal.
        for (const FVector& side : {FVector{1, 0, 0}, FVector{-1, 0, 0}, FVector{0, 0, 1}, FVector{0, 0, -1}}) {
            objects().hf.fliptris = flipped;
            view->camera.position = side * 60.0f + FVector{0, 40, 0};
            view->camera.look_at(side * 31.5f + FVector{0, 10, 0});
            repaint();
            EXPECT_TRUE(is_color(color_at(middle), packed_color::grey(128)));
        }
    }
}

TEST_F(scene, a_wireframe_reaches_the_last_column_and_shows_the_sky_between_its_lines_and_under_water) {
    set_terrain(heightfield(129, 129));
    pane().set_overlay_option(overlay_option::solid, false);
    // Wide lines leave room for the truncation to a whole pixel in the colour lookup.
    pane().aspects.general.wireframe.linewidth = 3;
    // The reset must come before the steps are set, or it would undo them.
    objects().hf = {};
    objects().hf.stepx = objects().hf.stepz = 16;
    look_down_from({0, 250, 0});

    // Water above the lines would hide them all, as nothing is in front of anything here.
    document.set_water_level(1);
    pane().set_overlay_option(overlay_option::water, true);
    test::settle();
    for (const FVector& on_line : {FVector{64, 0, 8}, FVector{8, 0, -64}, FVector{-64, 0, 8}, FVector{16, 0, 8}}) {
        EXPECT_EQ(color_of(on_line), packed_color::black());
    }
    // The middle of a cell, where either diagonal would pass, so none is drawn there.
    EXPECT_TRUE(is_color(color_of({8, 0, 8}), sky));
}

// Counts its fittings; the slabs' threads read a shape while it is drawn, so it must not be fitted then.
struct counting_shape : uv_map_of_kind<counting_shape, uv_map_kind::flat> {
    // Points at a count that the test holds, since the shape itself is handed over to the pane.
    int* fittings;
    explicit counting_shape(int& count) : fittings(&count) {}
    // Counts the call and leaves the fitting to the base class.
    void set_size(int width, int breadth, const heightfield_coordsys* coordsys) override {
        ++*fittings;
        hf_uv_map::set_size(width, breadth, coordsys);
    }
};

// Setting a shape fits it exactly once. Drawing and Fit Scene only read it, so the count must
// stand still. A new terrain may fit it more than once; what matters is that the next drawing adds
// nothing.
TEST_F(scene, the_base_shape_is_fitted_when_the_heightfield_changes_size_and_not_when_it_is_read) {
    int fittings = 0;
    pane().set_base_shape(std::make_unique<counting_shape>(fittings));
    EXPECT_EQ(fittings, 1);
    repaint();
    on_fit_scene(*view);
    repaint();
    EXPECT_EQ(fittings, 1);

    set_terrain(heightfield(65, 33));
    EXPECT_EQ(pane().base_shape().width(), 65);
    EXPECT_EQ(pane().base_shape().breadth(), 33);
    const int after_resize = fittings;
    EXPECT_GT(after_resize, 1);
    repaint();
    EXPECT_EQ(fittings, after_resize);
}

// The shape is set through the first view only. The second view has a pane of its own and must
// still find the sphere in the middle of its picture.
TEST_F(scene, a_second_view_draws_the_same_shaped_scene) {
    pane().set_base_shape(make_hf_uv_map(uv_map_kind::sphere));
    on_fit_scene(*view);
    repaint();
    ASSERT_FALSE(is_color(color_at(middle), sky));

    const auto second = new_view();
    const dib& picture = second->scene().surface().window_image();
    EXPECT_FALSE(is_color(picture.color_at(picture.width() / 2, picture.height() / 2), sky));
}

TEST_F(scene, clipping_planes_follow_the_distance) {
    // In an OpenGL perspective matrix, element 10 is -(f + n) / (f - n) and element 14 is -2fn /
    // (f - n). Element 10 less 1 is -2f / (f - n), so the quotient is n, the near distance.
    const auto near_plane = [&] { return pane().aspects.projection[14] / (pane().aspects.projection[10] - 1); };
    EXPECT_NEAR(near_plane(), 0.1, 0.001);
    // From far up the near plane moves away from the eye, which keeps depth values apart at that
    // distance.
    look_down_from({0, 20000, 0});
    EXPECT_NEAR(near_plane(), 30, 0.01);
}

TEST_F(scene, a_tool_is_given_the_surface_at_a_press_and_that_level_during_the_drag) {
    probe_tool tool;
    test::send_press(pane().surface(), {middle.x, middle.y});
    ASSERT_EQ(tool.events.size(), 1u);
    const pointer_position pressed = tool.events[0].position;
    EXPECT_TRUE(pressed.inside);
    // The camera's first place looks at the middle of the flat grid 64 wide, so the middle of the picture meets the
    // ground at column and row 31.5.
    EXPECT_NEAR(pressed.grid_x, 31.5, 0.2);
    EXPECT_NEAR(pressed.grid_z, 31.5, 0.2);

    // The ground rises to 10 in the middle of the drag. The pointer has not moved, so the release
    // must still give row 31.5, found on the level of the press, while the elevation it reports is
    // the new one.
    fill(document.hf, whole_grid, 10);
    document.hf.update_range();
    test::send_release(pane().surface(), {middle.x, middle.y});
    EXPECT_NEAR(tool.events.back().position.grid_z, 31.5, 0.2);
    EXPECT_EQ(tool.events.back().position.elevation, 10);

    pointer_position missed{};
    // This pixel is far above the picture and meets only sky, so there is no place on the surface
    // to report.
    EXPECT_THROW(pane().fill_event({0, -400}, &tool, MSF_TOOL_HOVER, missed), range_error);
}

// With the camera tool the pane handles the drag itself and sends the tool nothing. The distance
// from the origin stays the same, so the camera turns about the scene and does not drift.
TEST_F(scene, a_drag_with_the_camera_tool_spins_the_camera) {
    probe_tool tool;
    tool.kind = tool_id::camera;
    const FVector before = view->camera.position;
    test::send_drag(pane().surface(), {320, 240}, {400, 240});

    EXPECT_TRUE(tool.events.empty());
    EXPECT_GT(std::abs(view->camera.position.x), 10);
    EXPECT_NEAR(view->camera.position.length(), before.length(), 0.01);
    EXPECT_FALSE(pane().navigating);
}

TEST_F(scene, the_cursor_and_the_reticle_follow_the_pointer) {
    probe_tool tool;
    // A reference into the document's editing appearance, so each change below takes effect there
    // directly.
    shown_elements& shown = document.edit_appearance.objects.shown;
    shown.cursor = true;
    shown.brush_reticle = false;
    pane().draw_cursor(20, 40, true);
    pane().draw_cursor(40, 40, true);
    // Column and row 40 are 8.5 from the middle at 31.5, and z runs against the rows, hence the
    // minus.
    EXPECT_EQ(color_of({8.5f, 0, -8.5f}), (packed_color{255, 255, 0}));
    // Exactly one square of 9 by 9 pixels: the cursor drawn before at column 20 has been wiped
    // out.
    EXPECT_EQ(count({255, 255, 0}), 9 * 9);

    shown.cursor = false;
    shown.brush_reticle = true;
    pane().render_direct();
    // Taken without the reticle, whose size comes from the probe's brush size.
    const QImage plain = to_qimage(window());
    pane().draw_cursor(32, 40, true);
    EXPECT_NE(to_qimage(window()), plain);
}

// The flight runs inside handle_key, which returns only when the key is let go. Afterwards the red
// flight appearance either stays for the 0.3 seconds asked for or gives way to the normal one at
// once.
TEST_F(scene, a_flight_moves_the_camera_and_the_normal_appearance_follows) {
    document.nav_appearance.objects.background.sky.set(1, 0, 0);
    for (const bool wait : {true, false}) {
        document.post_nav.wait_before_drawing = wait;
        document.post_nav.wait_seconds = 0.3f;
        view->reset_camera();
        const FVector before = view->camera.position;

        // Ends the flight from within: the pane notifies its listeners during the flight, and the
        // fifth notification posts the release of the key. Without it handle_key would go on
        // waiting.
        struct key_release : listener {
            QWindow* window = nullptr;
            int steps = 0;
            void on_notify(int, void*) override {
                // Equal to 5, not at least 5, so that one release is posted and none is left over
                // for later.
                if (++steps != 5) return;
                QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, {}));
            }
        } release;
        release.window = view->windowHandle();
        pane().add_listener(&release);
        EXPECT_TRUE(pane().handle_key(QKeyEvent(QEvent::KeyPress, Qt::Key_A, {})));
        // The listener is a local of this round, so the pane must forget it before it goes.
        pane().remove_listener(&release);
        EXPECT_TRUE(view->map().surface().invalid_rect().is_empty()) << "the map shows where the flight ended";

        EXPECT_GT(dot(view->camera.position - before, view->camera.orientation.forward), 0);
        // Shorter than the 0.3 seconds of waiting, so the two settings can be told apart at this
        // moment.
        QTest::qWait(100);
        EXPECT_TRUE(is_color(color_at({0, 0}), wait ? packed_color{255, 0, 0} : sky));
        EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(is_color(color_at({0, 0}), sky)); }, 2000));
    }
}

// A key that belongs to a command is not free for flying even while that command is disabled, so
// it is refused and the camera stays where it was.
TEST_F(scene, the_key_of_a_disabled_command_is_no_flight_key) {
    commands().add({{"edit.undo", "&Undo", "Ctrl+Z", "", [] {}, {.enabled = [] { return false; }}}});
    const FVector before = view->camera.position;
    // Were the key taken for Z, the flight would end at this release.
    QCoreApplication::postEvent(view->windowHandle(),
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_FALSE(pane().handle_key(QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier)));
    commands().remove("edit.undo");
    test::settle();
    EXPECT_EQ(FVector(view->camera.position), before);
}

// The ground is at 0 and the clearance is 5, so a camera at -20 is lifted to exactly 5 and no
// higher.
TEST_F(scene, the_camera_is_kept_above_the_ground) {
    document.stay_above.active = true;
    document.stay_above.clearance.text = "5 px";
    view->camera.position.set(0, -20, 0);
    pane().update_camera({.keep_above_ground = true});
    EXPECT_EQ(view->camera.position.y, 5);
}

// The key is posted before the drawing and must still be waiting after it: the drawing looks for
// input but does not take it. More sky than in the whole picture shows that slabs are missing, and
// the scene image stays marked as out of date.
TEST_F(scene, a_waiting_key_cuts_the_drawing_short_unless_that_is_forbidden) {
    set_terrain(heightfield(513, 513));
    look_down_from({0, 900, 0});
    const int sky_pixels = count(sky);
    const QImage whole = to_qimage(window());

    const input_gate_scope gate;
    QCoreApplication::postEvent(view->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F20, {}));
    pane().RenderUsingOpenGL();
    EXPECT_GT(count(sky, drawn()), sky_pixels);
    EXPECT_TRUE(to_qimage(window()) == whole) << "the half-drawn picture is not shown";
    EXPECT_FALSE(pane().scene_dib().is_clean());
    EXPECT_TRUE(input_pending());

    // While this lives, drawings of the view run to their end although the same key is still
    // waiting.
    const fast_interrupt_state uncut(*view, false);
    pane().RenderUsingOpenGL();
    EXPECT_EQ(count(sky, drawn()), sky_pixels);
    EXPECT_TRUE(pane().scene_dib().is_clean());
}

TEST_F(scene, a_drawing_cut_short_leaves_the_last_picture_until_it_is_finished) {
    set_terrain(heightfield(513, 513));
    look_down_from({0, 900, 0});
    const int sky_pixels = count(sky);
    const QImage before = to_qimage(window());

    constexpr packed_color red_sky{255, 0, 0};
    // Another sky colour makes any part of the new drawing visible as soon as it reaches the
    // window.
    objects().background.sky.set(1, 0, 0);
    {
        // The inner block is the length of the work. Within it, settling must not finish the
        // drawing; once the scope has ended, the next settle does, and the red sky then fills
        // exactly the pixels that the blue one had.
        const input_gate_scope long_work;
        QCoreApplication::postEvent(view->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F20, {}));
        pane().redraw();
        pane().surface().update_window();
        ASSERT_TRUE(pane().aspects.cut_short);
        EXPECT_TRUE(to_qimage(window()) == before);
        test::settle();
        EXPECT_TRUE(to_qimage(window()) == before) << "while the work still runs";
    }
    test::settle();
    EXPECT_EQ(count(red_sky), sky_pixels);
    EXPECT_EQ(to_qimage(pane().scene_dib()), to_qimage(window()));
}

// Escape stops the drawing as it stops other work: the pane shows what was drawn, and does not start again.
TEST_F(scene, escape_stops_a_drawing_until_the_next_change) {
    set_terrain(heightfield(513, 513));
    look_down_from({0, 900, 0});
    const int sky_pixels = count(sky);

    // The Escape has to be waiting before the drawing starts, as a drawing only finds input that
    // is already there.
    QCoreApplication::postEvent(view->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    pane().redraw();
    pane().surface().update_window();
    // Unlike a drawing cut short by another key, this one is not marked for doing again, and the
    // partial image counts as up to date.
    EXPECT_FALSE(pane().aspects.cut_short);
    test::settle();
    EXPECT_GT(count(sky), sky_pixels) << "the drawing is not done again";
    EXPECT_TRUE(pane().scene_dib().is_clean());
    EXPECT_EQ(to_qimage(pane().scene_dib()), to_qimage(window()));
    EXPECT_FALSE(input_pending()) << "Escape was taken";

    // A fresh request draws the whole picture, since the Escape is used up.
    pane().redraw();
    test::settle();
    EXPECT_EQ(count(sky), sky_pixels);
}

// A post raised, which Undo lowers again.
struct raise_post : doc_edit {
    raise_post() : doc_edit({}, {.changes_heightfield = true}) {}
    // Row and column 256 are the middle of a grid of 513, straight below the camera.
    void perform(doc_state& state) override { state.hf.set_elevation_raw(256, 256, 40); }
};

// After a drawing that Escape stopped, whatever changes the picture draws it whole again.
TEST_F(scene, a_drawing_that_escape_stopped_is_done_whole_after_any_change) {
    set_terrain(heightfield(513, 513));
    look_down_from({0, 900, 0});
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"camera move", [] { test::run_command("navigate.straighten_pitch"); }},
        {"edit", [&] { document.perform_edit(std::make_unique<raise_post>()); }},
        {"undo", [&] { EXPECT_TRUE(document.undo()); }},
        {"resize",
         [&] {
             view->panes().resize_scene_to({600, 440});
         }},
    };
    for (const auto& each : changes) {
        SCOPED_TRACE(each.name);
        QCoreApplication::postEvent(view->windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        pane().redraw();
        pane().surface().update_window();
        ASSERT_TRUE(pane().scene_dib().is_clean()) << "stopped for good";

        each.change();
        test::settle();
        QTest::qWait(250);  // until a resize counts as over
        test::settle();
        const QImage drawn = to_qimage(window());
        // Lasts until the end of the round, so that only the comparison drawing is protected from
        // being cut short.
        const fast_interrupt_state uncut(*view, false);
        repaint();
        EXPECT_TRUE(to_qimage(window()) == drawn) << "drawn whole";
    }
}

// An Escape that something else waits for is left to it: one typed after the key that stopped the drawing, Shift+Escape
// of Fit Scene, one that the work around the drawing stops for, one that lets go of a stroke, and one for a dialog. The
// drawing is done again.
TEST_F(scene, escape_meant_for_something_else_is_left_to_it) {
    set_terrain(heightfield(513, 513));
    look_down_from({0, 900, 0});
    // Goes to the view's window, where the pane looks for waiting input.
    const auto post = [&](int key, Qt::KeyboardModifiers modifiers = {}) {
        QCoreApplication::postEvent(view->windowHandle(), new QKeyEvent(QEvent::KeyPress, key, modifiers));
    };
    // Updates the window at once, without running the pending events, so the posted keys are still
    // waiting while it draws.
    const auto draw = [&] {
        pane().redraw();
        pane().surface().update_window();
    };
    const struct {
        const char* name;
        std::function<void()> typed;
    } cases[] = {
        {"after another key",
         [&] {
             post(Qt::Key_F20);
             post(Qt::Key_Escape);
         }},
        {"with Shift", [&] { post(Qt::Key_Escape, Qt::ShiftModifier); }},
        {"during a stroke",
         [&] {
             // The press in the map begins a stroke, and the Escape after it belongs to that
             // stroke.
             test::send_press(view->map().surface(), {20, 20});
             post(Qt::Key_Escape);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.typed();
        draw();
        // Cut short, and so to be done again, which an Escape meant for the drawing would prevent.
        EXPECT_TRUE(pane().aspects.cut_short);
        EXPECT_FALSE(pane().scene_dib().is_clean());
        test::settle();
        EXPECT_FALSE(pointer_input().down()) << "the stroke was let go";
        EXPECT_TRUE(pane().scene_dib().is_clean()) << "the drawing was done again";
    }
    {
        // The drawing happens within a piece of work that can be cancelled. Nothing settles
        // between the drawing and the report, so the Escape is still there for the work to find.
        status_busy_scope long_work("Smoothing...", {.cancellable = true});
        post(Qt::Key_Escape);
        draw();
        EXPECT_TRUE(pane().aspects.cut_short);
        EXPECT_THROW(long_work.report(0.5f), user_cancelled_process) << "the work sees its Escape";
    }

    user.expect("Escape", [&](test::dialog_driver& dialog) {
        // Posted to the dialog's own window, not to the view's. The drawing runs inside the
        // dialog's event loop, notices the key and must leave it for the dialog to close on.
        QCoreApplication::postEvent(QApplication::activeModalWidget()->windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        draw();
        EXPECT_TRUE(pane().aspects.cut_short);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.is_open(); })) << "the dialog saw its Escape";
    });
    QDialog dialog;
    dialog.setWindowTitle("Escape");
    dialog.exec();
}

// A New document's flat grid costs what the pane shows of it, whatever its size, and looks the same. Its 8 x 8 slabs
// are one rectangle each, the last column and row of slabs being 127 posts wide, which runs of 64, 32 and so on down
// to 1 cover: at most 8 x 8 rectangles of two triangles in a slab. Walls are off.
TEST_F(scene, a_flat_grid_is_drawn_with_a_rectangle_for_a_slab) {
    set_terrain(test::grid(1024, 1024, [](int, int) { return 0; }));
    view->show_new_terrain();
    const GLuint flat = triangles_of_a_drawing();
    EXPECT_GT(flat, 0u);
    // 64 slabs of at most 64 rectangles make 8192 triangles. Two for every cell would be 1023 ×
    // 1023 × 2, over two million.
    EXPECT_LE(flat, 8u * 8 * 8 * 8 * 2);
    EXPECT_EQ(count(grass), 640 * 480 - count(sky)) << "one colour";

    // One post out of line takes its slab and the slabs around it back to every post.
    set_terrain(test::grid(1024, 1024, [](int column, int row) { return column == 500 && row == 500 ? 1 : 0; }));
    // Nine slabs of at least 127 by 127 cells, two triangles each, add 290,322.
    EXPECT_GE(triangles_of_a_drawing(), flat + 2u * 3 * 3 * 127 * 127);
}

// OpenGL lights each post from where a point light stands, so a slab lit that way keeps its posts: under a light just
// above the middle of a slab the ground is brighter than near the slab's corner.
TEST_F(scene, a_flat_grid_lit_by_opengl_keeps_the_light_of_each_post) {
    // The slab from 512 to 640 has its middle at 576, and 516 is close to its corner. A light 4
    // above the middle falls steeply there and very flat near the corner; a single rectangle, lit
    // only at its corners, would lose that difference.
    set_terrain(test::grid(1024, 1024, [](int, int) { return 0; }));
    pane().aspects.general.solid.lighting = lighting_level::good;
    view->lights_linked = false;
    const FVector below_light = pane().base_shape().map_scene_point(576, 0, 576);
    const FVector near_corner = pane().base_shape().map_scene_point(516, 0, 516);
    pane().set_light_position(below_light + FVector{0, 4, 0});
    look_down_from({0, 900, 0});
    const auto brightness = [](packed_color color) { return color.red + color.green + color.blue; };
    EXPECT_GT(brightness(color_of(below_light)), brightness(color_of(near_corner)) + 30);
}

// Both ways of placing the camera must show the whole terrain, and near enough that some ground is
// drawn. Fit Scene starts from three stray places, one of them below the ground, and again from
// the first camera.
TEST_F(scene, the_first_camera_and_fit_scene_see_the_whole_of_any_terrain) {
    struct terrain_case {
        const char* name;
        int width;
        int breadth;
        test::elevation_function elevation;
    };
    const terrain_case terrains[] = {
        // As New from Clipboard makes it of a table of five columns and four rows, from 100 to 530.
        {"small and tall", 5, 4,
         [](int column, int row) { return row == 3 && column == 4 ? 530 : 100 + 22 * (5 * row + column); }},
        {"small and flat", 5, 4, [](int, int) { return 0; }},
        {"far above zero", 200, 150, [](int column, int row) { return 5000 + test::rough(column, row); }},
        {"wide and one post deep", 300, 2, test::rough},
        {"big", 1500, 1200, [](int column, int row) { return 3 * test::rough(column, row); }},
    };
    for (const terrain_case& shape : terrains) {
        SCOPED_TRACE(shape.name);
        set_terrain(test::grid(shape.width, shape.breadth, shape.elevation));
        view->show_new_terrain();
        repaint();
        EXPECT_TRUE(test::sees_the_whole_terrain(pane(), view->camera));
        EXPECT_LT(count(sky), 640 * 480) << "the ground is drawn";

        // The geometry's bounds have z the other way round from the camera's, so they are mirrored
        // before the camera is aimed at their middle.
        const fbox box = mirror_z(pane().geometry().surface_bounds());
        for (const FVector astray : {FVector{0, 800, -800}, FVector{0, -698, -12}, FVector{500, 80, 30}}) {
            view->camera.position = astray;
            view->camera.look_at((box.min + box.max) / 2.0f);
            on_fit_scene(*view);
            EXPECT_TRUE(test::sees_the_whole_terrain(pane(), view->camera));
        }
        view->show_new_terrain();
        on_fit_scene(*view);
        repaint();
        EXPECT_TRUE(test::sees_the_whole_terrain(pane(), view->camera));
        EXPECT_LT(count(sky), 640 * 480) << "the ground is not lost in the distance after Fit Scene";
    }
}

// Returning with nothing saved does nothing. Fitting saves the place it leaves, and a second fit
// that changes nothing must not overwrite it, or the return would end at the fitted place instead
// of the stray one.
TEST_F(scene, fit_scene_frames_the_terrain_and_can_be_taken_back) {
    const FVector start = view->camera.position;
    test::run_command("navigate.return_to_scene");
    EXPECT_EQ(view->camera.position, start);

    const FVector astray{500, 80, 30};
    view->camera.position = astray;
    test::run_command("navigate.fit_scene");
    // The largest angle between the line of sight and a corner of the flat grid, which reaches
    // 31.5 to each side. Below 25 degrees everything fits in; above 22 the camera has not backed
    // off too far.
    float widest = 0;
    for (const FVector& corner : fbox{{-31.5f, 0, -31.5f}, {31.5f, 0, 31.5f}}.corners()) {
        widest = std::max(widest, view->camera.orientation.forward.angle_to(corner - view->camera.position, true));
    }
    // Half the field of view would reach past the sides of a picture wider than high.
    EXPECT_TRUE(test::sees_the_whole_terrain(pane(), view->camera));
    EXPECT_LT(widest, 25);
    EXPECT_GT(widest, 22) << "no farther back than it must";

    test::run_command("navigate.fit_scene");  // has nothing to do, and so saves nothing
    test::run_command("navigate.return_to_scene");
    EXPECT_EQ(view->camera.position, astray);
}

// B is added before A, but the list is sorted by ID, so entry 1 is B. The command is disabled
// while there are no markers.
TEST_F(scene, go_to_marker_aims_the_camera_and_the_marker_is_drawn) {
    EXPECT_EQ(test::run_command("navigate.go_to_marker"), command_result::disabled);
    for (const char id : {'B', 'A'}) {
        hf_marker& marker = document.markers.append(document.markers.new_marker());
        marker.set_id(id);
        marker.set_position(id == 'B' ? 31 : 1.5, 0, 11);
        marker.captions.label = "Peak";
    }
    user.expect("Go to Marker", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.entries("Marker"), (std::vector<std::string>{"A @ (1.5, 11): Peak", "B @ (31, 11): Peak"}));
        dialog.set("Marker", 1).set("Distance", "ten");
        EXPECT_NE(dialog.refusal(), "");
        dialog.set("Distance", "10 px").ok();
    });
    const float height = view->camera.position.y;
    test::run_command("navigate.go_to_marker");
    // The camera keeps its height and stands 10 from the marker along the ground: the marker is at
    // z = 20 and the camera at z = 10.
    EXPECT_LT((view->camera.position - FVector{0, height, 10}).length(), 0.001);
    EXPECT_LT((*view->get_camera_target() - FVector{0, 0, 20}).length(), 0.01);

    // Switched off first, to have a picture without markers to compare with.
    objects().shown.markers = false;
    repaint();
    const QImage plain = to_qimage(window());
    pane().set_overlay_option(overlay_option::markers, true);
    test::settle();
    EXPECT_NE(to_qimage(window()), plain);
}

// A marker keeps its ID as one byte of the code page; one that the font cannot show appears as a box, whichever byte.
TEST_F(scene, draws_a_marker_id_that_the_font_lacks_as_a_box) {
    hf_marker& marker = document.markers.append(document.markers.new_marker());
    marker.set_position(16, 0, 11);
    objects().shown.markers = objects().markers.incids = true;
    const auto drawn_with = [&](int id) {
        marker.set_id(id);
        repaint();
        return to_qimage(window());
    };
    // ID 0 draws no letter, so this picture holds the marker alone.
    const QImage without_id = drawn_with(0);
    const QImage copyright_sign = drawn_with(0xA9);
    EXPECT_NE(copyright_sign, without_id) << "something is drawn for the ID";
    EXPECT_EQ(copyright_sign, drawn_with(0xE9)) << "the same box for every such letter";
}

TEST_F(scene, a_dropped_image_becomes_the_texture_and_a_bad_one_leaves_it) {
    test::scratch_folder folder;
    // An uncompressed Targa of one red pixel.
    const std::string red("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\0\0\xff", 21);
    const pathspec good = folder.write("red.tga", red);
    const pathspec bad = folder.write("bad.tga", "no");

    objects().hf.tx = true;
    objects().hf.usetxo = false;
    pane().drop_files({&good, 1});
    test::settle();
    // Full red under the light's 0.75 is 255 × 0.75 = 191.25.
    EXPECT_TRUE(is_color(color_at(middle), {191, 0, 0}));

    // Two bytes are too few even for the header. The user gets one message, and the image loaded
    // before stays in use.
    pane().drop_files({&bad, 1});
    EXPECT_EQ(user.messages().size(), 1u);
    EXPECT_TRUE(view->hf_vis.texture.image());
}

}  // namespace
