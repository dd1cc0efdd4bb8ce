/*
 * Runs the advanced preferences sheet and the memory speed test that it can start. The command
 * copies the settings into three page objects, whose fields the form edits, and after the run
 * copies them back, applies the memory limit, saves the file and resizes the brush cache. The copy
 * method takes another path: it is read from and set in the memory layer, not in prefs. The test
 * switches that shared method while it measures and then restores it, so its result counts only
 * through the choice field and the copy back.
 */
#include "app/preferences/advanced_prefs_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/dir.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/memory/copy_memory.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "tools/brushes/dabs/round_brush.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

using quorin::dialog_form;

// A binary megabyte of 1,048,576 bytes, as a double so that divisions by it keep their fraction.
constexpr double bytes_per_megabyte = 1024.0 * 1024.0;

// The status is shown while the method is timed; the name goes into the report, for the winner a
// second time.
struct transfer_pass {
    const char* status;
    const char* name;
};

// By method index.
constexpr std::array<transfer_pass, quorin::memory_transfer_method_count> transfer_passes{{
    {"Testing default memory transfer (rep movsd)...", "Default method (rep movsd)"},
    {"Testing floating point memory transfer...", "Floating point method"},
    {"Testing MMX/SSE memory transfer...", "MMX/SSE method"},
    {"Testing AMD memory transfer...", "AMD method"},
}};

// Two blocks of this size make up the 16 MB named in the test's failure message. The total below
// is written out as 8 MB times 100 copies, so a change to either number must be carried over to
// it.
constexpr std::size_t test_block_bytes = 8 * 1024 * 1024;
constexpr int test_copies = 100;
constexpr double test_megabytes = 800;  // copied by each method
// One more than the methods, for the warm-up pass, which also counts as progress.
constexpr int test_pass_count = quorin::memory_transfer_method_count + 1;

// Puts the method back when the test ends, however it ends.
class transfer_method_scope {
public:
    // Takes the method in force at construction, so the object must exist before the first switch.
    // Copying is ruled out because each copy would set the method again when it ended.
    transfer_method_scope() : kept_(quorin::memory_transfer_method()) {}
    ~transfer_method_scope() { quorin::set_memory_transfer_method(kept_); }
    transfer_method_scope(const transfer_method_scope&) = delete;
    transfer_method_scope& operator=(const transfer_method_scope&) = delete;

private:
    int kept_;
};

// The scene export threshold is stored as a signed 32-bit count of bytes; a larger one is cut to the greatest.
std::int32_t megabytes_to_stored_bytes(double megabytes) {
    constexpr double greatest = std::numeric_limits<std::int32_t>::max();
    // The clamp comes before the cast, because converting a double outside the integer's range is
    // undefined. 16 MB gives 16,777,216; 3000 MB would be 3,145,728,000 and becomes 2,147,483,647;
    // a negative number becomes 0.
    return static_cast<std::int32_t>(std::clamp(megabytes * bytes_per_megabyte, 0.0, greatest));
}

// Deletes the cached files one by one and adds up their sizes for the closing message. An
// exception on the way is left to the caller: the files handled so far stay deleted and no summary
// is shown.
void clear_overview_cache() {
    const quorin::pathspec folder = quorin::user_folder() / "cache" / "hf_overviews";
    quorin::dir listing;
    // Without the folder there is no scan, the listing stays empty and the user is told that the
    // cache was already empty.
    if (folder.exists(quorin::path_kind::folder)) listing.scan(folder.str(), "*.ter");

    std::uint64_t bytes = 0;
    int count = 0;
    for (const quorin::dir::entry& entry : listing) {
        if (!entry.is_file) continue;
        const quorin::pathspec file = folder / entry.name;
        // The length has to be taken while the file still exists, and the file is closed before
        // its removal so that this handle does not hold it open.
        quorin::diskfile reading(file, "rb");
        bytes += static_cast<std::uint64_t>(reading.length());
        reading.close();
        file.remove(quorin::path_kind::file);
        ++count;
    }
    if (count == 0) return quorin::message_box("The import overview cache was already empty.");
    quorin::message_box(
        quorin::format_text("The import overview cache has been cleared.\n\n%d files were deleted, "
                            "and %s of disk space was reclaimed.",
                            count, quorin::format_byte_count(bytes, 0, 2, ',').c_str()));
}

