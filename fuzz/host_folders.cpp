// The program's own settings file, as a plug-in reads it to find the documentation folder.

#include <cstdlib>

#include "fuzz_input.h"
#include "platform/desktop/registry.h"
#include "sdk/core/host_folders.h"

namespace {

std::filesystem::path settings_file() {
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "mesaform" / "mesaform.ini";
}

void write_seeds(const std::filesystem::path& folder) {
    quorin::write_profile_text("Startup", "Dir", "/opt/mesa form");
    quorin::write_profile_int("Startup", "Runs", 3);
    quorin::write_profile_text("Paths", "Dir", "C:\\old\t\"place\"");
    std::filesystem::copy_file(settings_file(), folder / "startup.ini");
    std::ofstream(folder / "escaped.ini", std::ios::binary)
        << "[Other]\nDir=x\n[Startup]\r\n  Dir = \"@@a\\tb\\\\c\\\"\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = settings_file();
    std::filesystem::create_directories(path.parent_path());
    fuzz::copy_over(fuzz::input_file("mesaform.ini", fuzz::input(data, size)), path);
    try {
        const std::string docs = mesaform::sdk::host_docs_folder();
        if (!docs.ends_with("/docs")) __builtin_trap();
    } catch (const quorin::code_error&) {
        // no folder named, or too long a path: the answer that plug-ins expect
    }
    return 0;
}
