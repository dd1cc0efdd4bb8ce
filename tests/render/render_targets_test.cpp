// Render Document with "Flat Render" of testkit.mtf, installed in the user's plugins folder as a user installs it: the
// four targets, each of which must show the renderer's triangle in the upper half on its sky, the dialog, and what the
// renderer is told of the scene through the path services.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <string>

#include "../pluginhost/module_files.h"
#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "heightfield/grid/paste.h"
#include "images/bitmaps/bitmap.h"
#include "plugin_calls.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/services/host_binding.h"
#include "render/targets/render_command.h"
#include "render/targets/render_targets.h"
#include "render/targets/renderer_info.h"
#include "render/targets/rendition_window.h"
#include "scene/camera/camera.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "ui/idle.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace mesaform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The channels are fifths, so they scale to whole byte values: 0.2 x 255 = 51, 0.4 x 255 = 102 and
// 0.6 x 255 = 153. That lets the tests compare sky pixels for equality, without a tolerance.
const quorin::CRGBColor sky{0.2f, 0.4f, 0.6f};
const quorin::packed_color sky_pixel{51, 102, 153};
const quorin::packed_color red{255, 0, 0};

// A picture of 100 x 2 pixels, 24 bits each.
std::string wide_targa() {
    // The length is given because the literal holds null characters; built from the bare pointer,
    // the string would end at the first of them.
    std::string targa("\0\0\2\0\0\0\0\0\0\0\0\0\x64\0\x02\0\x18\x20", 18);
    // 100 pixels of 3 bytes make 300 bytes a row, the figure that the texture test expects as
    // "rowbytes".
    targa.append(100 * 2 * 3, '\x40');
    return targa;
}

// Reads what the renderer in testkit.mtf noted down during its calls. A value that was not noted
// since the last reset reads as NaN, which is how a test below tells that this renderer did not
// run.
double value_of(const char* name) {
    return plugin_calls_value("testkit", name);
}

// Where absolute paths start, as the program's own object: it has the description as "rendererinfo".
class program_root : public quorin::generic_object {
public:
    // Hands out the address of the one shared description, which the caller does not own. Any
    // other name throws instead of giving a null pointer.
    generic_object* find_child(std::string_view name) override {
        if (name == "rendererinfo") return &scene_description();
        throw quorin::invalid_argument();
    }
};

// Sets up the program as far as a render needs it: a root for the path services, the command, one
// installed renderer module and an open view. Tests render through the dialog with render_into,
// then look at the pictures and at the values that the module noted.
class render_targets : public test::view_fixture {
protected:
    // The order matters: the module must be in the folder before the plug-ins are registered, and
    // the notes are reset after that, so a test starts without any from the registration. The sky
    // is set once the view exists, and settling lets the pane draw before the test begins.
    render_targets() {
        host().object_root = &root_;
        add_render_with_plugin_commands(quorin::commands());
        test::install_module("testkit.mtf");
        register_plugins(nullptr, nullptr);
        plugin_calls_reset();
        set_rising_terrain(65);
        open_view();
        view->scene().aspects.objects.background.sky = sky;
        test::settle();
    }
    // Closes a rendition window that the test left open, while the plug-ins are still registered.
    // The host outlives the fixture and root_ does not, so the pointer to it has to be cleared
    // here.
    ~render_targets() override {
        if (rendition_window* window = current_rendition_window()) delete window;
        unregister_plugins();
        host().object_root = nullptr;
    }

    program_root root_;
    // Only names the target in failure messages. It keeps the pointer and not a copy, so
    // render_into has to be given text that lives on, such as a literal.
    const char* rendered_into_ = "";

    // Through the dialog, as the user would.
    void render_into(const char* target) {
        // The answer to the dialog is queued before the command runs, because run_command opens
        // the dialog and the driver must already know what to do with it.
        user.expect("Render Document", [target](test::dialog_driver& dialog) {
            dialog.set("Target", target).set("Renderer", "Flat Render 1.0").ok();
        });
        test::run_command("scene.render_with_plugin", *view);
        test::settle();
        rendered_into_ = target;
    }

