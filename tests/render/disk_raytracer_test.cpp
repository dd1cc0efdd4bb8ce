// Raytrace to Disk, judged by GDAL's own tools where it can read the format.
#include "render/raytracer/disk_raytracer.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "flat_scene.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/system/strips.h"
#include "images/codecs/codecs.h"
#include "platform/desktop/power_off.h"
#include "render/raytracer/raytrace_commands.h"
#include "support/dialog_user.h"
#include "support/grids.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "ui/commands/command_table.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

using testing::HasSubstr;

class raytracing_to_disk : public flat_scene {
protected:
    raytracing_to_disk() {
        add_raytrace_commands(quorin::commands());
        // Below the ground and facing away from it: nothing but the background.
        look_down_from(-50);
        pane().aspects.objects.background.sky = quorin::CRGBColor(0.2f, 0.5f, 0.9f);
        settings().tone_low_percent = 25;
        settings().tone_high_percent = 75;
        output("scene.png");
    }
    ~raytracing_to_disk() override { set_shader_runner(nullptr); }

    // The shader `name` of `runner` colours the background.
    void attach_shader(shader_runner& runner, const char* name) {
        set_shader_runner(&runner);
        set_shader_lookup([](std::string_view) { return std::optional(shader_settings()); });
        settings().shaders.assign(shader_kind::colorizer, shader_slot::background, {name, {}});
    }

