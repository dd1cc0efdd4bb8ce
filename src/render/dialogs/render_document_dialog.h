// "Render Document": the target and the renderer plug-in of a render, with the renderer's own description and the
// text of its settings, which "Change..." edits in the renderer's dialog.
#pragma once

#include <span>

namespace mesaform {

class renderer_plugin;

struct render_choice {
    int target = 0;    // a render_target_kind
    int renderer = 0;  // in the offered list; none when it names no renderer
};

// Starts from `choice` and leaves the user's in it. Throws dialog_cancelled.
void run_render_document_dialog(std::span<renderer_plugin* const> renderers, render_choice& choice);

}  // namespace mesaform