    // The triangle lies in the upper half of any picture, about the middle column; below it is the sky.
    void expect_upright(const quorin::dib& picture) const {
        SCOPED_TRACE(rendered_into_);
        // A fatal failure leaves this function only, not the test that called it. It keeps the
        // pixel reads below from touching a picture that does not exist.
        ASSERT_TRUE(picture.is_created());
        const int middle = picture.width() / 2;
        // In a picture of 400 x 400 the three points are (200, 120), (200, 300) and (2, 2). Drawn
        // upside down, the triangle would lie in the lower half and the first point would show
        // sky.
        EXPECT_EQ(picture.color_at(middle, picture.height() * 3 / 10), red);
        EXPECT_EQ(picture.color_at(middle, picture.height() * 3 / 4), sky_pixel);
        EXPECT_EQ(picture.color_at(2, 2), sky_pixel);
    }

    // Nothing of the render is left where plug-ins could reach it.
    static void expect_render_forgotten() {
        // These pointers lead to things that belong to a render or to the view. Left set, they
        // would let a later path query follow them after their owners are gone.
        EXPECT_EQ(host().render_target, nullptr);
        EXPECT_EQ(host().uv_map, nullptr);
        EXPECT_EQ(scene_description().camera.camera, nullptr);
        EXPECT_EQ(scene_description().heightfield.colormap, nullptr);
    }
};

TEST_F(render_targets, each_target_shows_the_triangle_upright_on_the_sky_and_presents) {
    render_into("Scene pane");
    // The pane holds the render twice, in the scene's own picture and in the window's image, and
    // both must be right: the first alone would not prove that the render was presented.
    expect_upright(view->scene().scene_dib());
    expect_upright(view->scene().surface().window_image());
    EXPECT_EQ(value_of("render present"), MSF_OK);
    EXPECT_EQ(value_of("render projection"), 0);
    expect_render_forgotten();

    plugin_calls_reset();
    render_into("Map pane");
    expect_upright(view->map().surface().window_image());
    EXPECT_EQ(value_of("render present"), MSF_OK);
    // Projection 1 is the view from overhead and 0 the scene's own camera. From overhead the "fov"
    // is a width and not an angle, here the width of the pane.
    EXPECT_EQ(value_of("render projection"), 1);
    EXPECT_EQ(value_of("render fov"), view->map().pane_size().width);
    expect_render_forgotten();

    for (const char* full_screen : {"Scene, fullscreen", "Entire heightfield map"}) {
        // Without the reset, a value noted for the target before could satisfy the checks for this
        // one.
        plugin_calls_reset();
        render_into(full_screen);
        rendition_window* window = current_rendition_window();
        ASSERT_NE(window, nullptr) << full_screen;
        EXPECT_EQ(window->windowTitle(), "Rendition");
        // The picture has to match the window pixel for pixel, so that it is shown unscaled.
        EXPECT_EQ(window->picture().size(), quorin::int_size(window->width(), window->height()));
        expect_upright(window->picture());
        EXPECT_EQ(value_of("render present"), MSF_OK) << full_screen;
        expect_render_forgotten();
    }
    // The loop ends with the whole map, so both the noted value and the current window are those
    // of the overhead render.
    EXPECT_EQ(value_of("render fov"), current_rendition_window()->picture().width());
    EXPECT_TRUE(user.texts().empty());
}

// The ground lies wholly below the overhead camera's old aim of height 0.
TEST_F(render_targets, the_overhead_camera_looks_straight_down_on_ground_below_zero) {
    quorin::heightfield low(65, 65);
    quorin::fill(low, std::nullopt, -20);
    low.set_elevation(3, 3, -10);
    // The range is renewed once the posts are set, since the height of the overhead camera follows
    // from the highest post.
    low.update_range();
    set_terrain(low);
    render_into("Map pane");
    EXPECT_EQ(value_of("render looks down"), -1);
    // The highest post is at -10 and the camera stands 5 above it, at -5. Aimed at a point of
    // height 0 from there, it would look up, which the check of the direction above rules out.
    EXPECT_EQ(value_of("render camera y"), -5);
    expect_upright(view->map().surface().window_image());
}

TEST_F(render_targets, a_failing_renderer_keeps_its_picture_and_is_reported_after_the_target_finishes) {
    // Set after the fixture's reset and not followed by another, because a reset would take the
    // order to fail away before the render starts.
    plugin_calls_set_value("testkit", "render fails", 1);
    render_into("Scene pane");
    expect_upright(view->scene().scene_dib());
    // ElementsAre with one matcher also demands that there is just one message, so the failure may
    // not be reported twice.
    EXPECT_THAT(user.texts(), ElementsAre(HasSubstr("the render broke")));
    expect_render_forgotten();
    // A render that fails must still shut the renderer down as often as it was started.
    EXPECT_EQ(plugin_calls_count("testkit", "init Flat Render"), plugin_calls_count("testkit", "shutdown Flat Render"));
}

