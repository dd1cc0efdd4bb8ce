/*
 * Finds the module files in the user's and the program's plugins folders, registers the plug-ins
 * in them and keeps these in one list for lookup by position, command id, module or kind. For each
 * file the manager's constructor checks the path, loads the module, asks it through a registrar
 * what it holds, and unloads it again, while the plug-ins go on sharing the module object. Command
 * ids and the rollback of a failed module both work on the end of the list, so sorting it and
 * taking out refused formats wait until the last module is done. One manager serves the program,
 * and a reload replaces it whole, so a plug-in pointer taken before a reload must not be used
 * after it.
 */
#include "pluginhost/plugin_manager.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/dir.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/progress_reporter.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_edit.h"
#include "pluginhost/plugin_formats.h"
#include "pluginhost/plugin_module.h"
#include "pluginhost/plugin_tools.h"
#include "pluginhost/services/host_binding.h"
#include "pluginhost/shaders/shader_plugins.h"

namespace mesaform {
namespace {

// Counted with the extension, as the scan delivers the name: ".mtf" leaves 27 characters for the
// rest.
constexpr std::size_t longest_module_name = 31;
constexpr std::size_t longest_plugin_name = 63;

// Indexed by kind, so the order must follow the values of the MSF_KIND constants, with the total
// last. The labels are padded to one width so that the counts line up.
constexpr std::array<const char*, MSF_KIND_COUNT + 1> count_labels = {
    "Filters:     ", "Outputters:  ", "Inputters:   ", "Reporters:   ", "Bumpmappers: ", "Colorizers:  ",
    "Selectors:   ", "Renderers:   ", "Viewers:     ", "Tools:       ", "Dataformats: ", "Total:       ",
};

// Whoever registers a module's plug-ins: the blocks that the module allocates meanwhile count against it.
class registrar : public host_client {
public:
    // The module is set in a static member of host_client, not in this object, so it applies to
    // the host as a whole from here on.
    explicit registrar(const plugin_module& module) : module_(module) { host_client::module = &module; }
    void open_support_url() override {}
    void open_documentation() override {}