// The controls work on this object's fields and the log callback keeps its address, so it must
// stay in place while the form is in use. The dialog therefore builds it directly as a member.
class ui_page {
public:
    explicit ui_page(dialog_form& page) {
        page.add_count("Window splitter bar thickness:", ui.splitter_width, {.min = 3, .max = 32, .suffix = "pixels"});
        page.add_count("Drags become clicks when under", ui.click_tolerance, {.min = 1, .max = 16, .suffix = "pixels"});
        page.add_count("GUI scaling:", ui.widget_scaling_percent, {.min = 100, .max = 200, .suffix = "%"});
        page.add_check("Shade readout captions fully", ui.shade_captions_fully);
        page.add_check("Warn if NumLock key not down at startup", warn_about_numlock);
        page.log_also([this] {
            return quorin::format_text("\tm_bNumLockWarn = %d\n\tm_nMaxClickDelta = %d\n", warn_about_numlock,
                                       ui.click_tolerance);
        });
    }

    void copy_from(const prefs& settings) {
        // The whole group is taken, so members without a control here go back with the values they
        // had when the sheet was filled.
        ui = settings.ui;
        warn_about_numlock = settings.warn_about_numlock;
    }

    void copy_to(prefs& settings) const {
        settings.ui = ui;
        settings.warn_about_numlock = warn_about_numlock;
    }

    ui_prefs ui;
    bool warn_about_numlock = false;
};

// Unlike the page above, this one copies single settings, so copy_to leaves the other members of
// the colour, bitmap and view groups alone. A new field needs its control in the constructor and a
// line in both copy methods.
class rendering_page {
public:
    explicit rendering_page(dialog_form& page) {
        page.add_real("Heightfield self-intersection bias:", shadow_bias, {.min = 0, .max = 3, .suffix = "pixels"});
        page.add_count(
            "Colormap quality:", colormap_size,
            {.min = color_prefs::min_colormap_size, .max = color_prefs::max_colormap_size, .suffix = "entries"});
        page.add_check("Use &HSV color model when blending colors", blend_using_hsv);
        page.add_check("Force palette sorting in grayscale bitmaps", sort_grey_palettes);
        // The number beside the check has an empty label, so it is given a name of its own.
        page.add_check("Buffer drawing of documents below", buffered_gl)
            .beside()
            .add_count("", buffered_gl_limit, {.min = 256, .max = 32000, .suffix = "pixels squared"})
            .named("Buffered drawing limit");
        page.log_also([this] {
            return quorin::format_text(
                "\tm_bBlendUsingHSV = %d\n\tm_bSortGrayPalettes = %d\n\tm_fShadowBias = %.6f MB\n", blend_using_hsv,
                sort_grey_palettes, static_cast<double>(shadow_bias));
        });
    }

    void copy_from(const prefs& settings) {
        shadow_bias = settings.shadow_bias;
        colormap_size = settings.colors.colormap_size;
        blend_using_hsv = settings.colors.blend_using_hsv;
        sort_grey_palettes = settings.bitmaps.sort_grey_palettes;
        buffered_gl = settings.views.buffered_gl;
        buffered_gl_limit = settings.views.buffered_gl_limit;
    }

    void copy_to(prefs& settings) const {
        settings.shadow_bias = shadow_bias;
        settings.colors.colormap_size = colormap_size;
        settings.colors.blend_using_hsv = blend_using_hsv;
        settings.bitmaps.sort_grey_palettes = sort_grey_palettes;
        settings.views.buffered_gl = buffered_gl;
        settings.views.buffered_gl_limit = buffered_gl_limit;
    }

    float shadow_bias = 0;
    std::int32_t colormap_size = 0;
    bool blend_using_hsv = false;
    bool sort_grey_palettes = false;
    bool buffered_gl = false;
    std::int32_t buffered_gl_limit = 0;
};

