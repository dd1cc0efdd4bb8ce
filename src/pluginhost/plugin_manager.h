// Finds the plug-in modules, registers every plug-in that each declares, and keeps them for as long as the program runs
// or until Reload Plug-ins. Modules lie in the plugins folder of the user folder and of the application folder; the
// user's copy of a file shadows the application's. Only files that belong to the user or to the system, and that
// nobody else may change, in a folder protected the same way, below folders up to the root that nobody else may
// change either (the system's sticky ones aside), are loaded.
//
// Each plug-in's command id is 20000 plus the number registered before it, so ids follow the order of registration
// and stay fixed when the list is sorted by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/files/pathspec.h"
#include "foundation/objects/notifier.h"

namespace quorin {
class diskfile;
class progress_reporter;
}  // namespace quorin

namespace mesaform {

class plugin;
class plugin_module;
class tool_kind_plugin;

inline constexpr int32_t first_plugin_command = 20000;
inline constexpr int32_t plugin_command_limit = 21000;  // the Tools menu's entries begin here

// A module file that the scan may load: its name and the folder that holds it.
struct module_file {
    std::string name;
    quorin::pathspec folder;
};

// The "*.mtf" of the user's `folder_name` below plugins, then the application's, sorted by name without regard to case,
// the user's first among equal names. Names longer than 31 characters are left out. A folder that is there but cannot
// be listed adds a line, beginning with its path, to `unlistable` when that is given.
std::vector<module_file> list_module_files(std::string_view folder_name,
                                           std::vector<std::string>* unlistable = nullptr);

// Why a file or its folder may not be loaded, or empty when it may.
std::string refusal_to_load(const quorin::pathspec& path);

class plugin_manager {
public:
    // Scans and registers, writing its lines to `log`, and gives the registry the formats of the format plug-ins;
    // both may be null. A cancel from the reporter passes on. The trouble, if any, is shown in one warning box.
    plugin_manager(quorin::diskfile* log, quorin::progress_reporter* progress);
    ~plugin_manager();  // unload_all
    plugin_manager(const plugin_manager&) = delete;
    plugin_manager& operator=(const plugin_manager&) = delete;

    // Set by the scan; the menus clear it when they have taken the plug-ins in.
    bool menus_stale = true;

    std::size_t size() const { return plugins_.size(); }
    plugin* plugin_at(std::size_t position) const;  // null past the end
    plugin* find_by_command(int32_t command_id) const;
    // The plug-in that a module knows by `index`, found again after a reload; null when it is gone.
    plugin* find(std::string_view module_file_name, uint32_t index) const;
    tool_kind_plugin* tool_plugin_at(std::size_t n) const;
    tool_kind_plugin* next_tool_plugin(const plugin* previous) const;
    std::size_t count_of_kind(int32_t kind) const;

    // The count lines of the start-up log.
    void log_counts(quorin::diskfile& log) const;

    // The trouble report of the scan, empty when every module loaded.
    const std::string& trouble() const { return trouble_; }

    // Shuts every module down and destroys every plug-in, last first.
    void unload_all();

private:
    // Registers one module's plug-ins. A module that fails, or has a plug-in that cannot be registered, is left out
    // whole and its text, beginning with its file name, comes back; the scan goes on with the next.
    std::string register_module(const module_file& file);
    // Loads and initialises the module, registers its plug-ins and shuts it down again. Throws what failed: the
    // loader's reason, a missing export, what the module threw out of an export or an answer that is refused.
    void register_plugins_of(const std::shared_ptr<plugin_module>& module);

    std::vector<std::unique_ptr<plugin>> plugins_;
    std::string trouble_;
};

// ---- The program's manager ----

// What the holders of plug-ins hear. The parameter is the new manager.
enum class plugin_host_event {
    reloading = 1,  // the plug-ins are about to be destroyed: let go of them
    reloaded = 2,   // find them again by module file name and index
};

quorin::notifier& plugin_host_notifier();

// Null before start-up registers and after exit.
plugin_manager* plugins();

// The start-up's registration, with its log lines; the log and the reporter may be null.
void register_plugins(quorin::diskfile* log, quorin::progress_reporter* progress);
// Reload Plug-ins: every holder lets go, the modules are registered again without log, and the holders find theirs
// again. Journals that hold a step of a module whose file has changed or gone, or of a plug-in that is gone, start anew
// from their document, and the user is told.
void reload_plugins();
void unregister_plugins();

}  // namespace mesaform
