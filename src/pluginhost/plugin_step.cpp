/*
 * Remembers which build of a module made an undo step, and clears the histories whose steps can no
 * longer be replayed through it. The constructor notes the file's identity, and code_is_unchanged
 * compares it with the file on disk at the time of asking. A replay asks through
 * refuse_other_code, which throws; the sweep over the open documents asks about the plug-in steps
 * in a journal and resets the whole journal if one is lost.
 */
#include "pluginhost/plugin_step.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/open_documents.h"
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

}  // namespace

// made_by_ is initialised from module_path_, so module_path_ must stay declared before it in the
// class.
plugin_step::plugin_step(const plugin& maker)
    : module_file_(maker.module_file_name()),
      module_path_(maker.module().path().native()),
      // The code that runs is that of the module's last load, which may be older than its file.
      made_by_(maker.module().is_loaded() ? maker.module().loaded_identity() : module_file_identity::of(module_path_)) {
}

plugin_step::~plugin_step() = default;

bool plugin_step::code_is_unchanged() const {
    // A step with no recorded identity counts as changed. Without the first test, two empty
    // identities would compare equal, and a module whose file was missing then and now would pass
    // as unchanged.
    return made_by_ && module_file_identity::of(module_path_) == made_by_;
}

void plugin_step::refuse_other_code() const {
    if (code_is_unchanged()) return;
    throw quorin::general_error(
        quorin::format_text("This step cannot be undone or redone: the plug-in module %s, which made it, has been "
                            "changed or removed since.",
                            module_file_.c_str()));
}

void clear_histories_of_lost_plugin_steps() {
    for (doc* document : open_documents()) {
        if (document->is_busy()) continue;  // a replay meets the steps itself, and refuses them
        doc_state_manager& journal = document->journal;
        std::vector<std::string> lost;
        for (int index = 0; index < journal.count(); ++index) {
            const auto* step = dynamic_cast<const plugin_step*>(&journal.edit_at(index));
            // An unchanged file is not enough: find_plugin also fails when the plug-in now keeps
            // settings of another size.
            if (!step || (step->code_is_unchanged() && step->find_plugin())) continue;
            if (std::ranges::find(lost, step->module_file()) == lost.end()) lost.push_back(step->module_file());
        }
        if (lost.empty()) continue;

        // The names in lost are copies, so the message can still use them after the reset has
        // dropped the steps.
        journal.reset(*document);
        const bool one = lost.size() == 1;
        quorin::message_box(
            quorin::format_text("The Undo history of \"%s\" was cleared: the plug-in module%s %s, which made steps in "
                                "it, %s been changed or removed, so those steps could not be undone as they were made.",
                                document->title().c_str(), one ? "" : "s", listed(lost).c_str(), one ? "has" : "have"),
            quorin::message_kind::warning);
    }
}

}  // namespace mesaform