// Brings together settings from several groups with the copy method, which belongs to the memory
// layer. The memory group travels whole, the rest field by field.
class memory_page {
public:
    explicit memory_page(dialog_form& page) {
        auto& limited = page.add_check("Limit application to", memory.use_limit);
        // The number can be edited only while the check before it is on.
        limited.beside()
            .add_real("", memory.limit_mb, {.min = 2, .max = 3000, .suffix = "MB"})
            .named("Memory limit")
            .enabled_when(limited.checked());
        page.add_real("Warn when document memory over", memory.max_safe_document_mb,
                      {.min = 16, .max = 3000, .suffix = "MB"});
        // The upper bound hardly limits what can be typed. The real ceiling is applied on the way
        // back, where the count of bytes is cut to just under 2048 MB, so a larger entry shows as
        // about 2048 the next time.
        page.add_real("Prompt when exporting scenes over", scene_export_mb, {.min = 0, .max = 1e30, .suffix = "MB"});
        page.add_count("Brushmask cache size:", mask_cache_mb, {.min = 1, .max = 32, .suffix = "MB"});
        page.add_check("Cache <HF> surface normals", cache_normals);

        auto& method = page.add_choice("Copy method:", transfer_method, {"Default", "FP registers", "MMX/SSE", "AMD"});
        // The captured reference is to the field that the form returned, not to a local object, so
        // it outlives this constructor for as long as the form keeps that field.
        method.beside().add_button("Suggest...", [&method] { suggest_transfer_method(method); });
        // Acts at once, without waiting for the sheet's values to be copied back.
        page.add_button("Clear Import Overview Cache", [] { quorin::run_guarded(clear_overview_cache); });

        page.log_also([this] {
            return quorin::format_text(
                "\tm_fMaxSceneExportSize = %.6f MB\n\tm_eMemcopyMethod = %d\n\tm_bCacheNormals = %s\n"
                "\tm_bUseMemLimit = %s\n\tm_fMemory_limit_MB = %.2f\n",
                scene_export_mb, transfer_method, quorin::bool_text(cache_normals), quorin::bool_text(memory.use_limit),
                static_cast<double>(memory.limit_mb));
        });
    }

    void copy_from(const prefs& settings) {
        memory = settings.memory;
        // The divisor is a double, so 1,572,864 bytes show as 1.5.
        scene_export_mb = settings.scene_export.large_scene_bytes / bytes_per_megabyte;
        mask_cache_mb = settings.brush_tools.mask_cache_mb;
        cache_normals = settings.cache_normals;
        transfer_method = quorin::memory_transfer_method();
    }

    void copy_to(prefs& settings) const {
        settings.memory = memory;
        settings.scene_export.large_scene_bytes = megabytes_to_stored_bytes(scene_export_mb);
        settings.brush_tools.mask_cache_mb = mask_cache_mb;
        settings.cache_normals = cache_normals;
        // Changes the method for the whole program, although the other lines here only fill the
        // settings passed in.
        quorin::set_memory_transfer_method(transfer_method);
    }

    memory_settings memory;
    double scene_export_mb = 0;
    std::int32_t mask_cache_mb = 0;
    bool cache_normals = false;
    int transfer_method = 0;

private:
    // Asks first, then runs the test and moves the choice to the winner. Only the field changes
    // here; the method itself comes into use when copy_to runs.
    static void suggest_transfer_method(quorin::choice_field& method) {
        const std::string question = quorin::format_text(
            "A short test will be performed to determine the fastest way for %s to transfer memory on this computer. "
            "Memory transfers are used by the Undo buffer, the map display, and other systems. Working with large "
            "documents is usually better when the optimum memory transfer method is chosen.\n\nIf the computer "
            "crashes or becomes unresponsive for a long time, reset it. If you cannot start %s because it is using a "
            "faulty memory transfer method, delete its prefs.dat file.\n\nFor accurate results, first halt and/or exit "
            "all other applications and background processes.\n\nProceed with test?",
            program_name().c_str(), program_name().c_str());
        if (quorin::ask_question(question, quorin::question_kind::ok_cancel) != quorin::answer::yes) return;

        try {
            const memory_transfer_test result = test_memory_transfer();
            // There is no winner when no available method copied correctly, and the choice then
            // keeps its present entry.
            if (result.fastest) method.set_index(*result.fastest);
            quorin::message_box(result.report);
        } catch (const quorin::memory_exception&) {
            // Only a lack of memory is reported here. Other exceptions leave the function, past
            // the focus call below.
            quorin::report_error("probably not enough memory available to run test (16 MB needed)");
        }
        method.focus();
    }
};

class advanced_prefs_dialog : public quorin::CRuggedDialog {
public:
    // The base class is built before the members, so form() can be used in their initializers. The
    // pages are added in the order in which the members are declared, not the order of this list.
    advanced_prefs_dialog()
        : CRuggedDialog("Advanced Preferences", "preferences/advanced.htm"),
          ui_(form().add_page("User Interface")),
          rendering_(form().add_page("Rendering and Color")),
          memory_(form().add_page("Memory")) {}

    void copy_from(const prefs& settings) {
        ui_.copy_from(settings);
        rendering_.copy_from(settings);
        memory_.copy_from(settings);
    }

    void copy_to(prefs& settings) const {
        ui_.copy_to(settings);
        rendering_.copy_to(settings);
        memory_.copy_to(settings);
    }

