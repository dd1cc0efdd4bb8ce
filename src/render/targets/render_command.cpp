#include "render/targets/render_command.h"

#include <vector>

#include "document/doc.h"
#include "foundation/errors/message_box.h"
#include "heightfield/surface/normals.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "render/dialogs/render_document_dialog.h"
#include "render/targets/render_targets.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/view.h"

namespace mesaform {
namespace {

// What the user chose last, for the whole run of the program.
render_choice& remembered_choice() {
    static render_choice choice;
    return choice;
}

std::vector<renderer_plugin*> offered_renderers() {
    std::vector<renderer_plugin*> offered;
    const plugin_manager* const manager = plugins();
    if (!manager) return offered;
    for (std::size_t i = 0; i < manager->size(); ++i) {
        if (auto* renderer = dynamic_cast<renderer_plugin*>(manager->plugin_at(i))) offered.push_back(renderer);
    }
    return offered;
}

// The end of every render, also when it fails: the plug-in's heightfields go and the status bar is cleared.
struct render_ending {
    ~render_ending() {
        free_plugin_scratch_slots();
        set_status_text("_");
    }
};

}  // namespace

void on_render_with_plugin(view& shown) {
    const std::vector<renderer_plugin*> offered = offered_renderers();
    if (offered.empty()) {
        quorin::message_box("Sorry, but no renderer plug-ins are available.", quorin::message_kind::error);
        return;
    }
    render_choice choice = remembered_choice();
    run_render_document_dialog(offered, choice);
    remembered_choice() = choice;
    // A renderer that has left the list since the last time, and was not replaced by another choice.
    if (choice.renderer < 0 || static_cast<std::size_t>(choice.renderer) >= offered.size()) return;
    if (choice.target < 0 || static_cast<std::size_t>(choice.target) >= render_target_names.size()) return;
    renderer_plugin& renderer = *offered[static_cast<std::size_t>(choice.renderer)];

    const std::unique_ptr<render_target> target = make_render_target(static_cast<render_target_kind>(choice.target));
    quorin::heightfield& grid = shown.document().hf;
    quorin::set_normal_comp_method(grid, quorin::normal_method::eight_triangles);
    quorin::set_interpolate_normals(grid, true);

    const quorin::wait_cursor waiting;
    const plugin_use use(renderer);
    const render_ending ending;
    status_busy_scope busy("Rendering...", {.cancellable = true, .repaint = true});
    target->render(renderer, shown, busy.reporter());
}

void add_render_with_plugin_commands(quorin::command_table& table) {
    table.add({
        {"scene.render_with_plugin", "Re&nder...", "", "Render document using external plug-in", on_render_with_plugin},
    });
}

}  // namespace mesaform
