#include "pluginhost/plugin_module.h"

#include <sys/stat.h>

#include <exception>
#include <string>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/text/format_text.h"
#include "pluginhost/dialogs/plugin_cleanup_dialog.h"
#include "pluginhost/services/host_binding.h"

namespace mesaform {

std::optional<module_file_identity> module_file_identity::of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return module_file_identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool module_file_identity::operator==(const module_file_identity& other) const {
    const auto same = [](timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
           same(changed, other.changed);
}

namespace {

// The tag as the module gave it: its first character carries the mark of a plug-in block, which is no part of it.
std::string block_line(const void* block, std::size_t size) {
    std::string tag = quorin::memory_manager::instance().find(block).tag;
    if (!tag.empty()) tag[0] = static_cast<char>(tag[0] & ~quorin::plugin_block_marker);
    if (tag.starts_with('\0')) tag.erase(0, 1);
    return quorin::format_text("Tag: \"%s\". Size: %zu\r\n", tag.c_str(), size);
}

}  // namespace

plugin_module::plugin_module(quorin::pathspec path) : path_(std::move(path)) {}

plugin_module::~plugin_module() {
    shut_down_quietly();
}

void plugin_module::load() {
    exports_.clear();
    loaded_identity_ = module_file_identity::of(path_.native());
    library_.load(path_);
}

void plugin_module::unload() {
    exports_.clear();
    library_.unload();
}

void* plugin_module::address_of(const char* name) const {
    for (const auto& [exported, address] : exports_)
        if (exported == name) return address;
    void* const address = library_.get_function(name);
    exports_.emplace_back(name, address);
    return address;
}

bool plugin_module::exports(const char* name) const {
    try {
        address_of(name);
        return true;
    } catch (const quorin::function_not_found&) {
        return false;
    }
}

void plugin_module::throw_thrown_by(const char* name) {
    try {
        throw;
    } catch (const std::exception& thrown) {
        throw quorin::text_error(quorin::format_text("%s() threw \"%s\".", name, thrown.what()));
    } catch (const char* text) {
        // A thrown string is the module's own message, as the SDK's exports take it: the user reads it after the
        // module's name.
        throw module_text(text ? text : "");
    } catch (...) {
        throw quorin::text_error(quorin::format_text("%s() threw an exception.", name));
    }
}

void plugin_module::acquire(host_client& caller) {
    if (use_count_ == 0) {
        load();
        try {
            host_call_scope scope(nullptr, nullptr, caller);
            int32_t count = 0;
            const MSF_ERRCODE result = call<MSF_PIDLL_INIT_FN>(MSF_EXPORT_PIDLL_INIT, &host_table(), &count);
            scope.rethrow_kept();
            if (result != MSF_OK) throw_plugin_error("MesaformPIDLL_Init() failed");
        } catch (...) {
            // What it allocated before it failed is the module's as after any use, and would be lost with it.
            unload();
            check_module_memory(this);
            throw;
        }
    }
    ++use_count_;
}

void plugin_module::release(host_client& caller) {
    if (use_count_ == 0 || --use_count_ > 0) return;
    shut_down(caller);
}

void plugin_module::shut_down(host_client& caller) {
    try {
        host_call_scope scope(nullptr, nullptr, caller);
        call<MSF_PIDLL_SHUTDOWN_FN>(MSF_EXPORT_PIDLL_SHUTDOWN);
        scope.rethrow_kept();
    } catch (...) {
        quorin::report_current_exception();
    }
    unload();
    check_module_memory(this);
}

void plugin_module::shut_down_quietly() {
    if (std::exchange(use_count_, 0) == 0) return;
    try {
        bind_host_table_base(this);
        call<MSF_PIDLL_SHUTDOWN_FN>(MSF_EXPORT_PIDLL_SHUTDOWN);
    } catch (...) {
        // The program is leaving the module behind: nothing the user could do about its failure.
    }
    unload();
    check_module_memory(this);
}

void throw_plugin_error(const char* fixed_text) {
    const char* const left = get_plugin_error_text();
    throw quorin::string_error{left && *left ? std::string(left) : std::string(fixed_text)};
}

std::string failure_text() {
    try {
        throw;
    } catch (const quorin::exception& error) {
        return error.what();
    } catch (const quorin::text_error& error) {
        return error.what();
    } catch (const quorin::string_error& error) {
        return error.text;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error.";
    }
}

void rethrow_as_replay_failure() {
    try {
        throw;
    } catch (const quorin::string_error& error) {
        throw quorin::text_error(error.text);
    }
}

std::size_t check_module_memory(const void* module) {
    host_binding& binding = host();
    const auto left = binding.blocks_of(module);
    if (left.empty()) return 0;
    std::string lines;
    for (const auto& [block, record] : left) lines += block_line(block, record.size);
    try {
        show_plugin_cleanup(lines);
    } catch (...) {
        binding.free_blocks_of(module);
        throw;
    }
    binding.free_blocks_of(module);
    return left.size();
}

}  // namespace mesaform
