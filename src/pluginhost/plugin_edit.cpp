#include "pluginhost/plugin_edit.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

#include "document/doc.h"
#include "document/file/doc_file.h"
#include "document/open_documents.h"
#include "edits/filters/can_run_filter.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_module.h"
#include "pluginhost/plugin_tools.h"
#include "pluginhost/services/host_binding.h"
#include "tools/tool_manager.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/view.h"

namespace mesaform {
namespace {

constexpr std::size_t logged_settings_bytes = 100;

edit_flags flags_for(const plugin& ran) {
    return {
        .changes_heightfield = dynamic_cast<const filter_plugin*>(&ran) != nullptr,
        .changes_selection = ran.kind == MSF_KIND_SELECTOR,
        .resets_journal = !ran.replayable,
        .shows_progress = true,
    };
}

void log_settings(const plugin& ran) {
    if (!ran.settings_block) return;
    const auto* const bytes = static_cast<const uint8_t*>(ran.settings_block);
    const std::size_t count = std::min<std::size_t>(ran.settings_block_size, logged_settings_bytes);
    std::string line = "  Settings: ";
    for (std::size_t i = 0; i < count; ++i) line += quorin::format_text("%.2X ", bytes[i]);
    quorin::command_log().write_message("%s\n", line.c_str());
}

// The word of the status text, or null for a kind that does not run here.
const char* run_word(int32_t kind) {
    switch (kind) {
        case MSF_KIND_FILTER: return "filter";
        case MSF_KIND_OUTPUTTER: return "output";
        case MSF_KIND_INPUTTER: return "input";
        case MSF_KIND_REPORTER: return "reporter";
        case MSF_KIND_SELECTOR: return "selector";
        case MSF_KIND_VIEWER: return "viewer";
        default: return nullptr;
    }
}

// Whether the kind may run on the document as it is; tells the user when not.
bool may_run(const plugin& ran, const doc& document) {
    switch (ran.kind) {
        case MSF_KIND_FILTER:
        case MSF_KIND_INPUTTER: return document.refuse_if_floating();
        case MSF_KIND_SELECTOR:
            if (can_run_filter(document)) return true;
            quorin::message_box(floating_selection_refusal, quorin::message_kind::warning);
            return false;
        default: return true;
    }
}

// What a plug-in changed without an entry goes: the document becomes what its journal holds, and is as modified as it
// was before the run.
void restore_from_journal(doc& document, bool was_modified) {
    try {
        if (document.journal.restore_last_good({.changes_heightfield = true, .changes_selection = true})) {
            if (!was_modified) document.clear_modified();
        }
    } catch (...) {
        quorin::message_box("The document could not be restored to its most recent state.",
                            quorin::message_kind::warning);
    }
    document.update_views_and_titles();
}

// What a plug-in writes straight into the posts, or carries in from a scratch heightfield, passes no entry's check. A
// post that is no number would show nowhere and spoil every range, normal and render of the document, so it is filled
// as a damaged file's are, and the run fails.
std::string fill_non_finite_posts(const plugin& ran, quorin::heightfield& grid) {
    if (fill_non_finite_elevations(grid) == 0) return {};
    return quorin::format_text("%s gave elevations that are not numbers, or infinite.", ran.display_name().c_str());
}

bool is_journaled(int32_t kind) {
    return kind == MSF_KIND_FILTER || kind == MSF_KIND_SELECTOR;
}

}  // namespace

// ---- The edit ----

plugin_edit::plugin_edit(const plugin& ran)
    : doc_edit({ran.display_name(), ran.display_name(), ""}, flags_for(ran)),
      module_file_(ran.module_file_name()),
      index_(ran.index()),
      settings_(ran.settings_size(), "plug-in settings") {
    duration = ran.last_run_seconds;
    if (ran.settings_block && !settings_.empty()) {
        std::memcpy(settings_.data(), ran.settings_block,
                    std::min<std::size_t>(settings_.size(), ran.settings_block_size));
    }
}

plugin* plugin_edit::find_plugin() const {
    plugin* const found = plugins() ? plugins()->find(module_file_, index_) : nullptr;
    return found && found->settings_size() == settings_.size() ? found : nullptr;
}

void plugin_edit::perform(doc_state& state) {
    plugin* const ran = find_plugin();
    if (!ran) throw quorin::general_error("The plug-in of this edit is no longer loaded.");
    if (!settings_.empty()) {
        // A filter has a block only once it asked for one; after a reload it has not yet.
        if (!ran->settings_block || ran->settings_block_size < settings_.size())
            ran->make_settings_block(settings_.size());
        std::memcpy(ran->settings_block, settings_.data(), settings_.size());
    }
    struct scratch_scope {
        ~scratch_scope() { free_plugin_scratch_slots(); }
    } freeing;
    try {
        const plugin_use use(*ran);
        ran->run(state, progress);
        if (const std::string refusal = fill_non_finite_posts(*ran, state.hf); !refusal.empty())
            throw quorin::text_error(refusal + " They were given the lowest elevation of the others.");
    } catch (...) {
        rethrow_as_replay_failure();
    }
}

void restart_journals_without_their_plugins() {
    for (doc* document : open_documents()) {
        doc_state_manager& journal = document->journal;
        for (int i = 0; i < journal.count(); ++i) {
            const auto* edit = dynamic_cast<const plugin_edit*>(&journal.edit_at(i));
            if ((edit && !edit->find_plugin()) || is_orphaned_plugin_stroke(journal.edit_at(i))) {
                journal.reset(*document);
                break;
            }
        }
    }
}

// ---- The command ----

void run_plugin_command(doc& document, int32_t command_id) {
    plugin* const ran = plugins() ? plugins()->find_by_command(command_id) : nullptr;
    if (!ran) return;

    quorin::command_log().write_message("Plug-in '%s %d.%d'\n", ran->name().c_str(), ran->major_version(),
                                        ran->minor_version());
    log_settings(*ran);

    if (dynamic_cast<tool_kind_plugin*>(ran)) {
        if (ran->tool_index >= 0) toolbox().select_tool(static_cast<tool_id>(ran->tool_index));
        return;
    }
    const char* const word = run_word(ran->kind);
    if (!word) throw quorin::enum_error(ran->kind);
    if (!may_run(*ran, document)) return;

    const std::string status = quorin::format_text("Running %s plug-in %s...", word, ran->display_name().c_str());
    set_status_text(status);
    quorin::command_log().write_message("%s\n", status.c_str());

    const bool was_modified = document.is_modified();
    bool cancelled = true;
    bool failed = false;
    std::exception_ptr stopped;  // the user's Escape, which the catch ladder reports as the stop it is
    std::string error_text;
    ran->changed_in_dialog = false;
    {
        const forced_document_scope forced(&document);
        const pinned_view_scope pinned(current_view());
        try {
            const plugin_use use(*ran);
            ran->last_run_seconds = 1.0F;
            const int result = ran->has_dialog() ? ran->settings_dialog(document) : MSF_DIALOG_RUN;
            cancelled = result == MSF_DIALOG_CANCELLED;
            if (result == MSF_DIALOG_RUN) {
                // The dialog has closed: from here on the state is half changed, and input waits.
                const doc::work_scope working(document);
                status_busy_scope busy(status, {.cancellable = true, .repaint = true});
                const quorin::wait_cursor hourglass;
                ran->run(document, busy.reporter());
                log_settings(*ran);
                if (const std::string refusal = fill_non_finite_posts(*ran, document.hf); !refusal.empty()) {
                    error_text = refusal + " The document was left as it was.";
                    failed = true;
                }
            }
        } catch (const quorin::user_cancelled_process&) {
            stopped = std::current_exception();
        } catch (...) {
            failed = true;
        }
        // Taken now: the replay that puts the document back runs plug-ins too.
        if (failed && error_text.empty()) error_text = get_plugin_error_text();
        free_plugin_scratch_slots();
    }

    if (failed || stopped) {
        // Nothing of it is kept: the document becomes what its journal holds.
        restore_from_journal(document, was_modified);
    } else if (!cancelled) {
        if (is_journaled(ran->kind)) {
            document.add_edit(std::make_unique<plugin_edit>(*ran));
        } else if (ran->kind == MSF_KIND_INPUTTER) {
            // The journal starts again from the new elevations, whose slabs and range it then keeps as they are.
            document.hf.update_range_quietly();
            document.journal.reset(document);
            document.hf.announce_range();
        }
    } else {
        if (ran->changed_in_dialog) restore_from_journal(document, was_modified);
        quorin::command_log().write_message("Plug-in cancelled.\n");
    }
    set_status_text("_");

    if (stopped) std::rethrow_exception(stopped);
    if (failed) {
        quorin::report_error(error_text.empty() ? "An error occurred or the plug-in was cancelled." : error_text);
    }
}

}  // namespace mesaform