    // Whether the views must be drawn anew.
    bool changes_drawing(const prefs& settings) const {
        // Compares just the two settings that call for a redraw. The answer means something only
        // while the settings still hold their old values.
        return rendering_.blend_using_hsv != settings.colors.blend_using_hsv ||
               ui_.ui.shade_captions_fully != settings.ui.shade_captions_fully;
    }

private:
    ui_page ui_;
    rendering_page rendering_;
    memory_page memory_;
};

void on_advanced_preferences() {
    prefs& settings = preferences();
    advanced_prefs_dialog sheet;
    sheet.copy_from(settings);
    sheet.run();

    // Must be asked before copy_to, after which the sheet and the settings agree and the answer
    // would be false in each case.
    const bool redraw = sheet.changes_drawing(settings);
    sheet.copy_to(settings);
    // Works on the values just copied back, so it cannot move above copy_to; the same holds for
    // the saving and the cache size below.
    settings.memory.apply_memory_limit();
    write_prefs_file();
    // Widened before the multiplication, so that the product is not formed in 32 bits.
    round_brushes().set_capacity(static_cast<std::size_t>(settings.brush_tools.mask_cache_mb) *
                                 round_brush_cache::megabyte);
    if (!redraw) return;
    for (doc* each : open_documents()) each->update_views_and_titles();
}

}  // namespace

// Times each available copy method on the same two blocks and returns a report with the index of
// the fastest one that copied correctly. The method in force before the call is restored on return
// and also when an exception ends the test.
memory_transfer_test test_memory_transfer() {
    const quorin::wait_cursor waiting;
    quorin::tracked_array<std::uint32_t> first(test_block_bytes / sizeof(std::uint32_t), "memory transfer test");
    quorin::tracked_array<std::uint32_t> second(test_block_bytes / sizeof(std::uint32_t), "memory transfer test");
    const transfer_method_scope keeps_the_method;

    memory_transfer_test result{"Memory transfer speed test results:\n", std::nullopt};
    // Lies below each measured speed, so the first reliable method is taken. Later ones must be
    // strictly faster, so a tie keeps the earlier.
    double best_speed = -1;
    {
        status_busy_scope busy("Warming up...");
        // Pass -1 is the warm-up; the passes from 0 on are method indexes.
        for (int pass = -1; pass < quorin::memory_transfer_method_count; ++pass) {
            if (pass < 0) {
                // Writes both blocks in full before any timing, so that the first use of their
                // memory is not charged to the first method.
                std::ranges::fill(second, 0x55AA55AAu);
                std::memcpy(first.data(), second.data(), test_block_bytes);
            } else {
                busy.set_message(transfer_passes[pass].status);
                result.report += transfer_passes[pass].name;
                result.report += ": ";
                if (quorin::memory_transfer_method_available(pass)) {
                    quorin::set_memory_transfer_method(pass);
                    const double start = quorin::seconds_since_start();
                    for (int copy = 0; copy < test_copies; ++copy)
                        quorin::copy_memory(first.data(), second.data(), test_block_bytes);
                    const double seconds = quorin::seconds_since_start() - start;
                    // The lower bound on the time avoids a division by zero when the clock has not
                    // moved. 800 MB in 0.4 seconds gives 2000 MB/sec.
                    const double speed = test_megabytes / std::max(seconds, 1e-9);
                    // The comparison lies outside the timed span. A method whose blocks differ is
                    // listed without a speed and cannot become the fastest.
                    if (std::memcmp(first.data(), second.data(), test_block_bytes) != 0) {
                        result.report += "Unreliable";
                    } else {
                        result.report += quorin::format_text("%0.2f MB/sec", speed);
                        if (speed > best_speed) {
                            best_speed = speed;
                            result.fastest = pass;
                        }
                    }
                } else {
                    result.report += "Not available\n";
                }
            }
            result.report += "\n";
            // Adding 2 turns the warm-up's -1 into the first step, and the last method brings the
            // fraction to exactly 1.
            busy.report(static_cast<float>(pass + 2) / test_pass_count);
        }
    }
    // Set after the inner block, when the busy scope has ended.
    set_status_text("_");
    result.report += result.fastest ? quorin::format_text("\n%s is the fastest reliable method.",
                                                          transfer_passes[*result.fastest].name)
                                    : std::string("\nNo method copied reliably.");
    return result;
}

void add_advanced_prefs_commands(quorin::command_table& table) {
    table.add({{"preferences.advanced", "&Advanced...", "", "View or change advanced application settings",
                on_advanced_preferences}});
}

}  // namespace mesaform
