/*
 * Brings up the shared services in a fixed order and takes them down again. initialize() passes
 * one log through its steps: plug-ins first, then fonts, brushes and the tool manager, and at the
 * end the preferences with the settings that depend on them. shutdown() saves first and releases
 * afterwards, with the plug-ins last.
 */
#include "app/startup/app_globals.h"

#include <algorithm>

#include "app/help/help_commands.h"
#include "app/identity/splash_window.h"
#include "app/startup/startup_reports.h"
#include "formats/io/format_hooks.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/logging/logging_file.h"
#include "foundation/network/url.h"
#include "foundation/progress_reporter.h"
#include "images/dialogs/channel_mapping_dialog.h"
#include "images/io/picture_loading.h"
#include "images/overlays/app_font.h"
#include "images/textures/shared_bitmap_system.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_tools.h"
#include "render/raytracer/plugin_shaders.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "tools/brushes/dabs/round_brush.h"
#include "tools/tool_manager.h"
#include "ui/status/auxilliary_status_bar.h"

namespace mesaform::app_globals {
namespace {

using quorin::app_font_size;

void create_app_fonts(quorin::diskfile& log) {
    log.puts("User interface font created.\r\n");
    for (int number = 1; const auto size : {app_font_size::small, app_font_size::medium, app_font_size::large}) {
        quorin::application_font(size);
        log.printf("App font #%d created.\r\n", number++);
    }
}

void load_preferences(quorin::diskfile& log) {
    load_prefs_file(log);
    quorin::auxilliary_status_bar::show_progress_percent = preferences().progress.show_percent;
    quorin::auxilliary_status_bar::show_time_remaining = preferences().progress.show_time_remaining;
}

void limit_brushmask_cache(quorin::diskfile& log) {
    // A negative setting counts as 0; converted to std::size_t as it is, -1 would become a huge
    // capacity. The product is formed in std::size_t, so a large number of megabytes does not
    // overflow an int.
    const int megabytes = std::max(preferences().brush_tools.mask_cache_mb, 0);
    round_brushes().set_capacity(static_cast<std::size_t>(megabytes) * round_brush_cache::megabyte);
    log.printf("Brushmask cache limited to %d MB.\r\n", megabytes);
}

}  // namespace

void init_raster_formats(quorin::diskfile& log) {
    log_raster_formats(log);
    quorin::install_picture_loader();
    quorin::shared_bitmaps().image_read_callback = quorin::ask_channel_mapping;
    log.puts("Shared bitmap subsystem created.\r\n");
}

void initialize(quorin::logging_file& log, splash_window* splash) {
    // Hands over an address inside preferences(), so the folders that are loaded at the end of
    // this function are found there without a second call.
    quorin::set_favorite_folders(&preferences().favorite_folders);

    set_plugin_url_opener([](const std::string& location) {
        // A location with a leading slash, such as /opt/help/a.html, is taken as a file path and
        // converted; other text is taken to be a URL already.
        open_url(location.starts_with('/') ? quorin::path_to_url(location) : quorin::url(location));
    });
    quorin::progress_reporter splash_bar([splash](float fraction) {
        if (splash) splash->splash_progress(fraction);
    });
    register_plugins(&log, &splash_bar);
    install_plugin_shaders();
    log_hf_formats(log);
    log.puts("\r\n");
    install_format_hooks();

    log_tablet(log);
    create_app_fonts(log);
    round_brushes();
    log.puts("Brush manager created.\r\n");
    log.puts("Rasterizer created.\r\n");
    toolbox().init(&log, make_plugin_tool_links());
    log.puts("\r\n");
    load_preferences(log);
    limit_brushmask_cache(log);
}

void shutdown() {
    // The preferences are written first, so that a failure in a release step cannot cost them. The
    // toolbox received links to plug-in tools in initialize(), so it is shut down while the
    // plug-ins are still registered.
    quorin::run_guarded([] {
        write_prefs_file();
        toolbox().write_brush_prefs();
        toolbox().shutdown();
        quorin::release_application_fonts();
        quorin::shared_bitmaps().release_all();
        unregister_plugins();
    });
}

}  // namespace mesaform::app_globals