// Escape heard in the progress report stops the render as the user's cancel, once the target has its picture.
TEST_F(render_targets, escape_during_a_render_keeps_the_picture_and_says_that_it_stopped) {
    // A window of the test's own receives the key. It must be shown first, since windowHandle()
    // gives null until the native window exists, and it outlives the dialog's handler, which holds
    // it by reference.
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    user.expect("Render Document", [&window](test::dialog_driver& dialog) {
        dialog.set("Target", "Scene pane").ok();
        // The event is posted and not sent, so it waits in the queue until events are next
        // processed, which the render does when it reports progress. Qt takes ownership of a
        // posted event, hence the new.
        QApplication::postEvent(window.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    test::run_command("scene.render_with_plugin", *view);
    test::settle();
    EXPECT_THAT(user.texts(), ElementsAre("Operation stopped."));
    // The answer to its progress call is how the renderer learns of the cancel, so it must be
    // something other than MSF_OK.
    EXPECT_NE(value_of("render progress"), MSF_OK);
    expect_upright(view->scene().scene_dib());
    expect_render_forgotten();
}

TEST_F(render_targets, the_scene_pane_keeps_the_rendered_picture_when_idle_and_when_a_dialog_closes) {
    render_into("Scene pane");
    // An idle pass is a moment at which the pane could redraw itself and replace the render with
    // its own drawing.
    quorin::idle_notifier().notify(quorin::idle_event::pass, nullptr);
    view->scene().surface().invalidate();  // what a dialog that closes over the pane leaves
    test::settle();
    expect_upright(view->scene().surface().window_image());
    // A change of the scene draws it with OpenGL again.
    view->scene().camera_changed();
    test::settle();
    // The same point that expect_upright finds red after a render; any other colour shows that the
    // pane has drawn over it.
    EXPECT_NE(view->scene().scene_dib().color_at(view->scene().picture_size().width / 2,
                                                 view->scene().picture_size().height * 3 / 10),
              red);
}

TEST_F(render_targets, escape_closes_the_rendition_window_and_other_keys_do_not) {
    render_into("Entire heightfield map");
    rendition_window* window = current_rendition_window();
    ASSERT_NE(window, nullptr);
    // Space comes first because Escape destroys the window: the pointer is still good for the
    // second round only if Space left the window open.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(window, &release);
        // A deletion asked for with deleteLater waits for an event loop. Delivering it here makes
        // its effect visible to the check that follows.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Expects a window after Space (true == true) and none after Escape (false == false).
        EXPECT_EQ(current_rendition_window() != nullptr, key != Qt::Key_Escape);
    }
}

TEST_F(render_targets, the_dialog_remembers_its_choices_and_shows_the_renderers_texts) {
    user.expect("Render Document", [](test::dialog_driver& dialog) {
        // ElementsAre fixes the order of the entries as well as their number, so a target that is
        // added or moved has to be entered here too.
        EXPECT_THAT(dialog.entries("Target"),
                    ElementsAre("Scene pane", "Scene, fullscreen", "Map pane", "Entire heightfield map"));
        EXPECT_THAT(dialog.entries("Renderer"), ElementsAre("Flat Render 1.0"));
        EXPECT_TRUE(dialog.shows("Draws a red triangle on the sky"));
        dialog.set("Target", "Map pane").ok();
    });
    test::run_command("scene.render_with_plugin", *view);
    // Queued only after the first dialog has closed. It changes nothing and cancels, so what it
    // shows can only come from the choices made before, and no second render starts.
    user.expect("Render Document", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Target"), "Map pane");
        EXPECT_EQ(dialog.text("Renderer"), "Flat Render 1.0");
        dialog.cancel();
    });
    test::run_command("scene.render_with_plugin", *view);
}

TEST_F(render_targets, without_a_renderer_there_is_only_the_message) {
    // The fixture's destructor unregisters once more, so unregister_plugins has to put up with a
    // second call in a row.
    unregister_plugins();
    test::run_command("scene.render_with_plugin", *view);
    // No answer to a dialog is queued in this test: the message must come in place of the dialog
    // and not after it.
    EXPECT_THAT(user.texts(), ElementsAre("Sorry, but no renderer plug-ins are available."));
}

// ---- Two renderer modules ----

const quorin::packed_color green{0, 255, 0};
const quorin::packed_color blue{0, 0, 255};

// "Plain Render..." of secondrender.mtf beside "Flat Render": it clears to green, or to blue once its dialog has run.
class two_renderers : public render_targets {
protected:
    // The base class has already registered the first module alone. The plug-ins are unregistered
    // and registered afresh so that the newly installed module is found as well, and the notes are
    // reset again afterwards.
    two_renderers() {
        unregister_plugins();
        test::install_module("secondrender.mtf");
        register_plugins(nullptr, nullptr);
        plugin_calls_reset();
    }

    // Reads the notes of the second module, which are kept apart from those that value_of reads.
    static double second(const std::string& name) { return plugin_calls_value("secondrender", name.c_str()); }
};

TEST_F(two_renderers, both_are_offered_in_the_managers_order_and_the_second_one_renders_when_chosen) {
    user.expect("Render Document", [](test::dialog_driver& dialog) {
        EXPECT_THAT(dialog.entries("Renderer"), ElementsAre("Flat Render 1.0", "Plain Render 2.1"));
        EXPECT_TRUE(dialog.shows("Draws a red triangle on the sky"));
        EXPECT_FALSE(dialog.enabled("Change"));  // its name has no "...": it has no dialog
        dialog.set("Renderer", "Plain Render 2.1");
        // The texts must follow the choice at once, while the dialog is still open, and those of
        // the renderer chosen before must go.
        EXPECT_TRUE(dialog.shows("Clears the picture to one colour"));
        EXPECT_FALSE(dialog.shows("Draws a red triangle on the sky"));
        EXPECT_EQ(dialog.text("Settings"), "Green");
        dialog.set("Target", "Scene pane").ok();
    });
    test::run_command("scene.render_with_plugin", *view);
    test::settle();
    const quorin::dib& picture = view->scene().scene_dib();
    // The renderer's own dialog has not run in this test, so the picture is still cleared to
    // green.
    EXPECT_EQ(picture.color_at(picture.width() / 2, picture.height() * 3 / 10), green);
    EXPECT_EQ(plugin_calls_count("secondrender", "render"), 1);
    EXPECT_TRUE(std::isnan(value_of("render present")));  // Flat Render never ran
    expect_render_forgotten();

    // The next time it opens on the second renderer.
    user.expect("Render Document", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Renderer"), "Plain Render 2.1");
        EXPECT_TRUE(dialog.shows("Clears the picture to one colour"));
        dialog.cancel();
    });
    test::run_command("scene.render_with_plugin", *view);
}

