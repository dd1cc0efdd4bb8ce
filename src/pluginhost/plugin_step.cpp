#include "pluginhost/plugin_step.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/doc_state.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_module.h"

namespace mesaform {
namespace {

std::optional<module_file_identity> identity_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return module_file_identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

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

bool module_file_identity::operator==(const module_file_identity& other) const {
    const auto same = [](timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
           same(changed, other.changed);
}

plugin_step::plugin_step(const plugin& maker)
    : module_file_(maker.module_file_name()),
      module_path_(maker.module().path().native()),
      made_by_(identity_of(module_path_)) {}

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

bool plugin_step::code_is_unchanged() const {
    return made_by_ && identity_of(module_path_) == made_by_;
}

bool plugin_step::restore_kept_result(doc_state& state, const edit_flags& changes) const {
    if (!detached_ || !kept_) return false;
    if (changes.changes_heightfield) state.assign_heightfield(kept_->hf);
    if (changes.changes_selection) state.selection.assign(kept_->selection);
    return true;
}

std::size_t plugin_step::kept_memory() const {
    return kept_ ? kept_->memory_used() : 0;
}

void prepare_plugin_steps_for_reload(doc& document) {
    doc_state_manager& journal = document.journal;
    std::vector<std::string> changed;
    for (int index = 0; index < journal.count(); ++index) {
        auto* step = dynamic_cast<plugin_step*>(&journal.edit_at(index));
        if (!step) continue;
        step->detach();
        if (step->has_kept_result() || step->code_is_unchanged()) continue;
        if (std::ranges::find(changed, step->module_file()) == changed.end()) changed.push_back(step->module_file());
    }
    if (changed.empty()) return;

    journal.reset(document);
    quorin::message_box(
        quorin::format_text("The Undo history of \"%s\" was cleared: the code that made steps in it, of "
                            "%s, has changed or is gone, and no step is replayed through other code "
                            "than its own.",
                            document.title().c_str(), listed(changed).c_str()),
        quorin::message_kind::warning);
}

}  // namespace mesaform
