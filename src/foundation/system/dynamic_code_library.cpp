#include "foundation/system/dynamic_code_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/pathspec.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

// The loader's own reason. It names the module by the path of its private copy, which the user never saw: the caller
// names the file first, so the copy's path that the reason begins with goes, and further on the file's name stands
// for it ("... not found (required by <copy>)").
std::string loader_reason(const std::string& copy, std::string_view file_name, const char* loader_text) {
    std::string_view reason = loader_text ? loader_text : "";
    if (reason.starts_with(copy) && reason.substr(copy.size()).starts_with(": ")) reason.remove_prefix(copy.size() + 2);
    if (reason.empty()) return "the system loader gave no reason";
    return replace_all(std::string(reason), copy, file_name);
}

// What a copy of the module that could not be made says: no load was tried.
[[noreturn]] void throw_unreadable() {
    throw text_error("cannot read the file");
}

// The loader maps a module's segments from its file and only finds out that the file ends too soon when it touches
// a page past the end, which kills the program. A module cut short by a copy that stopped halfway is refused first.
bool segments_lie_past_end(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const auto size = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);
    Elf64_Ehdr header{};
    file.read(reinterpret_cast<char*>(&header), sizeof header);
    if (!file || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
        return false;  // the loader refuses these on its own
    }
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phoff > size ||
        (size - header.e_phoff) / sizeof(Elf64_Phdr) < header.e_phnum) {
        return true;
    }
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        file.read(reinterpret_cast<char*>(&segment), sizeof segment);
        if (!file) return true;
        if (segment.p_type == PT_LOAD && (segment.p_offset > size || size - segment.p_offset < segment.p_filesz)) {
            return true;
        }
    }
    return false;
}

// The loader maps a module from its file for as long as the module is loaded, and one that may not be unloaded stays
// mapped to the end. A module's author copies each new build over the old file, which would change the code under the
// running program, and the loader would hand the old module back for the same path. So what is loaded is a private
// copy of the file, made again whenever the file has changed since the last. Each copy keeps the file's name, which
// is how a module knows itself.
struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const file_identity& other) const {
        const auto same = [](timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
               same(changed, other.changed);
    }
};

std::optional<file_identity> identity_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return file_identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

class module_copies {
public:
    static module_copies& instance() {
        static module_copies copies;
        return copies;
    }

    ~module_copies() {
        if (!folder_.empty()) remove_folder_tree(folder_.str());
    }

    // The copy to load for the module file `source`. Throws text_error.
    std::string copy_of(const pathspec& source) {
        const std::lock_guard lock(mutex_);
        const std::string native = source.native();
        const std::optional<file_identity> before = identity_of(native);
        if (!before) throw_unreadable();

        const auto known = copies_.find(native);
        if (known != copies_.end() && known->second.source == *before && known->second.path.exists(path_kind::file)) {
            return known->second.path.native();
        }

        pathspec folder;
        pathspec copy;
        try {
            folder = own_folder() / std::to_string(++made_);
            copy = folder / source.file_name();
            if (!make_folders(folder.str())) throw filesystem_exception();
            copy_file(source, copy);
        } catch (...) {
            if (!folder.empty()) remove_folder_tree(folder.str());
            throw_unreadable();
        }
        if (identity_of(native) != before) {
            remove_folder_tree(folder.str());
            throw text_error(format_text("The module \"%s\" was being written. Try again when it is done.",
                                         std::string(source.file_name()).c_str()));
        }

        if (known != copies_.end()) {
            // Whatever still runs from the old copy keeps its mapping.
            remove_folder_tree(known->second.path.parent().str());
            copies_.erase(known);
        }
        return copies_.emplace(native, private_copy{*before, copy}).first->second.path.native();
    }

private:
    struct private_copy {
        file_identity source;
        pathspec path;
    };

    // This process's own, in the folder of temporary files, made again when it has gone. Those that a process left
    // behind when it ended without clearing up go when the next one makes its own.
    const pathspec& own_folder() {
        if (!folder_.empty() && folder_exists(folder_.str())) return folder_;
        const pathspec all = temp_folder();
        constexpr std::string_view prefix = "modules-";
        std::error_code failed;
        for (const auto& entry : std::filesystem::directory_iterator(all.native(), failed)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(prefix)) continue;
            pid_t owner = 0;
            const char* const end = name.data() + name.size();
            const auto [stop, error] = std::from_chars(name.data() + prefix.size(), end, owner);
            if (error == std::errc{} && stop == end && owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
                remove_folder_tree(entry.path().string());
            }
        }
        folder_ = all / (std::string(prefix) + std::to_string(::getpid()));
        remove_folder_tree(folder_.str());
        return folder_;
    }

    std::mutex mutex_;
    pathspec folder_;
    std::map<std::string, private_copy> copies_;  // by the path of their file
    unsigned made_ = 0;
};

}  // namespace

void dynamic_code_library::load(const pathspec& path) {
    if (!path.exists(path_kind::file)) {
        throw text_error(format_text("Requested DLL file \"%s\" non-existant.", std::string(path.file_name()).c_str()));
    }
    const std::string copy = module_copies::instance().copy_of(path);
    // In the words that the loader uses for a file that ends before its header does.
    if (segments_lie_past_end(copy)) throw text_error("file too short");
    if (void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL)) return module_.reset(module);
    throw text_error(loader_reason(copy, path.file_name(), dlerror()));
}

void* dynamic_code_library::get_function(const char* name) const {
    if (!module_) throw library_not_loaded();
    void* function = dlsym(module_.get(), name);
    if (!function) throw function_not_found(name);
    return function;
}

void dynamic_code_library::closer::operator()(void* module) const {
    dlclose(module);
}

}  // namespace quorin