TEST_F(two_renderers, change_runs_the_renderers_own_dialog_and_shows_its_texts_again) {
    user.expect("Render Document", [](test::dialog_driver& dialog) {
        dialog.set("Renderer", "Plain Render 2.1");
        ASSERT_TRUE(dialog.enabled("Change"));
        dialog.press("Change");
        // The settings text is asked for again after the renderer's dialog closes; the text from
        // before would still say "Green".
        EXPECT_EQ(dialog.text("Settings"), "Blue");
        dialog.set("Target", "Map pane").ok();
    });
    test::run_command("scene.render_with_plugin", *view);
    test::settle();
    EXPECT_EQ(plugin_calls_count("secondrender", "dialog"), 1);
    const quorin::dib& picture = view->map().surface().window_image();
    // This renderer fills the whole picture with one colour, so the middle pixel stands for all of
    // it.
    EXPECT_EQ(picture.color_at(picture.width() / 2, picture.height() / 2), blue);
}

// The render's UV map has the document's size in every target: grid (u, e, v) is scene (u - 32, e, v - 16) on 65 x 33.
TEST_F(two_renderers, the_renderer_maps_grid_points_with_the_renders_uv_map_in_every_target) {
    // Sides of different length show up swapped axes: the origin lies at 32 in one direction and
    // at 16 in the other, where a square grid would give the same number twice.
    quorin::heightfield oblong(65, 33);
    oblong.update_range();
    set_terrain(oblong);
    for (const char* target : render_target_names) {
        plugin_calls_reset();
        user.expect("Render Document", [target](test::dialog_driver& dialog) {
            dialog.set("Target", target).set("Renderer", "Plain Render 2.1").ok();
        });
        test::run_command("scene.render_with_plugin", *view);
        test::settle();
        SCOPED_TRACE(target);
        EXPECT_EQ(second("corner answer"), MSF_OK);
        EXPECT_EQ(second("corner x"), -32);
        EXPECT_EQ(second("corner y"), 0);
        EXPECT_EQ(second("corner z"), -16);
        // By the mapping above, (-28, 10, -14) is the grid point (4, 10, 2): 4 - 32 = -28 and 2 -
        // 16 = -14, with the elevation unchanged.
        EXPECT_EQ(second("post x"), -28);
        EXPECT_EQ(second("post y"), 10);
        EXPECT_EQ(second("post z"), -14);
        EXPECT_EQ(host().uv_map, nullptr);
    }
}

