/*
 * Times the OpenGL driver on the active view and writes the results to a text log. The command
 * lets a dialog edit settings that persist between runs, then hands them to the test. The test
 * writes a header and, for each chosen appearance mode, draws a fixed camera sweep into the scene
 * pane, collecting the fastest, slowest and total times. The log goes through a safe save that is
 * committed only after the last mode; the command then opens the log or just reports completion.
 */
#include "views/commands/opengl_test.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "document/doc.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/stream.h"
#include "foundation/text/text_utilities.h"
#include "platform/desktop/launcher.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/dialogs/help_window.h"
#include "ui/forms/path_fields.h"
#include "ui/status/status_busy_scope.h"
#include "views/gl_context_switch.h"
#include "views/scene/scene_pane.h"
#include "views/scene/scene_rendering.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::diskfile;
using quorin::format_text;

constexpr int frames_per_mode = 100;
constexpr std::string_view log_name = "msfgltest.log";

// The log's lines end as they do in the program's other reports.
class textfile_stream : public quorin::stream {
public:
    // Only a reference is kept, so the file must outlive the stream. The test declares the file
    // first, so it is destroyed last.
    explicit textfile_stream(diskfile& file) : file_(file) {}

    void put(std::string_view text) override { file_.puts(text); }
    void end_line() override { file_.puts("\r\n"); }

private:
    diskfile& file_;
};

struct appearance_mode {
    const char* name;
    bool opengl_test_settings::*chosen;
    // Returns a reference to the live appearance, so whatever the test sets in a style is set in
    // the document or the pane itself, not in a copy.
    view_aspects& (*style)(view& shown);
};

// In the order of the log.
const std::array<appearance_mode, 3> appearance_modes{{
    {"NAVIGATION", &opengl_test_settings::test_navigation,
     [](view& shown) -> view_aspects& { return shown.document().nav_appearance; }},
    {"EDIT", &opengl_test_settings::test_editing,
     [](view& shown) -> view_aspects& { return shown.document().edit_appearance; }},
    {"NORMAL", &opengl_test_settings::test_normal, [](view& shown) -> view_aspects& { return shown.scene().aspects; }},
}};

// Null when neither surface has a texture image, which makes the header leave out its Textures
// line.
const char* textures_text(const view& shown) {
    const bool terrain = shown.hf_vis.texture.image() != nullptr;
    const bool water = shown.water_vis.texture.image() != nullptr;
    if (terrain && water) return "Heightfield and water";
    if (terrain) return "Heightfield only";
    return water ? "Water only" : nullptr;
}

void write_header(quorin::stream& out, view& shown) {
    const doc& document = shown.document();
    const quorin::heightfield& hf = document.hf;
    const quorin::int_size viewport = shown.scene().picture_size();
    out.put_line("OpenGL Driver Performance Test for");
    out.put_line("%s", get_app_identity().version_text().c_str());
    out.put_line("at %s", quorin::current_time_text().c_str());
    out.end_line();
    out.put_line("Document: %s", document.title().c_str());
    out.put_line("Viewport: %d x %d pixels", viewport.width, viewport.height);
    if (const char* textures = textures_text(shown)) out.put_line("Textures: %s", textures);
    out.end_line();
    out.put_line("Number of frames drawn per rendition style:   %d", frames_per_mode);
    out.put_line("Heightfield dimensions:                       %d x %d pixels", hf.width(), hf.breadth());
    // Each cell between four neighbouring points counts as two triangles: a 1025 x 1025
    // heightfield gives 1024 * 1024 * 2 = 2,097,152. The sides become doubles before they are
    // multiplied, so a large heightfield cannot overflow an int.
    const double polygons = (static_cast<double>(hf.width()) - 1) * (static_cast<double>(hf.breadth()) - 1) * 2;
    out.put_line("Max. no. of heightfield polygons:             %s", quorin::format_number(polygons, 0, ',').c_str());
    out.end_line();

    quorin::gl_context& context = shown.scene().gl();
    // OpenGL answers the queries below only for a context that is current on the calling thread,
    // so this must come before the first gl_text.
    make_gl_context_current(context);
    const std::string renderer = quorin::gl_text(GL_RENDERER);
    out.put_line("OpenGL implementation vendor: %s", quorin::gl_text(GL_VENDOR));
    out.put_line("                    Renderer: %s", renderer.c_str());
    out.put_line("                     Version: %s", quorin::gl_text(GL_VERSION));
    out.end_line();
    // There are no pixel-format flags to ask: the renderer says whether it is the generic one.
    out.put_line("Generic OpenGL context:         %s", quorin::bool_text(quorin::is_software_renderer(renderer)));
    out.put_line("Generic context is accelerated: %s", quorin::bool_text(false));
    out.put_line("Color depth:                    %d", context.buffer_bits().color);
    out.put_line("Z-buffer depth:                 %d", context.buffer_bits().depth);
    out.end_line();
}

