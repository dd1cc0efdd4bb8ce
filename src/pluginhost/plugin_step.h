// A step of Undo that a plug-in's code made: a filter's or a selector's run, or a tool's stroke. Its replay runs that
// code again, and a new build copied over the module's file, which Reload Plug-ins takes in, would run in its place.
// A step is never replayed through other code than the one that made it: a run keeps what it made as it enters the
// journal, and after a reload its replay puts that back; a stroke, whose replay needs its code, keeps the history only
// while its module's file is the one that it was made with.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "document/edits/doc_edit.h"

namespace mesaform {

class doc;
class doc_state;
class plugin;

// What tells one build of a module's file from another.
struct module_file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const module_file_identity& other) const;
};

class plugin_step {
public:
    // The file of the module whose code made it, which the user knows it by.
    const std::string& module_file() const { return module_file_; }
    // The plug-in that made it, or null when it is gone or now keeps settings of another size.
    virtual plugin* find_plugin() const = 0;

    // Keeps the parts of `after` that the step changes, which is the state as the step left it. Throws
    // memory_full_exception.
    void keep_result(const doc_state& after, const edit_flags& changes);
    bool has_kept_result() const { return kept_ != nullptr; }
    // Whether the module's file is still the build that made it.
    bool code_is_unchanged() const;
    // From now on, with Reload Plug-ins, a kept result is what its replay gives.
    void detach() { detached_ = true; }

protected:
    explicit plugin_step(const plugin& maker);
    virtual ~plugin_step();
    plugin_step(const plugin_step&) = delete;
    plugin_step& operator=(const plugin_step&) = delete;

    // Puts the kept result into `state` once the step is detached; false when the plug-in must run.
    bool restore_kept_result(doc_state& state, const edit_flags& changes) const;
    std::size_t kept_memory() const;

private:
    std::string module_file_;
    std::string module_path_;
    std::optional<module_file_identity> made_by_;
    std::unique_ptr<doc_state> kept_;
    bool detached_ = false;
};

// Before Reload Plug-ins: a journal that holds a step that could now be replayed only through other code than its own
// starts anew from the document as it is, and the user is told which modules they were; every other step is detached.
void prepare_plugin_steps_for_reload(doc& document);

}  // namespace mesaform