// 513 x 257 on 1280 x 1024 fills 1248 pixels across at 2.4375 pixels a unit; a grid one post wide or long still has a
// box of some size.
TEST(whole_grid_fit, fills_the_margin_box_in_its_limiting_direction) {
    const overhead_box wide = fit_whole_grid(513, 257, {1280, 1024});
    // The 513 posts span 512 units, and 1248 / 512 = 2.4375. At that scale the 256 units of the
    // other side take 624 of 1024 pixels, so the width is the limit. The box covers the whole
    // picture, margins included: about 262.56 by 210.05 to either side of the middle.
    EXPECT_NEAR(wide.half_width, 1280 / 2.4375 / 2, 1e-9);
    EXPECT_NEAR(wide.half_height, 1024 / 2.4375 / 2, 1e-9);
    // One post spans 0 units, so a scale worked out by dividing by the span would be infinite and
    // the box empty. The last pair has no extent in either direction.
    for (const auto& [width, breadth] : {std::pair{1, 257}, {513, 1}, {1, 1}}) {
        const overhead_box thin = fit_whole_grid(width, breadth, {1280, 1024});
        // Both conditions are needed: infinity is greater than 0 too.
        EXPECT_TRUE(std::isfinite(thin.half_width) && thin.half_width > 0) << width << " x " << breadth;
        EXPECT_TRUE(std::isfinite(thin.half_height) && thin.half_height > 0) << width << " x " << breadth;
    }
}

// ---- The scene description ----

class scene_description_paths : public test::view_fixture {
protected:
    scene_description_paths() {
        set_rising_terrain(65);
        open_view();
    }
    // The shared description points into the view, which the base class takes down after this body
    // has run, so the pointers are dropped first.
    ~scene_description_paths() override { scene_description().forget_borrowed(); }

    // Gives integers as doubles too, so counts and switches can be compared through it like
    // lengths.
    static double at(std::string_view path) { return scene_description().get_float_at(path); }
};

TEST_F(scene_description_paths, the_scene_fill_answers_by_name_and_type) {
    scene_pane& pane = view->scene();
    pane.aspects.objects.background.sky = sky;
    pane.aspects.objects.shown.water = false;
    view->camera.fov = 42;
    // The fill comes after the changes above, since it is what passes the state of the view on to
    // the description.
    scene_description().describe_scene_pane(*view);
    renderer_info& info = scene_description();

    struct expected {
        const char* path;
        double value;
    };
    for (const expected& each : {expected{"lights/count", 1},
                                 {"lights/0/color/red", 1},
                                 {"camera/projection", 0},
                                 {"camera/FOV", 42},
                                 {"heightfield/volumetric", 0},
                                 {"water/volumetric", 0},
                                 {"water/enabled", 0},
                                 {"water/textures/count", 0},
                                 {"sky/color/green", sky.g},
                                 {"heightfield/textures/count", 0},
                                 {"cullbackfacingpolys", 1}}) {
        EXPECT_DOUBLE_EQ(at(each.path), each.value) << each.path;
    }
    // Switches and counts are integers, lengths doubles.
    EXPECT_TRUE(std::holds_alternative<int>(info.get_property_at("camera/projection")));
    // Plug-ins get the value together with its type, and get_float_at hides the difference, so the
    // variant itself is looked at here.
    EXPECT_TRUE(std::holds_alternative<double>(info.get_property_at("camera/FOV")));
    EXPECT_EQ(at("camera/pos/y"), view->camera.position.y);
}