    // A window that has the keyboard, for the Escape of a user who watches the render.
    void show_active_window() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void press_escape() {
        QApplication::postEvent(window.windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }

    void output(const std::string& name) {
        path = folder.path(name);
        document.disk_render.output = quorin::image_output_ref(quorin::pathspec(path));
    }

    // The dialog as the user fills it in: 100 x 50, rows 11 to 20.
    void render(bool shut_down = false, bool notice_expected = false) {
        user.expect("Raytrace Scene to Disk", [shut_down](test::dialog_driver& dialog) {
            dialog.set("Size", 100).set("by", 50).set("Render subsection only", true);
            dialog.set("Starting scanline", 11).set("Ending scanline", 20);
            if (shut_down) dialog.set("Shut down computer when done", true);
            dialog.ok();
        });
        if (notice_expected) user.expect("Shut Down", [](test::dialog_driver& dialog) { dialog.ok(); });
        test::run_command("scene.raytrace_to_disk", *view);
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    }

    static std::string contents(const std::string& file) {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }

    std::string pixel(int x, int y) const {
        return test::shell_output("gdallocationinfo -valonly '" + path + "' " + std::to_string(x) + " " +
                                  std::to_string(y));
    }

    test::scratch_folder folder;
    std::string path;
    QWidget window;
};

TEST_F(raytracing_to_disk, a_subsection_is_written_into_a_picture_of_the_whole_size) {
    render();
    EXPECT_THAT(test::shell_output("gdalinfo '" + path + "'"), HasSubstr("Size is 100, 50"));
    for (const int row : {10, 19}) EXPECT_EQ(pixel(0, row), "0\n128\n255\n") << row;
    for (const int row : {9, 20}) EXPECT_EQ(pixel(0, row), "0\n0\n0\n") << row;
    EXPECT_THAT(user.texts(), testing::ElementsAre("Raytracing to disk file \"" + path + "\" completed."));
    EXPECT_FALSE(document.disk_render.shut_down);
}

TEST_F(raytracing_to_disk, floating_point_pictures_keep_the_colours_unmapped) {
    output("scene.exr");
    render();
    const std::string header = test::shell_output("exrheader '" + path + "'");
    EXPECT_THAT(header, HasSubstr("(0 0) - (99 49)"));
    EXPECT_THAT(header, HasSubstr("16-bit floating-point"));

    // The rows that the writer is handed.
    raytrace_job job;
    job.shown = view.get();
    job.settings = &settings();
    job.width = 100;
    job.height = 50;
    disk_raytracer tracer(job, document.disk_render);
    std::vector<quorin::FVector> colors(100);
    std::vector<char> finished(1);
    tracer.render_rows(15, 1, colors, finished);
    EXPECT_EQ(colors[0], (quorin::FVector{0.2f, 0.5f, 0.9f}));
}

// The bands of rows follow the number of cores, and a band's first row traces the edge above it itself.
TEST_F(raytracing_to_disk, threads_and_their_bands_give_the_same_file_as_one) {
    quorin::heightfield rough;
    test::set_posts(rough, 300, 300, [](int column, int row) { return test::rough(column, row) * 0.5f; });
    set_terrain(rough);
    settings().projection = ray_projection::perspective;
    view->camera.position = quorin::FVector{-200, 120, 180};
    view->camera.look_at({0, 20, 0});
    output("scene.tga");
    disk_render_settings& chosen = document.disk_render;
    chosen.width = 120;
    chosen.height = 150;
    const auto written = [&] {
        raytrace_job job;
        job.shown = view.get();
        job.settings = &settings();
        job.width = chosen.width;
        job.height = chosen.height;
        disk_raytracer tracer(job, chosen);
        tracer.raytrace();
        EXPECT_EQ(tracer.failure(), "");
        EXPECT_EQ(tracer.pixels_done(), tracer.pixel_count());
        return contents(path);
    };
    for (const int samples : {1, 3}) {
        for (const bool partial : {false, true}) {
            settings().samples_per_side = samples;
            chosen.partial = partial;
            chosen.first_row = 40;
            chosen.last_row = 140;
            std::string alone;
            {
                const quorin::forced_strip_count one(1);
                alone = written();
            }
            const quorin::forced_strip_count many(5);
            const std::string shared = written();
            ASSERT_GT(alone.size(), 120u * 150 * 3);
            EXPECT_TRUE(alone == shared) << samples << " " << partial;
        }
    }
}

TEST_F(raytracing_to_disk, the_computer_is_shut_down_only_after_a_whole_render_and_with_every_change_saved) {
    int requests = 0;
    const quorin::power_off_request previous = quorin::set_power_off_request([&requests] { return ++requests, true; });
    document.mark_changed();
    render(true);
    EXPECT_EQ(requests, 0);
    EXPECT_THAT(user.texts().back(), HasSubstr("unsaved changes"));

    document.clear_modified();
    user.clear();
    render(true, true);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(user.texts().empty());
    quorin::set_power_off_request(previous);
}

// A maximised document window adds " - [its title]" to the main window's; a minimised render gives the main window
// back its own part alone, so that the next maximised document shows its title after the program's, not after the
// first document's.
TEST_F(raytracing_to_disk, a_minimised_render_gives_the_main_window_its_own_title_back) {
    QMainWindow window;
    window.menuBar()->addMenu("&File");
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    set_message_bar(window.statusBar());
    struct bar_release {
        ~bar_release() { set_message_bar(nullptr); }
    } const releasing;
    window.setWindowTitle("Mesaform");
    auto* first = new QWidget;
    first->setWindowTitle("Untitled-1");
    QMdiSubWindow* first_frame = area->addSubWindow(first);
    window.resize(480, 300);
    window.show();
    first_frame->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.windowTitle().toStdString(), "Mesaform - [Untitled-1]");

    user.expect("Raytrace Scene to Disk", [](test::dialog_driver& dialog) {
        dialog.set("Size", 40).set("by", 32).set("Run minimized", true).ok();
    });
    test::run_command("scene.raytrace_to_disk", *view);
    EXPECT_THAT(user.texts().back(), HasSubstr("completed"));
    window.showNormal();
    QTest::qWait(50);
    EXPECT_EQ(window.windowTitle().toStdString(), "Mesaform - [Untitled-1]");

    auto* second = new QWidget;
    second->setWindowTitle("Untitled-2");
    QMdiSubWindow* second_frame = area->addSubWindow(second);
    second_frame->showMaximized();
    area->setActiveSubWindow(second_frame);
    EXPECT_EQ(window.windowTitle().toStdString(), "Mesaform - [Untitled-2]");
}

