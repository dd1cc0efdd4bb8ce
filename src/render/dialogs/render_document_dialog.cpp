/*
 * Lets the user choose a render target and one of the offered renderer plug-ins, both handled as
 * positions in their lists. show_texts asks the chosen plug-in for its settings text and its
 * description; it runs when the form loads, after each change of renderer and after the plug-in's
 * own dialog has ended. The host table is filled for the plug-in before each of these requests and
 * before its dialog.
 */
#include "render/dialogs/render_document_dialog.h"

#include <string>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "pluginhost/plugin.h"
#include "render/targets/render_targets.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// The lengths of the two texts that a renderer is asked for.
constexpr std::uint32_t settings_text_length = 1023;
constexpr std::uint32_t description_length = 255;

class render_document_dialog : public quorin::CRuggedDialog {
public:
    // The span does not own the plug-ins, so the list behind it must outlive the dialog.
    render_document_dialog(std::span<renderer_plugin* const> renderers, render_choice& choice)
        : CRuggedDialog("Render Document", "viewing/render_pi.htm"), renderers_(renderers) {
        quorin::choices targets;
        for (std::size_t i = 0; i < render_target_names.size(); ++i) {
            targets.emplace_back(render_target_names[i], static_cast<int>(i));
        }
        form().add_choice("&Target:", choice.target, targets);

        quorin::choices names;
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const renderer_plugin& renderer = *renderers[i];
            // The entry's value is the position in the span, and that is what choice.renderer
            // holds afterwards. The version is added to the name, as in " 2.1", which tells two
            // versions of one renderer apart.
            names.emplace_back(renderer.display_name() +
                                   quorin::format_text(" %d.%d", renderer.major_version(), renderer.minor_version()),
                               static_cast<int>(i));
        }
        renderer_ = &form().add_choice("&Renderer:", choice.renderer, names).on_change([this] { show_texts(); });
        settings_ = &form().add_text("Settings:", settings_text_, {.lines = 6, .read_only = true});
        form().add_note([this] { return description_; });
        // chosen() is tested first because it can be null, for example when no renderers are
        // offered.
        form().add_button("C&hange...", [this] { change_settings(); }).enabled_when([this] {
            return chosen() && chosen()->has_dialog();
        });
        form().on_load([this] { show_texts(); });
    }

private:
    // Null when the combo's value is no position in the list, which includes each value for an
    // empty list. Callers must check for it.
    renderer_plugin* chosen() const {
        const int index = renderer_->value();
        if (index < 0 || static_cast<std::size_t>(index) >= renderers_.size()) return nullptr;
        return renderers_[static_cast<std::size_t>(index)];
    }

    // Without a renderer the previous texts stay. The settings text is handed to its field with
    // set_value, while the description is read by the note's lambda during the refresh, so both
    // strings must be set before it.
    void show_texts() {
        renderer_plugin* const renderer = chosen();
        if (!renderer) return;
        fill_host_table_for_plugin(*renderer);
        settings_text_ = renderer->about_text(MSF_ABOUT_SETTINGS_TEXT, settings_text_length);
        description_ = renderer->about_text(MSF_ABOUT_DESCRIPTION, description_length);
        settings_->set_value(settings_text_);
        form().refresh_items();
    }

    void change_settings() {
        renderer_plugin* const renderer = chosen();
        if (!renderer || !renderer->has_dialog()) return;
        // A failure is reported, and the dialog stays open.
        quorin::run_guarded([&] {
            // Stays alive until the guarded call ends, and so covers the whole time the plug-in's
            // dialog is open.
            const plugin_use use(*renderer);
            fill_host_table_for_plugin(*renderer);
            renderer->tool_dialog();
        });
        // Guarded on its own, so that the texts are fetched again even when the dialog failed.
        quorin::run_guarded([&] { show_texts(); });
    }

    std::span<renderer_plugin* const> renderers_;
    quorin::choice_field* renderer_ = nullptr;
    quorin::text_field* settings_ = nullptr;
    std::string settings_text_;
    // Shown until show_texts replaces it, which does not happen while no renderer is chosen.
    std::string description_ = "Description\nSecond line";
};

}  // namespace

void run_render_document_dialog(std::span<renderer_plugin* const> renderers, render_choice& choice) {
    render_document_dialog dialog(renderers, choice);
    dialog.run();
}

}  // namespace mesaform