TEST_F(scene_description_paths, unknown_names_and_bad_indexes_fail_each_with_its_own_exception) {
    scene_description().describe_scene_pane(*view);
    renderer_info& info = scene_description();
    // With one light, index 1 is already one past the end. The long index does not fit in an int
    // of 32 bits and must fail like the others, not wrap round to some valid one.
    for (const char* path : {"lights/1", "lights/-1", "lights/abc", "lights/99999999999", "nothing/x",
                             "sky/fog/colour/red", "heightfield/textures/0/opacity", "water/colour/red"}) {
        EXPECT_THROW(info.get_property_at(path), quorin::invalid_argument) << path;
    }
    // The exception depends on the whole path and not just on the unknown name: "camera/zoom/x"
    // fails with unfindable_object here, while "camera/zoom" fails with invalid_argument below.
    for (const char* path : {"sky/brightness", "lights/0/strength", "camera/zoom/x"}) {
        EXPECT_THROW(info.get_property_at(path), quorin::unfindable_object) << path;
    }
    for (const char* path : {"bogus", "camera/zoom", "water/depth", "sky/fog/density", "lights/size"}) {
        EXPECT_THROW(info.get_property_at(path), quorin::invalid_argument) << path;
    }
}

TEST_F(scene_description_paths, an_overhead_fill_stands_above_the_highest_post_and_looks_down) {
    quorin::heightfield ground(65, 65);
    quorin::fill(ground, std::nullopt, -10);
    ground.set_elevation(5, 5, 90);
    ground.update_range();
    set_terrain(ground);
    // Fog is switched on in the scene so that the 0 expected at the end shows that the overhead
    // fill leaves it out.
    view->scene().aspects.objects.shown.fog = true;
    // The description refers to a camera by pointer until it is told to forget, so this one has to
    // live as long as the queries below.
    quorin::camera overhead;
    scene_description().describe_overhead(*view, overhead, 300);
    // The camera stands 5 above the highest post, 90 + 5 = 95. The lowest ground is at -10, 105
    // below it, so a back plane at 106 lies just beyond the ground.
    EXPECT_EQ(at("backplanedist"), 106);
    EXPECT_EQ(at("camera/pos/y"), 95);
    EXPECT_EQ(at("camera/orientation/forward/y"), -1);
    EXPECT_EQ(at("camera/FOV"), 300);
    EXPECT_EQ(at("camera/projection"), 1);
    EXPECT_EQ(at("sky/fog/enabled"), 0);
}

TEST_F(scene_description_paths, a_texture_is_described_while_it_shows_and_forgotten_after_the_render) {
    const test::scratch_folder folder;
    scene_pane& pane = view->scene();
    pane.aspects.objects.hf.tx = true;
    pane.aspects.objects.hf.usetxo = true;
    // A quarter is exact in binary, so the opacity and its complement, 1 - 0.25 = 0.75, can be
    // compared for equality.
    pane.aspects.objects.hf.txo = 0.25f;
    // Shown, but without a picture: no texture, and nothing to take the opacity.
    scene_description().describe_scene_pane(*view);
    EXPECT_EQ(at("heightfield/textures/count"), 0);

    view->hf_vis.texture.load(quorin::image_input_ref(folder.write("wide.tga", wide_targa())));
    // Loading the picture does not by itself change the description; it has to be filled again
    // before the texture counts.
    scene_description().describe_scene_pane(*view);
    renderer_info& info = scene_description();
    EXPECT_EQ(at("heightfield/textures/count"), 1);
    EXPECT_EQ(at("heightfield/textures/0/opacity"), 0.25);
    EXPECT_EQ(at("heightfield/textures/0/transparency"), 0.75);
    EXPECT_EQ(at("heightfield/textures/0/main/rowbytes"), 300);
    EXPECT_EQ(at("heightfield/textures/0/main/bpp"), 24);
    // The same address, not equal bytes: the description lends out the texture's own pixels, which
    // is why it must forget them after the render.
    EXPECT_EQ(std::get<const void*>(info.get_property_at("heightfield/textures/0/main/pixels")),
              view->hf_vis.texture.image()->pixels().data());
    // A picture of 24 bits a pixel has no palette. The name is known but there is nothing behind
    // it, which fails differently from the unknown name below.
    EXPECT_THROW(info.get_property_at("heightfield/textures/0/main/palette"), quorin::null_pointer_argument);
    EXPECT_THROW(info.get_property_at("heightfield/textures/0/main/x/y"), quorin::unfindable_object);

    scene_description().forget_borrowed();
    EXPECT_EQ(at("heightfield/textures/count"), 0);
    // Once forgotten, the camera and the colormap are null, and a query reports that with an
    // exception instead of reading through an old pointer.
    EXPECT_THROW(info.get_property_at("camera/pos/x"), quorin::null_pointer_argument);
    EXPECT_THROW(info.get_property_at("heightfield/colormap/count"), quorin::null_pointer_argument);
}

}  // namespace
}  // namespace mesaform