// The preview keeps the size's proportions in its frame of 292 x 176, and stays at least one pixel on a side however
// narrow the size: 32 x 32768 is a column of 1 x 176, 32768 x 32 a row of 292 x 1, each of the background.
TEST_F(raytracing_to_disk, the_preview_of_a_narrow_picture_is_one_pixel_across) {
    const struct {
        int width, height;
        QPoint inside, outside;  // in the preview control, whose picture starts at (2, 2)
    } cases[] = {
        {32, 32768, {2, 90}, {3, 90}},
        {32768, 32, {150, 2}, {150, 3}},
    };
    for (const auto& c : cases) {
        QImage shown;
        user.expect("Raytrace Scene to Disk", [&](test::dialog_driver& dialog) {
            dialog.set("Size", c.width).set("by", c.height);
            for (QPushButton* button : dialog.window().findChildren<QPushButton*>()) {
                if (button->text() == "&Preview") button->click();
            }
            shown = dialog.control("Preview").grab().toImage();
            dialog.cancel();
        });
        test::run_command("scene.raytrace_to_disk", *view);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_TRUE(user.texts().empty());
        EXPECT_EQ(shown.pixelColor(c.inside), QColor(0, 128, 255));
        EXPECT_NE(shown.pixelColor(c.outside), QColor(0, 128, 255));
    }
}

