// One plug-in module file while the program knows it: loaded while any of its plug-ins is in use, and unloaded when the
// last use ends. All the plug-ins of a file share one of these, so the module is initialised once for all of them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "foundation/system/dynamic_code_library.h"

namespace mesaform {

class host_client;

// What tells one build of a module's file from another.
struct module_file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static std::optional<module_file_identity> of(const std::string& path);  // none without a file
    bool operator==(const module_file_identity& other) const;
};

// A string that a module threw out of an export: the module's own message, which the user reads as it stands, after
// the module's name where there is one. Any caller that reports a text_error reports it.
class module_text : public quorin::text_error {
public:
    using text_error::text_error;
};

class plugin_module {
public:
    // `path` is absolute.
    explicit plugin_module(quorin::pathspec path);
    ~plugin_module();  // shuts a module down that is still in use, as shut_down_quietly does
    plugin_module(const plugin_module&) = delete;
    plugin_module& operator=(const plugin_module&) = delete;

    const quorin::pathspec& path() const { return path_; }
    std::string file_name() const { return std::string(path_.file_name()); }
    int use_count() const { return use_count_; }
    bool is_loaded() const { return library_.is_loaded(); }
    // The file as it was when the loaded module was read from it.
    const std::optional<module_file_identity>& loaded_identity() const { return loaded_identity_; }

    // Takes one use. The first loads the module and calls MesaformPIDLL_Init; when either fails, nothing is taken, the
    // module is unloaded again and what it allocated meanwhile is checked. Throws the loader's text_error, or
    // "MesaformPIDLL_Init() failed". `caller` is the plug-in whose use it is, which the host binds meanwhile.
    void acquire(host_client& caller);
    // Gives one back. The last calls MesaformPIDLL_Shutdown, unloads the module and checks what its plug-ins left
    // allocated. Reports what fails and goes on.
    void release(host_client& caller);
    // At exit and on a reload the module goes whatever uses are left: MesaformPIDLL_Shutdown is called, and whatever
    // it throws is not reported; the module is unloaded and what its plug-ins left allocated is checked.
    void shut_down_quietly();

    // While a module registers, its plug-ins need the module loaded without a use, and without its initialisation,
    // which the registration does itself. The unload does nothing while a use holds the module.
    void load_for_registration() { load(); }
    void unload_after_registration() {
        if (use_count_ == 0) unload();
    }

    // An export, looked up once while the module stays loaded: a tool's is called for every event of a stroke.
    // Throws function_not_found, or library_not_loaded outside a use.
    template <class Signature>
    Signature* function(const char* name) const {
        return reinterpret_cast<Signature*>(address_of(name));
    }
    // Whether the module has the export at all.
    bool exports(const char* name) const;

    // Calls an export, bound as `function` binds it. Whatever the module throws out of it, of whatever type, comes
    // out as a text_error that names the export, or as the module_text of a string that it threw, so that every
    // caller meets a module's throw as it meets a failure of the host's. The host's entries throw nothing into a
    // module, so nothing of ours is caught on the way.
    template <class Pointer, class... Arguments>
    auto call(const char* name, Arguments... arguments) const {
        const auto bound = function<std::remove_pointer_t<Pointer>>(name);
        try {
            return bound(arguments...);
        } catch (...) {
            throw_thrown_by(name);
        }
    }

private:
    void* address_of(const char* name) const;
    [[noreturn]] static void throw_thrown_by(const char* name);
    void load();
    void unload();
    void shut_down(host_client& caller);

    quorin::pathspec path_;
    quorin::dynamic_code_library library_;
    std::optional<module_file_identity> loaded_identity_;
    mutable std::vector<std::pair<std::string, void*>> exports_;  // of this load
    int use_count_ = 0;
};

// The plug-in error: the text that the plug-in left through the host, else `fixed_text`, as a string_error.
[[noreturn]] void throw_plugin_error(const char* fixed_text);

// Inside a catch block: what failed, whatever was thrown, as the user reads it after the name of the module or plug-in
// that it cost something: registration, a format, a toolbar icon.
std::string failure_text();

// For a replay, which the journal runs: the failure it is in, thrown again as a text that the journal shows.
[[noreturn]] void rethrow_as_replay_failure();

// The plug-in memory check for one module (the records of host_binding.h): the blocks that its plug-ins allocated and
// did not free are shown in the clean-up dialog and freed. Returns how many there were.
std::size_t check_module_memory(const void* module);

}  // namespace mesaform
