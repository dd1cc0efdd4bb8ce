#include "foundation/system/dynamic_code_library.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

struct load_failure {
    unsigned code;
    const char* detail;
};

constexpr load_failure no_access{5, "details unavailable"};
constexpr load_failure missing_dependency{126, "dependant submodule not found (debug linkage?)"};
constexpr load_failure missing_symbol{127, "details unavailable"};
constexpr load_failure not_a_module{193, "DLL considered unexecutable (not Win32 format)"};

// The loader only has a text to offer, and that in the user's language, so the file itself is asked first.
load_failure diagnose(const std::string& path, std::string_view loader_text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return no_access;
    Elf64_Ehdr header{};
    file.read(reinterpret_cast<char*>(&header), sizeof header);
    const bool is_module = file && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
                           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_type == ET_DYN;
    if (!is_module) return not_a_module;

    // The text begins with the name of the file at fault.
    if (!loader_text.starts_with(path)) return missing_dependency;
    return loader_text.find(": ", path.size() + 1) == std::string_view::npos ? not_a_module : missing_symbol;
}

}  // namespace

void dynamic_code_library::load(const pathspec& path) {
    const std::string native = path.native();
    if (void* module = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL)) return module_.reset(module);

    const char* reason = dlerror();
    const std::string loader_text = reason ? reason : "";
    if (!path.exists(path_kind::file)) {
        throw text_error(format_text("Requested DLL file \"%s\" non-existant.", std::string(path.file_name()).c_str()));
    }
    const load_failure failure = diagnose(native, loader_text);
    throw text_error(format_text("LoadLibrary call failed, error code %u, %s", failure.code, failure.detail));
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
