// A plug-in's run from its menu item, and the edit that records it so that the journal can replay it.
//
// A run that fails or is stopped commits nothing: the document goes back to what its journal holds, and the user is
// told once. An edit keeps the module file name and index of its plug-in, not the plug-in, so that it finds it again
// after Reload Plug-ins when the module's file is the build that made it (plugin_step.h).
#pragma once

#include <cstdint>
#include <string>

#include "document/edits/doc_edit.h"
#include "foundation/memory/tracked_array.h"
#include "pluginhost/plugin_step.h"

namespace mesaform {

class doc;
class plugin;

class plugin_edit : public doc_edit, public plugin_step {
public:
    // Holds the plug-in's settings as they are now.
    explicit plugin_edit(const plugin& ran);

    // The replay: the plug-in runs again with the settings of its run, and without its dialog.
    void perform(doc_state& state) override;
    std::size_t memory_used() const override { return settings_.size() + 40; }

    plugin* find_plugin() const override;

private:
    uint32_t index_;
    quorin::tracked_array<uint8_t> settings_;
};

// The handler of the plug-in commands, from 20000 on. A tool plug-in's command selects its tool.
void run_plugin_command(doc& document, int32_t command_id);

}  // namespace mesaform
