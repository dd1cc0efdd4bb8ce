// The scene pane's context menu, and the files that are dropped on it.
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_menus.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/files/view_file.h"
#include "views/main_window_services.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr int viewpoint_count = 4;

// The entries are command ids made from the stem: "navigate.set_viewpoint" gives
// "navigate.set_viewpoint.1" to "navigate.set_viewpoint.4". Commands have to be registered under
// exactly these names.
menu_item viewpoint_menu(std::string title, const char* id_stem) {
    menu_items items;
    for (int number = 1; number <= viewpoint_count; ++number) items.emplace_back(format_text("%s.%d", id_stem, number));
    return submenu(std::move(title), std::move(items));
}

void load_texture(texdrape& texture, const pathspec& file) {
    const image_input_ref image(file);
    const status_busy_scope busy("Loading texture (without reprojection)...", {.cancellable = true});

    // Into a copy, so that a file that cannot be read does not cost the texture that is there.
    texdrape loaded = texture;
    loaded.load(image, nullptr, busy.reporter());
    // Reached only if the loading did not throw. The listeners are told after the assignment, so
    // that they find the new texture.
    texture = loaded;
    texture.notify_changed();
}

}  // namespace

void scene_pane::show_context_menu(int_point point) {
    const pinned_view_scope target(&owner());
    quorin::show_context_menu(*this, surface().mapToGlobal(QPoint(point.x, point.y)),
                              {"scene.appearance", "scene.base_shape", "view.scene.show_panel", "view.scene.resize",
                               "-", viewpoint_menu("Set Viewpoint", "navigate.set_viewpoint"),
                               viewpoint_menu("Go to Viewpoint", "navigate.go_to_viewpoint"), "-",
                               quorin::shown_as("&Copy Bitmap", "scene.copy_bitmap"),
                               quorin::shown_as("&Output Bitmap...", "scene.output_bitmap")});
}

void scene_pane::drop_files(std::span<const pathspec> files) {
    if (files.size() > 1) message_box("Only one file can be dropped onto the scene pane at a time.");
    // The size is tested first, so front() is not called on an empty span. Several files, or a
    // single one that is not taken here, go on to the main window.
    if (files.size() != 1 || !take_dropped_file(files.front())) main_window().open_dropped_files(files);
    set_status_text("_");
}

// Returns whether the file is dealt with. A view file and an "mvs" file count as taken whatever
// comes of them. Anything else is tried as a texture, and the result of run_guarded decides
// whether the main window gets the file as well.
bool scene_pane::take_dropped_file(const pathspec& file) {
    if (file.has_extension(view_file_extension)) {
        run_guarded([&] { set_view_to_file(owner(), file); });
    } else if (file.has_extension("mvs")) {
        owner().map().drop_files({&file, 1});
    } else {
        return run_guarded([&] { load_texture(owner().hf_vis.texture, file); });
    }
    return true;
}

}  // namespace mesaform
