#include "pluginhost/plugin_step.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/open_documents.h"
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

bool plugin_step::code_is_unchanged() const {
    return made_by_ && identity_of(module_path_) == made_by_;
}

void clear_histories_of_lost_plugin_steps() {
    for (doc* document : open_documents()) {
        doc_state_manager& journal = document->journal;
        std::vector<std::string> lost;
        for (int index = 0; index < journal.count(); ++index) {
            const auto* step = dynamic_cast<const plugin_step*>(&journal.edit_at(index));
            if (!step || (step->code_is_unchanged() && step->find_plugin())) continue;
            if (std::ranges::find(lost, step->module_file()) == lost.end()) lost.push_back(step->module_file());
        }
        if (lost.empty()) continue;

        journal.reset(*document);
        quorin::message_box(
            quorin::format_text("The Undo history of \"%s\" was cleared: the code that made steps in it, of %s, has "
                                "changed or is gone, and no step is replayed through other code than its own.",
                                document->title().c_str(), listed(lost).c_str()),
            quorin::message_kind::warning);
    }
}

}  // namespace mesaform