struct frame_times {
    // The extremes start far beyond any real frame time, so the first frame replaces both without
    // a special case.
    double fastest = 1e20;
    double slowest = -1e20;
    double total = 0;
};

// The style's own camera sweeps from one corner of the heightfield to the other, looking at its middle; the view's
// camera stays where it is.
frame_times time_frames(view& shown, view_aspects& style, const std::function<void(int frame)>& progress) {
    scene_pane& pane = shown.scene();
    const quorin::heightfield& hf = shown.document().hf;
    const auto width = static_cast<float>(hf.width());
    const auto breadth = static_cast<float>(hf.breadth());
    // The camera flies at half the heightfield's width, in whole units: a width of 1025 gives 512.
    const auto height = static_cast<float>(hf.width() / 2);
    quorin::gl_context& context = pane.gl();

    frame_times times;
    for (int frame = 0; frame < frames_per_mode; ++frame) {
        // t runs from 0 to 0.99, so the sweep stops one step short of the far corner. With a width
        // of 1000, x starts at -500 and ends at -500 + 1000 * 0.99 = 490.
        const float t = static_cast<float>(frame) / frames_per_mode;
        quorin::camera eye = shown.camera;
        eye.position = {-width / 2 + width * t, height, -breadth / 2 + breadth * t};
        eye.look_at({0, 0, 0});
        aim_style(style, eye, pane.picture_size());
        style.general.show_progress = false;

        // The clock starts before the context is made current, so that switch counts toward the
        // frame, while placing the camera and aiming the style do not.
        const double start = quorin::seconds_since_start();
        make_gl_context_current(context);
        RenderScene({.view = &shown, .style = &style, .context = &context});
        // The framebuffer is our own, so there is no swap to wait for: the frame is done when OpenGL has finished it.
        pane.swap_buffers();
        // Drawing calls may return before their work is done. glFinish blocks until it is; without
        // it the clock could stop while the frame was still being drawn.
        glFinish();
        const double elapsed = quorin::seconds_since_start() - start;

        times.fastest = std::min(times.fastest, elapsed);
        times.slowest = std::max(times.slowest, elapsed);
        times.total += elapsed;
        // Reported after the frame's time has been taken, so updating the status does not lengthen
        // that frame.
        progress(frame);
    }
    return times;
}

void write_times(quorin::stream& out, const frame_times& times) {
    // The rate is the inverse of the time: 0.020 seconds prints as 50.000 fps. For the average
    // this is the inverse of the mean time, not the mean of the single frames' rates.
    const auto line = [&out](const char* label, double seconds) {
        out.put_line("    %s frame time: %.3f seconds (%.3f fps)", label, seconds, 1 / seconds);
    };
    out.end_line();
    line("Fastest", times.fastest);
    line("Slowest", times.slowest);
    line("Average", times.total / frames_per_mode);
    out.end_line();
    out.end_line();
}

opengl_test_settings& remembered_settings() {
    // Static, so the switches and the path chosen last time are offered again for as long as the
    // program runs.
    static opengl_test_settings settings;
    return settings;
}

