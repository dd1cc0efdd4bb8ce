// A step of Undo that a plug-in's code made: a filter's or a selector's run, or a tool's stroke. Its replay runs that
// code again, and Reload Plug-ins may put another build in its place, or none. So before a reload every such step keeps
// what it made, and from then on its replay puts that back, and calls no plug-in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "document/edits/doc_edit.h"

namespace mesaform {

class doc;
class doc_state;
class plugin;

class plugin_step {
public:
    // The file of the module whose code made it, which the user knows it by.
    const std::string& module_file() const { return module_file_; }
    // The plug-in that made it, or null when it is gone or now keeps settings of another size.
    virtual plugin* find_plugin() const = 0;

    bool has_kept_result() const { return kept_ != nullptr; }
    // Keeps the parts of `after` that the step changes, which is the state as the step left it. Throws
    // memory_full_exception.
    void keep_result(const doc_state& after, const edit_flags& changes);

protected:
    explicit plugin_step(std::string module_file) : module_file_(std::move(module_file)) {}
    virtual ~plugin_step();
    plugin_step(const plugin_step&) = delete;
    plugin_step& operator=(const plugin_step&) = delete;

    // Puts the kept result into `state`; false when there is none, and the plug-in must run.
    bool restore_kept_result(doc_state& state, const edit_flags& changes) const;
    std::size_t kept_memory() const;

private:
    std::string module_file_;
    std::unique_ptr<doc_state> kept_;
};

// Before Reload Plug-ins, while the code of every step is loaded: each step of a plug-in in the journal of `document`
// keeps what it made, undone steps too. Should that fail, the journal starts anew from the document as it was, and the
// user is told which modules' steps were lost.
void keep_what_plugin_steps_made(doc& document);

}  // namespace mesaform