    // One call into the module, with the host bound to it; what an entry kept travels on after it.
    template <class Pointer, class... Arguments>
    auto call(const char* name, Arguments... arguments) {
        // The scope must be alive during the module's call, because the host functions that the
        // module calls back find their client through it.
        host_call_scope scope(nullptr, nullptr, *this);
        // The decltype only asks for the result type and calls nothing. A void result needs its
        // own branch because it cannot be held in a variable while the kept exception is looked
        // for.
        if constexpr (std::is_void_v<decltype(module_.call<Pointer>(name, arguments...))>) {
            module_.call<Pointer>(name, arguments...);
            scope.rethrow_kept();
        } else {
            // The result is held back until rethrow_kept() has run, so an exception kept during
            // the call wins over whatever the module returned.
            const auto result = module_.call<Pointer>(name, arguments...);
            scope.rethrow_kept();
            return result;
        }
    }

private:
    const plugin_module& module_;
};

// Group and others must both lack write permission, and the owner must be this user or root: a
// root file of mode 0644 passes, while 0664 fails, and so does a 0644 file of another user.
bool is_protected(const struct stat& status) {
    const bool owned = status.st_uid == ::getuid() || status.st_uid == 0;
    return owned && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A folder further up may be open to all when it is sticky, as /tmp is: nobody but its owner may then rename or
// remove what others put in it.
bool is_protected_above(const struct stat& status) {
    // The sticky bit does not make up for a foreign owner, since the owner of a sticky folder may
    // still rename and remove what is in it.
    const bool owned = status.st_uid == ::getuid() || status.st_uid == 0;
    return is_protected(status) || (owned && (status.st_mode & S_ISVTX) != 0);
}

// Whoever may change any folder on the way from the root may put another folder, and other modules, in its place.
// Answers the first such folder, from the given one up, or nothing when there is none.
std::optional<std::filesystem::path> open_folder_on_path(const std::filesystem::path& folder) {
    // For /home/u/plugins the folder itself must pass the strict test, then /home/u, /home and /
    // the looser one. A folder whose status cannot be read counts as open.
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !is_protected(status)) return folder;
    for (std::filesystem::path above = folder.parent_path();; above = above.parent_path()) {
        if (::stat(above.c_str(), &status) != 0 || !is_protected_above(status)) return above;
        // Tested only after the folder has been checked, so that the root is checked too before
        // the way counts as closed.
        if (above == above.root_path() || above.empty()) return std::nullopt;
    }
}

// Why a plugins folder that is there cannot be listed; empty when it can, or when there is none.
std::string unlistable_reason(const quorin::pathspec& folder) {
    struct stat status {};
    // lstat() does not follow links, so a link that leads nowhere counts as there and is reported
    // when opendir() fails, instead of passing for an absent folder. Other errors than ENOENT also
    // go on to opendir(), which gives the reason.
    if (::lstat(folder.native().c_str(), &status) != 0 && errno == ENOENT) return {};
    DIR* const listing = ::opendir(folder.native().c_str());
    if (!listing) return std::strerror(errno);
    ::closedir(listing);
    return {};
}

std::string format_count_line(const char* label, std::size_t count) {
    // The number is set right-aligned in three columns, so 7 becomes two spaces and a 7; a count
    // of 1000 or more is printed in full and shifts its line.
    return quorin::format_text("    %s%3s\r\n", label, quorin::format_text("%d", static_cast<int>(count)).c_str());
}

// Null for a kind without a case here. Tools, bumpmappers and colorizers are among these, and
// register_plugins_of() deals with them before it would come here.
std::unique_ptr<plugin> make_plugin_of_kind(int32_t kind, std::shared_ptr<plugin_module> module,
                                            const MSF_REGISTRATION& record, int32_t command_id) {
    switch (kind) {
        case MSF_KIND_FILTER: return std::make_unique<filter_plugin>(std::move(module), record, command_id);
        case MSF_KIND_OUTPUTTER: return std::make_unique<output_plugin>(std::move(module), record, command_id);
        case MSF_KIND_INPUTTER: return std::make_unique<input_plugin>(std::move(module), record, command_id);
        case MSF_KIND_REPORTER: return std::make_unique<reporter_plugin>(std::move(module), record, command_id);
        case MSF_KIND_SELECTOR: return std::make_unique<selector_plugin>(std::move(module), record, command_id);
        case MSF_KIND_RENDERER: return std::make_unique<renderer_plugin>(std::move(module), record, command_id);
        case MSF_KIND_VIEWER: return std::make_unique<viewer_plugin>(std::move(module), record, command_id);
        case MSF_KIND_HEIGHTFIELD_FORMAT:
            return std::make_unique<hf_format_plugin>(std::move(module), record, command_id);
        default: return nullptr;
    }
}

}  // namespace

// ---- The files ----

std::vector<module_file> list_module_files(std::string_view folder_name, std::vector<std::string>* unlistable) {
    // An empty folder name means the plugins folder itself, otherwise the folder of that name
    // inside it. The user's folder is read first, so a module there hides one of the same name, in
    // whatever case, in the program's folder.
    std::vector<module_file> files;
    for (const quorin::pathspec& root : {quorin::user_folder(), quorin::app_folder()}) {
        quorin::pathspec folder = root / "plugins";
        if (!folder_name.empty()) folder = folder / folder_name;
        if (const std::string reason = unlistable_reason(folder); !reason.empty()) {
            // Without a list to report to, an unreadable folder is passed over and the other one
            // is still read.
            if (unlistable)
                unlistable->push_back(folder.str() + ": the plugins folder cannot be read (" + reason + ").");
            continue;
        }
        if (!folder.exists(quorin::path_kind::folder)) continue;
        quorin::dir listing;
        try {
            listing.scan(folder.str(), "*.mtf");
        } catch (const quorin::filesystem_exception&) {
            continue;
        }
        for (const quorin::dir::entry& entry : listing) {
            if (!entry.is_file || entry.name.size() > longest_module_name) continue;
            const bool shadowed = std::ranges::any_of(
                files, [&](const module_file& earlier) { return quorin::equals_nocase(earlier.name, entry.name); });
            if (!shadowed) files.push_back({entry.name, folder});
        }
    }
    // The constructor registers in this order, so it also decides which command ids the plug-ins
    // get, whatever order the file system lists them in.
    std::ranges::stable_sort(
        files, [](const module_file& a, const module_file& b) { return quorin::compare_nocase(a.name, b.name) < 0; });
    return files;
}

// Answers an empty string when the module may be loaded, else the reason as the end of a sentence,
// which register_module() puts after the file name.
std::string refusal_to_load(const quorin::pathspec& path) {
    struct stat status {};
    // stat() follows links, so the type, owner and mode tested here are those of the file that a
    // link leads to.
    if (::stat(path.native().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "not a regular file.";
    if (!is_protected(status)) return "not loaded: it may be changed by others than its owner and the system.";
    // The folder that lists it, and the one that holds the file a link leads to.
    std::error_code failed;
    // For a link /a/plugins/x.mtf to /b/x.mtf these are /a/plugins and /b. Both ways are checked,
    // since a change on the first could swap the link and one on the second the file.
    const std::filesystem::path listed = std::filesystem::path(path.native()).parent_path();
    const std::filesystem::path held = std::filesystem::canonical(path.native(), failed).parent_path();
    for (const std::filesystem::path& folder : {listed, held}) {
        // When the path cannot be resolved, the listing folder itself stands as the open one, so
        // the module is refused rather than checked by half.
        const std::optional<std::filesystem::path> open = failed ? folder : open_folder_on_path(folder);
        if (!open) continue;
        // The user must know which folder to protect, and that one above the module's own counts too.
        const std::string quoted = "\"" + open->string() + "\"";
        const std::string which = *open == folder ? "its folder " + quoted : "the folder " + quoted + " above its own";
        return "not loaded: " + which + " may be changed by others than its owner and the system.";
    }
    return {};
}

// ---- Scanning ----

plugin_manager::plugin_manager(quorin::diskfile* log, quorin::progress_reporter* progress) {
    // The heading is written first and each failure adds a line to it. Without trouble it is
    // cleared at the end, so a text that is not empty means that something failed.
    trouble_ = "The following plug-ins had trouble loading:\r\n";
    bool had_trouble = false;
    std::vector<std::string> unlistable;
    const std::vector<module_file> files = list_module_files({}, &unlistable);
    for (const std::string& reason : unlistable) {
        if (log) log->printf("    ERROR (%s)\r\n", reason.c_str());
        had_trouble = true;
        trouble_ += "\r\n" + reason;
    }
    if (files.empty() && log) log->puts("  No plug-ins, or plugins folder inaccessible.\r\n");

    for (std::size_t position = 0; position < files.size(); ++position) {
        const module_file& file = files[position];
        if (log) log->printf("    %s, ", file.name.c_str());
        // What register_module() adds lies from this position to the end of the list. This holds
        // only while the list is unsorted, and the log below relies on it.
        const std::size_t before = plugins_.size();
        const std::string failure = register_module(file);
        if (!failure.empty()) {
            if (log) log->printf("ERROR (%s)\r\n", failure.c_str());
            had_trouble = true;
            trouble_ += "\r\n" + failure;
        } else if (log) {
            const std::size_t added = plugins_.size() - before;
            log->printf("%d plug-in%s:\r\n", static_cast<int>(added), added == 1 ? "" : "s");
            for (std::size_t i = before; i < plugins_.size(); ++i)
                log->printf("        %s\r\n", plugins_[i]->describe().c_str());
            log->puts("\r\n");
        }
        // A single file would divide by zero here. With five files the reports are 0, 0.25, 0.5,
        // 0.75 and 1.
        if (files.size() > 1) {
            quorin::report_progress(progress, static_cast<float>(position) / static_cast<float>(files.size() - 1));
        }
    }
    // From here on the position in the list says nothing about the command id, which stays as it
    // was given. The formats join the registry in the list's order, so the sort comes before them.
    std::ranges::stable_sort(
        plugins_, [](const auto& a, const auto& b) { return quorin::compare_nocase(a->name(), b->name()) < 0; });

    // The formats are asked what they are once every module has registered. One that fails then is left out alone:
    // its module registered, and the module's other plug-ins work.
    for (const refused_format& refused : add_plugin_formats(*this)) {
        // Built before the plug-in is erased below, which destroys it and leaves refused.plugin
        // dangling.
        const std::string line = quorin::format_text("%s: the heightfield format \"%s\" is left out: %s",
                                                     refused.plugin->module_file_name().c_str(),
                                                     refused.plugin->display_name().c_str(), refused.reason.c_str());
        if (log) log->printf("    ERROR (%s)\r\n", line.c_str());
        had_trouble = true;
        trouble_ += "\r\n" + line;
        std::erase_if(plugins_, [&](const auto& each) { return each.get() == refused.plugin; });
    }

    if (had_trouble) {
        quorin::message_box(trouble_, quorin::message_kind::warning);
    } else {
        trouble_.clear();
    }
}

// After an explicit unload_all() the list is empty, so this second call finds nothing to do.
plugin_manager::~plugin_manager() {
    unload_all();
}

// Answers an empty string on success, else the file name and the reason. No failure of the
// registration itself leaves as an exception, so the constructor goes on with the next module.
std::string plugin_manager::register_module(const module_file& file) {
    const quorin::pathspec path = file.folder / file.name;
    if (std::string refusal = refusal_to_load(path); !refusal.empty()) return file.name + ": " + refusal;

    auto module = std::make_shared<plugin_module>(path);
    // Unloaded on every way out, after the plug-ins that borrowed it gave it back and what it left allocated was shown.
    struct unload_scope {
        plugin_module& module;
        ~unload_scope() { module.unload_after_registration(); }
    } unloading{*module};

    // A module that fails anywhere is left out whole, so that the user meets none of it, and the ids go on from the
    // plug-ins before it.
    const std::size_t before = plugins_.size();
    std::string failure;
    try {
        register_plugins_of(module);
    } catch (...) {
        // If four plug-ins were listed before and the module fails at its third, the list has six
        // and is cut back to four, and the next module starts at first_plugin_command + 4 again.
        failure = file.name + ": " + failure_text();  // with several failing modules, the user must see which is which
        while (plugins_.size() > before) plugins_.pop_back();
    }
    // Must come before the return, where the scope above unloads the module, and after the
    // rollback, so that blocks given back by the dropped plug-ins are not counted.
    check_module_memory(module.get());
    return failure;
}

// Talks to the module in a fixed order: initialise it and get its count, register each index and
// ask about it, then shut it down. Any failure leaves as an exception, and register_module() then
// takes back the plug-ins already listed.
void plugin_manager::register_plugins_of(const std::shared_ptr<plugin_module>& module) {
    module->load_for_registration();
    registrar registering(*module);
    const auto about = [&](uint32_t index, int32_t code, void* destination, uint32_t length) {
        if (registering.call<MSF_ABOUT_FN>(MSF_EXPORT_ABOUT, index, code, destination, length) != MSF_OK)
            throw quorin::string_error{"MesaformPlugin_About() returned an error."};
    };
    // The preset is the default: a module that answers MSF_OK but does not write to the
    // destination leaves it standing.
    const auto ask = [&](uint32_t index, int32_t code, int32_t preset) {
        int32_t answer = preset;
        about(index, code, &answer, sizeof answer);
        return answer;
    };
    const auto ask_settings = [&](plugin& made) {
        const int32_t size = ask(made.index(), MSF_ABOUT_SETTINGS_SIZE, 0);
        // Checked while still signed; a negative size would turn into a huge one in the conversion
        // below.
        if (!is_acceptable_settings_size(size)) {
            throw quorin::string_error{
                quorin::format_text("MesaformPlugin_About() returned the settings size %d, which is not from 0 to %d.",
                                    size, settings_size_limit - 1)};
        }
        made.set_settings_size(static_cast<uint32_t>(size));
        made.replayable = ask(made.index(), MSF_ABOUT_REPLAYABLE, 0) != 0;
    };

    // Starts at 0, so a module that reports success but sets no count is refused below.
    int32_t count = 0;
    MSF_ERRCODE initialised = MSF_OK;
    try {
        initialised = registering.call<MSF_PIDLL_INIT_FN>(MSF_EXPORT_PIDLL_INIT, &host_table(), &count);
    } catch (const module_text&) {
        throw;  // a string is the module's own message
    } catch (const quorin::text_error&) {
        // Whatever else the module throws out of its initialisation is the initialisation failing.
        throw quorin::general_error("can't initialize.");
    }
    if (initialised == MSF_NOT_AVAILABLE || initialised == MSF_RECORD_TOO_SMALL)
        throw quorin::general_error("newer version of program required.");
    if (initialised != MSF_OK) throw quorin::general_error("call to MesaformPIDLL_Init() failed.");
    // The ids are shared by the plug-ins of all modules. With room for 100 ids and 98 plug-ins
    // listed, two are left, and a module that announces three is refused before any of them is
    // registered.
    const auto ids_left =
        static_cast<int32_t>(plugin_command_limit - first_plugin_command) - static_cast<int32_t>(plugins_.size());
    if (count < 1 || count > MSF_MAX_PLUGINS_PER_MODULE || count > ids_left)
        throw quorin::general_error("bad plug-in count returned.");

    for (int32_t index = 1; index <= count; ++index) {
        MSF_REGISTRATION record{MSF_REGISTRATION_SIZE, index, 0, 0, 0};
        // The list grows by one at the end of each turn, so the ids run on without a gap: with ten
        // plug-ins listed, index 1 gets first_plugin_command + 10 and index 2 the one after it.
        const auto command_id = static_cast<int32_t>(first_plugin_command + plugins_.size());
        const auto i = static_cast<uint32_t>(index);
        if (registering.call<MSF_REGISTER_FN>(MSF_EXPORT_REGISTER, i, &record) != MSF_OK)
            throw quorin::string_error{"Plug-in could not be registered."};
        // The module had the whole record to write to. Size and index are set again so that the
        // plug-in is built with the host's values, whatever the module left there.
        record.size = MSF_REGISTRATION_SIZE;
        record.index = index;

        std::unique_ptr<plugin> made;
        switch (record.kind) {
            case MSF_KIND_FILTER:
            case MSF_KIND_SELECTOR:
                made = make_plugin_of_kind(record.kind, module, record, command_id);
                ask_settings(*made);
                break;
            case MSF_KIND_TOOL: {
                // Asked before the object is made, because the answer chooses its class.
                const int32_t type = ask(i, MSF_ABOUT_TOOL_TYPE, MSF_TOOL_TYPE_PLAIN);
                const int32_t right_button = ask(i, MSF_ABOUT_TOOL_TAKES_RIGHT_BUTTON, 1);
                const int32_t edits_on_press = ask(i, MSF_ABOUT_TOOL_EDITS_ON_PRESS, 0);
                std::unique_ptr<tool_kind_plugin> tool;
                if (type == MSF_TOOL_TYPE_PLAIN) {
                    tool = std::make_unique<tool_kind_plugin>(module, record, command_id);
                } else if (type == MSF_TOOL_TYPE_BRUSH) {
                    tool = std::make_unique<brush_tool_plugin>(module, record, command_id);
                } else {
                    throw quorin::string_error{quorin::format_text("unknown tool type %d.", type)};
                }
                tool->tool_type = type;
                // Only an answer of exactly 1 means yes for these two, so 2 counts as no, unlike
                // the replayable flag, where everything but 0 is yes.
                tool->takes_right_button = right_button == 1;
                tool->edits_on_press = edits_on_press == 1;
                ask_settings(*tool);
                // A tool without settings gets no block. Otherwise the block has to exist before
                // it is initialised.
                if (tool->settings_size() != 0) {
                    tool->make_settings_block(tool->settings_size());
                    tool->init_settings();
                }
                made = std::move(tool);
                break;
            }
            case MSF_KIND_BUMPMAPPER:
            case MSF_KIND_COLORIZER:
                throw quorin::string_error{"Shader plug-in placed outside of 'shaders' subfolder."};
            default:
                made = make_plugin_of_kind(record.kind, module, record, command_id);
                if (!made) throw quorin::string_error{quorin::format_text("Unknown plug-in type %d", record.kind)};
                break;
        }

        // The module is told of 63 bytes of the 64, and the last is set to zero afterwards, so a
        // name that fills all 63 without a terminator still ends.
        std::array<char, longest_plugin_name + 1> name{};
        about(i, MSF_ABOUT_NAME, name.data(), longest_plugin_name);
        name.back() = '\0';
        made->set_name(name.data());
        // Listed only when everything has been answered; a plug-in that fails earlier is destroyed
        // with its pointer and never takes an id.
        plugins_.push_back(std::move(made));
    }

    // A module without a shutdown has nothing to shut down; one whose shutdown throws fails as at any other export.
    if (module->exports(MSF_EXPORT_PIDLL_SHUTDOWN)) registering.call<MSF_PIDLL_SHUTDOWN_FN>(MSF_EXPORT_PIDLL_SHUTDOWN);
}

// ---- Lookups ----

plugin* plugin_manager::plugin_at(std::size_t position) const {
    return position < plugins_.size() ? plugins_[position].get() : nullptr;
}

// Searches instead of computing a position from the id, since the sort and the removal of refused
// formats break that relation. Null when no plug-in has the id.
plugin* plugin_manager::find_by_command(int32_t command_id) const {
    for (const auto& each : plugins_)
        if (each->command_id() == command_id) return each.get();
    return nullptr;
}

// The index is the module's own, counted from 1, so it identifies a plug-in only together with the
// module's file name.
plugin* plugin_manager::find(std::string_view module_file_name, uint32_t index) const {
    for (const auto& each : plugins_)
        if (each->index() == index && each->module_file_name() == module_file_name) return each.get();
    return nullptr;
}

// Counts tools alone, from 0. With tools at positions 2 and 5, n = 1 drops to 0 at the first and
// returns the second. Null when there are not that many.
tool_kind_plugin* plugin_manager::tool_plugin_at(std::size_t n) const {
    for (const auto& each : plugins_) {
        if (auto* tool = dynamic_cast<tool_kind_plugin*>(each.get())) {
            if (n-- == 0) return tool;
        }
    }
    return nullptr;
}

// The previous plug-in need not be a tool. Null, or one that is not in the list, gives null and
// not the first tool; a walk starts with tool_plugin_at(0).
tool_kind_plugin* plugin_manager::next_tool_plugin(const plugin* previous) const {
    const auto at = std::ranges::find_if(plugins_, [&](const auto& each) { return each.get() == previous; });
    if (at == plugins_.end()) return nullptr;
    for (auto it = std::next(at); it != plugins_.end(); ++it)
        if (auto* tool = dynamic_cast<tool_kind_plugin*>(it->get())) return tool;
    return nullptr;
}

std::size_t plugin_manager::count_of_kind(int32_t kind) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(plugins_, [kind](const auto& each) { return each->kind == kind; }));
}

void plugin_manager::log_counts(quorin::diskfile& log) const {
    // Kinds without a plug-in get no line, and with an empty list the total is left out as well.
    for (int32_t kind = 0; kind < MSF_KIND_COUNT; ++kind) {
        if (const std::size_t count = count_of_kind(kind)) log.puts(format_count_line(count_labels[kind], count));
    }
    if (!plugins_.empty()) log.puts(format_count_line(count_labels.back(), plugins_.size()));
}

void plugin_manager::unload_all() {
    // The modules still in use go first, without a word whatever their shutdown throws; the plug-ins then find their
    // module unloaded and call it no more.
    for (const auto& each : plugins_) each->module().shut_down_quietly();
    while (!plugins_.empty()) plugins_.pop_back();
}

// ---- The program's manager ----

namespace {

// Holds null until register_plugins() has run, and again after unregister_plugins().
std::unique_ptr<plugin_manager>& the_manager() {
    static std::unique_ptr<plugin_manager> manager;
    return manager;
}

}  // namespace

// Kept apart from the manager, so that its listeners stay subscribed while a reload replaces the
// manager.
quorin::notifier& plugin_host_notifier() {
    static quorin::notifier notifier;
    return notifier;
}

plugin_manager* plugins() {
    return the_manager().get();
}

void register_plugins(quorin::diskfile* log, quorin::progress_reporter* progress) {
    if (log) log->puts("\r\nRegistering plug-ins...\r\n\r\n");
    // The new manager is stored only when its constructor is done; until then plugins() answers
    // what it did before, which is null during a reload.
    the_manager() = std::make_unique<plugin_manager>(log, progress);
    if (log) {
        log->puts("\r\nNumber of plug-ins registered:\r\n");
        the_manager()->log_counts(*log);
        log->puts("\r\n");
    }
    load_shader_libraries(log);
}

// Listeners hear of the reload while the old plug-ins still exist, so that they can let go of
// them, and again when the new ones are in place. There is no log here, but the constructor still
// shows a message box when a module fails.
void reload_plugins() {
    plugin_host_notifier().notify(plugin_host_event::reloading, plugins());
    unregister_plugins();
    register_plugins(nullptr, nullptr);
    add_plugin_tools();
    restart_journals_without_their_plugins();
    plugin_host_notifier().notify(plugin_host_event::reloaded, plugins());
}

void unregister_plugins() {
    // Formats hold a bare pointer to their plug-in, so they leave the registry before the manager
    // destroys the plug-ins.
    withdraw_plugin_formats();
    withdraw_plugin_tools();
    unload_shader_libraries();
    // The manager is null when nothing was registered, and the call then only withdraws and
    // unloads the rest.
    if (the_manager()) the_manager()->unload_all();
    the_manager().reset();
}

}  // namespace mesaform