void on_test_opengl_driver(view& shown) {
    opengl_test_settings& settings = remembered_settings();
    if (settings.log_path.empty()) settings.log_path = quorin::user_folder() / std::string(log_name);
    OpenGL_test_dialog(settings).run();

    test_opengl_driver(shown, settings);
    const quorin::pathspec path = settings.log_path;
    if (!settings.open_log) return quorin::message_box("OpenGL driver testing completed.");
    // Holds its own copy of the path. It is handed to the launcher as a fallback and also called
    // directly when the launcher returns false.
    const auto show_here = [path] { quorin::show_text_file(path, nullptr); };
    if (!quorin::open_with_desktop(path.str(), show_here)) show_here();
}

}  // namespace

// The callbacks refer to the caller's settings, which must therefore outlive the dialog.
OpenGL_test_dialog::OpenGL_test_dialog(opengl_test_settings& settings)
    : CRuggedDialog("Test OpenGL Driver", "appendices/diagnostics/test_opengl.htm") {
    form().add_note(
        "This test will use the active document window's appearance modes to test the current OpenGL driver.");
    quorin::dialog_form& modes = form().add_group("Appearance modes to test:");
    modes.add_check("&Normal", settings.test_normal);
    modes.add_check("Na&vigation", settings.test_navigation);
    modes.add_check("&Editing", settings.test_editing);
    quorin::add_path(
        form(), "&Save test results in:", settings.log_path,
        {.browse = quorin::file_dialog_options{.access = quorin::file_access::save,
                                               .filter = "Log files (*.log)|*.log|Text files (*.txt)|*.txt||",
                                               .default_extension = "txt"}});
    form().add_check("&Open file afterwards", settings.open_log);
    form().add_note("Note: for maximum accuracy, exit all other applications and background processes first.");

    form().log_also([&settings] {
        return format_text(
            "\tm_bTestNavStyle = %d\n\tm_bTestEditStyle = %d\n\tm_bTestNormalStyle = %d\n\tm_bOpenLogFile = %d",
            settings.test_navigation, settings.test_editing, settings.test_normal, settings.open_log);
    });
    form().on_save([this, &settings] {
        // Looks at the settings rather than the check boxes, so it depends on the boxes having
        // been stored by the time it runs.
        if (settings.test_navigation || settings.test_editing || settings.test_normal) return;
        quorin::report_error("please choose at least one appearance mode to test");
        form().fail();
    });
}

void test_opengl_driver(view& shown, const opengl_test_settings& settings) {
    const quorin::wait_cursor hourglass;
    status_busy_scope busy("Testing OpenGL driver...");
    {
        diskfile log;
        quorin::safe_save replacing(log, settings.log_path);
        textfile_stream out(log);
        write_header(out, shown);

        const auto chosen =
            std::ranges::count_if(appearance_modes, [&](const appearance_mode& mode) { return settings.*mode.chosen; });
        int done = 0;
        for (const appearance_mode& mode : appearance_modes) {
            if (!(settings.*mode.chosen)) continue;
            out.put(std::string(80, '-'));
            out.end_line();
            out.put_line("Appearance mode: %s", mode.name);
            out.end_line();
            view_aspects& style = mode.style(shown);
            const frame_times times = time_frames(shown, style, [&](int frame) {
                // The finished modes plus the finished part of the current one. With three modes
                // chosen, one done and frame 50 just drawn, this is 1/3 + 50/300 = 0.5.
                busy.report(static_cast<float>(done) / static_cast<float>(chosen) +
                            static_cast<float>(frame) / static_cast<float>(chosen * frames_per_mode));
            });
            write_times(out, times);
            style.describe(out, "    ");
            ++done;
        }
        // Named before anyone is shown it, so that nobody sees it cut short.
        replacing.commit();
    }
    // The timed frames drew over the pane's picture, so it has to draw its own again.
    shown.scene().redraw();
}

void add_opengl_test_commands(quorin::command_table& table) {
    table.add({{"view.test_opengl", "Test Open&GL Driver...", "", "Determine performance of current OpenGL driver",
                on_test_opengl_driver}});
}

}  // namespace mesaform
