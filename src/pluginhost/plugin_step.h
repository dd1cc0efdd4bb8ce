// A step of Undo that a plug-in's code made: a filter's or a selector's run, or a tool's stroke. Its replay runs that
// code again, and a new build copied over the module's file, which Reload Plug-ins takes in, would run in its place. A
// step is never replayed through other code than the one that made it: a reload that finds a module's file changed or
// gone, or its plug-in no longer there, clears the history that its steps are in, and says so, as does a run or a tool
// that is about to load a new build without a reload; a replay that would meet one all the same is refused.
#pragma once

#include <optional>
#include <string>

#include "pluginhost/plugin_module.h"

namespace mesaform {

class plugin;

class plugin_step {
public:
    // The file of the module whose code made it, which the user knows it by.
    const std::string& module_file() const { return module_file_; }
    // The plug-in that made it, or null when it is gone or now keeps settings of another size.
    virtual plugin* find_plugin() const = 0;

    // Whether the module's file is still the build that made it.
    bool code_is_unchanged() const;
    // For a replay: throws, naming the module, unless it is.
    void refuse_other_code() const;

protected:
    explicit plugin_step(const plugin& maker);
    virtual ~plugin_step();
    plugin_step(const plugin_step&) = delete;
    plugin_step& operator=(const plugin_step&) = delete;

private:
    std::string module_file_;
    std::string module_path_;
    std::optional<module_file_identity> made_by_;
};

// After Reload Plug-ins, and before a run or a tool takes a plug-in into use: a journal that holds a step that could
// now be replayed only through other code than its own, or through none, starts anew from the document as it is, and
// the user is told which modules they were. Never while a journal replays.
void clear_histories_of_lost_plugin_steps();

}  // namespace mesaform