// Fails from row 15 on; given a window, it presses Escape there too, as a user who sees the render stop would.
class failing_shader : public running_shader {
public:
    explicit failing_shader(QWidget* escape_to) : escape_to_(escape_to) {}
    const shader_requests& requests() const override { return requests_; }
    void shade(shading_sample& sample) override {
        if (sample.pixel.y < 15) {
            sample.color = {1, 1, 1};
            return;
        }
        if (escape_to_ && !escaped_.exchange(true)) {
            QApplication::postEvent(escape_to_->windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
        throw shader_error();
    }

private:
    shader_requests requests_;
    QWidget* escape_to_;
    std::atomic<bool> escaped_{false};
};

class failing_runner : public shader_runner {
public:
    explicit failing_runner(QWidget* escape_to = nullptr) : escape_to_(escape_to) {}
    std::vector<shader_choice> shaders() const override { return {{"Broken 1.0", shader_kind::colorizer}}; }
    void edit_settings(const std::string&, shader_settings&) override {}
    std::unique_ptr<running_shader> start(shader_kind, shader_slot, const shader_attachment&) override {
        return std::make_unique<failing_shader>(escape_to_);
    }

private:
    QWidget* escape_to_;
};

TEST_F(raytracing_to_disk, a_failure_half_way_keeps_a_readable_file_when_the_user_wants_it) {
    failing_runner runner;
    attach_shader(runner, "Broken 1.0");
    user.will_answer(quorin::answer::yes);
    render();

    // The writer got as far as row 16, the first of the failure: the 10 rows above the subsection and the 5 rendered,
    // 1500 of 5000 pixels. The black rows below the subsection are no further than that.
    EXPECT_THAT(user.texts(), testing::ElementsAre(
                                  "Error occurred: with 30% of the image done, the following occurred: shader error.",
                                  HasSubstr("Raytracing to disk stopped. 30% of the image was written.")));
    EXPECT_EQ(pixel(0, 13), "255\n255\n255\n");
    EXPECT_EQ(pixel(0, 15), "0\n0\n0\n");

    // No is answered before the writer has finished: the picture of the first render stays as it was.
    const std::string kept = contents(path);
    user.clear();
    user.will_answer(quorin::answer::no);
    render();
    EXPECT_THAT(user.texts(), testing::ElementsAre(HasSubstr("with 30% of the image done"),
                                                   HasSubstr("30% of the image was written.")));
    EXPECT_EQ(contents(path), kept);
    EXPECT_EQ(entries(), std::vector<std::string>{"scene.png"});
}

// Counts the pixels that it colours, row by row.
class counting_shader : public running_shader {
public:
    counting_shader(std::vector<int>& shaded, const std::function<void(int)>& new_row)
        : shaded_(shaded), new_row_(new_row) {}
    const shader_requests& requests() const override { return requests_; }
    void shade(shading_sample& sample) override {
        int& count = shaded_.at(static_cast<std::size_t>(sample.pixel.y));
        if (new_row_ && count == 0) new_row_(static_cast<int>(sample.pixel.y));
        ++count;
        sample.color = {1, 1, 1};
    }

private:
    std::vector<int>& shaded_;
    std::function<void(int)> new_row_;
    shader_requests requests_;
};

class counting_runner : public shader_runner {
public:
    std::vector<shader_choice> shaders() const override { return {{"Counter 1.0", shader_kind::colorizer}}; }
    void edit_settings(const std::string&, shader_settings&) override {}
    std::unique_ptr<running_shader> start(shader_kind, shader_slot, const shader_attachment&) override {
        return std::make_unique<counting_shader>(shaded, on_new_row);
    }

    std::vector<int> shaded;
    std::function<void(int row)> on_new_row;  // before its first pixel is shaded
};

// A writer that asks for the rows from the bottom up gets each one rendered once, as one that asks from the top does.
TEST_F(raytracing_to_disk, rows_asked_for_from_the_bottom_up_are_rendered_once_each) {
    counting_runner runner;
    attach_shader(runner, "Counter 1.0");
    disk_render_settings& chosen = document.disk_render;
    chosen.width = 30;
    chosen.height = 200;
    chosen.partial = false;
    for (const bool bottom_up : {false, true}) {
        output("scene.tga");
        auto* options = dynamic_cast<quorin::TGA_write_params*>(chosen.output.write_params());
        ASSERT_NE(options, nullptr);
        options->bottom_up = bottom_up;
        runner.shaded.assign(200, 0);
        raytrace_job job;
        job.shown = view.get();
        job.settings = &settings();
        job.width = chosen.width;
        job.height = chosen.height;
        disk_raytracer tracer(job, chosen);
        tracer.raytrace();
        EXPECT_EQ(tracer.failure(), "");
        EXPECT_EQ(tracer.pixels_done(), tracer.pixel_count());
        EXPECT_THAT(runner.shaded, testing::Each(30)) << (bottom_up ? "bottom-up" : "top-down");
    }
}

// With a shader attached the rows are rendered on the UI thread alone, which hears Escape only between bands: those
// are then as short as for a single core, whatever the number of cores.
TEST_F(raytracing_to_disk, escape_with_a_shader_attached_is_heard_after_a_band_of_one_core) {
    ASSERT_NO_FATAL_FAILURE(show_active_window());
    counting_runner runner;
    runner.on_new_row = [this](int row) {
        if (row == 0) press_escape();
    };
    attach_shader(runner, "Counter 1.0");
    user.will_answer(quorin::answer::yes);
    disk_render_settings& chosen = document.disk_render;
    chosen.width = 30;
    chosen.height = 400;
    chosen.partial = false;
    output("scene.tga");
    runner.shaded.assign(400, 0);
    raytrace_job job;
    job.shown = view.get();
    job.settings = &settings();
    job.width = chosen.width;
    job.height = chosen.height;
    const quorin::forced_strip_count cores(8);
    disk_raytracer tracer(job, chosen);
    tracer.raytrace();
    EXPECT_TRUE(tracer.stopped());
    const auto rendered = std::ranges::count_if(runner.shaded, [](int count) { return count != 0; });
    EXPECT_EQ(rendered, 32);
}

// Escape stops the rendering, and the user is asked before the file is kept: Yes gives a picture of the whole size,
// black from where the rendering stopped; No leaves an old picture of that name as it was, and where there was none,
// no file. With a shader attached the rows come in bands of one core's 32: Escape while row 128 is rendered is heard
// once the band up to row 159 is done, 160 rows of 480, which is 33%.
TEST_F(raytracing_to_disk, escape_at_a_third_keeps_the_old_picture_or_the_new_one_as_the_user_answers) {
    ASSERT_NO_FATAL_FAILURE(show_active_window());
    counting_runner runner;
    runner.on_new_row = [this](int row) {
        if (row == 128) press_escape();
    };
    attach_shader(runner, "Counter 1.0");
    output("scene.bmp");
    const std::string old_picture = "BM the picture that was here before";
    const struct {
        bool old_file;
        quorin::answer answer;
    } cases[] = {
        {true, quorin::answer::no},
        {true, quorin::answer::yes},
        {false, quorin::answer::no},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.old_file ? "over an old file, " : "") +
                     (c.answer == quorin::answer::yes ? "Yes" : "No"));
        std::filesystem::remove(path);
        if (c.old_file) std::ofstream(path, std::ios::binary) << old_picture;
        runner.shaded.assign(480, 0);
        user.clear();
        user.expect("Raytrace Scene to Disk", [](test::dialog_driver& dialog) {
            dialog.set("Size", 32).set("by", 480).set("Render subsection only", false).ok();
        });
        user.will_answer(c.answer);
        test::run_command("scene.raytrace_to_disk", *view);
        EXPECT_THAT(user.texts(),
                    testing::ElementsAre("Error occurred: with 33% of the image done, the following occurred: "
                                         "operation stopped.",
                                         "Raytracing to disk stopped. 33% of the image was written.\n\nDo you want "
                                         "to keep whatever was rendered?"));
        if (c.answer == quorin::answer::no) {
            EXPECT_EQ(entries(), c.old_file ? std::vector<std::string>{"scene.bmp"} : std::vector<std::string>{});
            if (c.old_file) {
                EXPECT_EQ(contents(path), old_picture);
            }
            continue;
        }
        EXPECT_EQ(entries(), std::vector<std::string>{"scene.bmp"});
        EXPECT_THAT(test::shell_output("gdalinfo '" + path + "'"), HasSubstr("Size is 32, 480"));
        EXPECT_EQ(pixel(0, 159), "255\n255\n255\n");
        EXPECT_EQ(pixel(0, 160), "0\n0\n0\n");
        EXPECT_EQ(pixel(31, 479), "0\n0\n0\n");
    }
}

