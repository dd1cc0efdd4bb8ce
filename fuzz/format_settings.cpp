// The stored settings of a plug-in's heightfield format: its read and write parameters as blobs of their own, and
// inside the file references that carry them, read while the format is there and while it is gone. The format is the
// test kit's "Test grid", loaded from the user's plugins folder as the program loads any module.

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/io/hf_formats.h"
#include "formats/io/hf_io_ref.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/folders.h"
#include "fuzz_input.h"
#include "pluginhost/plugin_formats.h"
#include "pluginhost/plugin_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr auto test_grid_id = static_cast<quorin::data_format_id>(4101);

// The host loads a module from a private copy of its file, made once in this process's own folder of temporary files
// and loaded from there each time. The copy's coverage counters must outlive every unload of the plug-in host, for
// the fuzzer reads them after each input: each copy is held loaded for good.
void keep_module_copies() {
    const fs::path own = fs::path(quorin::temp_folder().native()) / ("modules-" + std::to_string(getpid()));
    int held = 0;
    for (const auto& entry : fs::recursive_directory_iterator(own)) {
        if (entry.path().extension() != ".mtf") continue;
        if (!dlopen(entry.path().c_str(), RTLD_NOW | RTLD_NODELETE)) __builtin_trap();
        ++held;
    }
    if (held == 0) __builtin_trap();
}

// Installed as a user installs a module: only its owner may change it or its folders.
void register_test_grid() {
    constexpr auto owner_only_write = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;
    const fs::path user = quorin::user_folder().native();
    const fs::path folder = user / "plugins";
    fs::create_directories(folder);
    fs::permissions(user, owner_only_write);
    fs::permissions(folder, owner_only_write);
    const fs::path module = folder / "testkit.mtf";
    fs::copy_file(fs::path(MESAFORM_TEST_PLUGINS) / "testkit.mtf", module, fs::copy_options::overwrite_existing);
    fs::permissions(module, owner_only_write);
    mesaform::register_plugins(nullptr, nullptr);
    if (!quorin::hf_formats::instance().find(test_grid_id)) __builtin_trap();
    keep_module_copies();
}

const mesaform::plugin_hf_format& test_grid() {
    return dynamic_cast<const mesaform::plugin_hf_format&>(quorin::hf_formats::instance().get(test_grid_id));
}

void store(const quorin::persistable_blob& blob, const fs::path& path) {
    quorin::diskfile file(path.string(), "wb");
    blob.write(file);
    file.close();
}

template <class Reference>
Reference reference_to(const char* path) {
    Reference reference;
    reference.set_location(quorin::pathspec(path), test_grid_id);
    reference.reset_params();
    return reference;
}

void write_seeds(const fs::path& folder) {
    register_test_grid();
    const auto& format = test_grid();
    store(*format.new_read_params(), folder / "read_defaults.blob");
    store(*format.new_write_params(), folder / "write_defaults.blob");

    const auto read = format.new_read_params();
    const float offset = -12.5F;
    std::memcpy(read->data(), &offset, sizeof offset);
    store(*read, folder / "read_offset.blob");

    auto input = reference_to<quorin::hf_input_ref>("/data/valley.tgd");
    std::memcpy(input.params()->data(), &offset, sizeof offset);
    store(input, folder / "input.ref");
    store(reference_to<quorin::hf_output_ref>("/data/out put.tgd"), folder / "output.ref");
}

// What the holder of stored parameters does with them next: shows them, stores them again, copies them.
void use(const quorin::persistable_blob& params, const std::string& scratch) {
    (void)params.description();
    store(params, scratch);
}

std::unique_ptr<quorin::persistable_blob> new_params(bool reading) {
    if (reading) return test_grid().new_read_params();
    return test_grid().new_write_params();
}

void read_params(bool reading, const std::string& path, const std::string& scratch) {
    const auto params = new_params(reading);
    fuzz::read([&] {
        quorin::diskfile file(path, "rb");
        params->read(file);
    });
    use(*params, scratch);
    const auto copy = new_params(reading);
    copy->assign(*params);
    use(*copy, scratch);
}

template <class Reference>
void read_reference(const std::string& path, const std::string& scratch) {
    auto reference = reference_to<Reference>("");
    fuzz::read([&] {
        quorin::diskfile file(path, "rb");
        reference.read(file);
    });
    // The format is the stored one now, and the copy takes that format's parameters.
    const Reference copy = reference;
    (void)copy.is_usable();
    if (copy.params()) use(*copy.params(), scratch);
    use(copy, scratch);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    register_test_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("stored.blob", fuzz::input(data, size));
    const std::string scratch = fuzz::input_file("again.blob", {});
    read_params(true, path, scratch);
    read_params(false, path, scratch);
    read_reference<quorin::hf_input_ref>(path, scratch);
    read_reference<quorin::hf_output_ref>(path, scratch);

    // Read while the plug-in's format is withdrawn, and used once it is back.
    const auto read = new_params(true);
    const auto write = new_params(false);
    mesaform::withdraw_plugin_formats();
    for (quorin::persistable_blob* params : {read.get(), write.get()}) {
        fuzz::read([&] {
            quorin::diskfile file(path, "rb");
            params->read(file);
        });
        store(*params, scratch);
    }
    mesaform::add_plugin_formats(*mesaform::plugins());
    use(*read, scratch);
    use(*write, scratch);
    return 0;
}
