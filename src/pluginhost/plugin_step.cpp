#include "pluginhost/plugin_step.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/doc_state.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_module.h"

namespace mesaform {
namespace {

// "a.mtf", "a.mtf and b.mtf", "a.mtf, b.mtf and c.mtf".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// The document becomes what it was before the walk, and its journal starts from there.
void start_over_from(doc& document, const doc_state& checkpoint) {
    {
        const doc::work_scope working(document);
        document.doc_state::operator=(checkpoint);
        document.journal.reset(document);
    }
    document.hf.update_range();
    document.selection.update_selection();
    document.markers.notify_changed();
    document.update_brush_limit_mask();
    document.update_views_and_titles();
}

}  // namespace

plugin_step::~plugin_step() = default;

void plugin_step::keep_result(const doc_state& after, const edit_flags& changes) {
    auto kept = std::make_unique<doc_state>();
    if (changes.changes_heightfield) {
        kept->assign_heightfield(after.hf);
        kept->hf.set_selection_mask(nullptr);  // the state's own selection is no part of it
    }
    if (changes.changes_selection) kept->selection.assign(after.selection);
    kept_ = std::move(kept);
}

bool plugin_step::restore_kept_result(doc_state& state, const edit_flags& changes) const {
    if (!kept_) return false;
    if (changes.changes_heightfield) state.assign_heightfield(kept_->hf);
    if (changes.changes_selection) state.selection.assign(kept_->selection);
    return true;
}

std::size_t plugin_step::kept_memory() const {
    return kept_ ? kept_->memory_used() : 0;
}

void keep_what_plugin_steps_made(doc& document) {
    doc_state_manager& journal = document.journal;
    std::vector<int> waiting;
    std::vector<std::string> modules;
    for (int index = 0; index < journal.count(); ++index) {
        const auto* step = dynamic_cast<const plugin_step*>(&journal.edit_at(index));
        if (!step || step->has_kept_result()) continue;
        waiting.push_back(index);
        if (std::ranges::find(modules, step->module_file()) == modules.end()) modules.push_back(step->module_file());
    }
    if (waiting.empty()) return;

    const int position = journal.position();
    const bool was_modified = document.is_modified();
    const doc_state checkpoint = document;  // should the walk fail, the user keeps the document as it is
    bool kept = false;
    std::string reason;
    try {
        // Each plug-in is in use for the whole walk, so that its module is loaded once; one that cannot be, such as a
        // module whose file is gone, is known before anything is replayed.
        std::vector<plugin*> makers;
        std::vector<std::unique_ptr<plugin_use>> uses;
        for (const int index : waiting) {
            plugin* const maker = dynamic_cast<const plugin_step&>(journal.edit_at(index)).find_plugin();
            if (!maker) throw quorin::general_error("A plug-in of this history is no longer registered.");
            if (std::ranges::find(makers, maker) != makers.end()) continue;
            makers.push_back(maker);
            uses.push_back(std::make_unique<plugin_use>(*maker));
        }

        // From the state before the first step that waits, one step at a time: the state after each is at hand
        // just after it, the undone steps' too, while the code that made them is loaded.
        journal.go_to(waiting.front() - 1);
        for (const int index : waiting) {
            journal.go_to(index);
            if (journal.position() != index) break;  // the journal failed, said so and started anew
            doc_edit& step = journal.edit_at(index);
            dynamic_cast<plugin_step&>(step).keep_result(document, step.flags);
        }
        if (journal.position() == waiting.back()) {
            journal.go_to(position);
            kept = journal.position() == position;
        }
    } catch (...) {
        reason = failure_text();  // a module that does not load, or results that do not fit
    }
    if (!kept) {
        start_over_from(document, checkpoint);
        std::string text = quorin::format_text(
            "The Undo history of \"%s\" was cleared: what the plug-ins of %s did in it could not "
            "be kept for Reload Plug-ins, which may replace their code.",
            document.title().c_str(), listed(modules).c_str());
        if (!reason.empty()) text += "\n\n" + reason;
        quorin::message_box(text, quorin::message_kind::warning);
    }
    if (!was_modified) document.clear_modified();
}

}  // namespace mesaform