// The boxes of a stop come while the writer is still at work, but the work is over for the user: the main window has
// its own title back, without the progress, and the status line is clear ("Ready"), no longer saying that the scene
// is being raytraced.
TEST_F(raytracing_to_disk, the_boxes_of_a_stop_find_the_main_window_with_its_own_title_and_a_clear_status_line) {
    QMainWindow main;
    set_message_bar(main.statusBar());
    struct bar_release {
        ~bar_release() { set_message_bar(nullptr); }
    } const releasing;
    main.setWindowTitle("Mesaform");
    main.resize(480, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    counting_runner runner;
    runner.on_new_row = [&main](int row) {
        if (row == 128) {
            QApplication::postEvent(main.windowHandle(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    };
    attach_shader(runner, "Counter 1.0");
    runner.shaded.assign(480, 0);
    output("scene.bmp");
    std::vector<std::string> seen;  // title and status line, at each box
    const quorin::message_presenter answering = quorin::set_message_presenter({});
    quorin::set_message_presenter([&](const quorin::message& box) {
        seen.push_back(main.windowTitle().toStdString() + " | " + status_text());
        return answering(box);
    });
    user.expect("Raytrace Scene to Disk", [](test::dialog_driver& dialog) {
        dialog.set("Size", 32).set("by", 480).set("Render subsection only", false).ok();
    });
    user.will_answer(quorin::answer::no);
    test::run_command("scene.raytrace_to_disk", *view);
    quorin::set_message_presenter(answering);

    EXPECT_THAT(user.texts(), testing::ElementsAre(HasSubstr("33% of the image done"), HasSubstr("33%")));
    EXPECT_THAT(seen, testing::ElementsAre("Mesaform | Ready", "Mesaform | Ready"));
    EXPECT_EQ(main.windowTitle().toStdString(), "Mesaform");
}

// After a stop the rest of a picture is written in black, which at a large size takes a while: the writer still
// reports how far it is, and Escape then ends the file there, leaving none.
TEST_F(raytracing_to_disk, escape_while_the_rest_is_blacked_out_ends_the_file) {
    ASSERT_NO_FATAL_FAILURE(show_active_window());
    failing_runner runner(&window);
    attach_shader(runner, "Broken 1.0");
    // Every format that the dialog offers, each with a writer of its own.
    for (const char* name : {"scene.bmp", "scene.png", "scene.jpg", "scene.tif", "scene.exr", "scene.hdr"}) {
        SCOPED_TRACE(name);
        output(name);
        user.clear();
        user.will_answer(quorin::answer::yes);
        render();

        // The writer stopped short of the rows that were rendered, and nothing more is said of it.
        EXPECT_THAT(user.texts(),
                    testing::ElementsAre(HasSubstr("of the image done, the following occurred: shader error."),
                                         HasSubstr("Do you want to keep whatever was rendered?")));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "nothing is left of the file, nor beside it";
    }
}

}  // namespace
}  // namespace mesaform
