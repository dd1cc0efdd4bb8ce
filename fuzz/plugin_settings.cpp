// Plug-in settings as they are stored: *.psf files, read for the sections and sizes that plug-ins ask for, and the
// blobs in which documents and preferences keep a plug-in's settings block.

#include <array>
#include <cstring>

#include "foundation/archive/persistable_blob.h"
#include "foundation/files/diskfile.h"
#include "fuzz_input.h"
#include "sdk/core/settings_file.h"

namespace {

using mesaform::sdk::psf_section;

constexpr std::array<psf_section, 3> sections{psf_section{"Add One", 1, 0}, psf_section{"Alpha", 1, 1},
                                              psf_section{"", 0, 0}};

// A settings block of a plug-in format, as a format's parameters store it.
class settings_blob : public quorin::persistable_blob {
public:
    settings_blob() : persistable_blob(1) {}
    std::string_view type_name() const override { return "hf_format_4101_read_params"; }
    std::size_t payload_size() const override { return block.size(); }
    void* data() override { return block.data(); }

    std::array<std::byte, 16> block{};
};

void write_seeds(const std::filesystem::path& folder) {
    const int32_t amount = 5;
    mesaform::sdk::save_settings_file((folder / "add_one.psf").string(), sections[0],
                                      std::as_bytes(std::span(&amount, 1)));
    const std::array<std::byte, 16> block{std::byte{1}, std::byte{2}};
    mesaform::sdk::save_settings_file((folder / "alpha.psf").string(), sections[1], block);
    quorin::diskfile file((folder / "settings.blob").string(), "wb");
    settings_blob().write(file);
    file.close();
}

// The destination must come out either whole from the file or as it was.
template <std::size_t size>
void read_section(mesaform::sdk::plugin_settings_file& file, const psf_section& section) {
    std::array<std::byte, size> destination;
    destination.fill(std::byte{0xa5});
    try {
        file.read_section(section, destination);
    } catch (mesaform::sdk::plugin_settings_file::CMsfPSFException) {
        // another section: an answer too
    } catch (...) {
        for (const std::byte value : destination)
            if (value != std::byte{0xa5}) __builtin_trap();
        throw;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::none, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("settings.psf", fuzz::input(data, size));
    for (const psf_section& section : sections) {
        fuzz::read([&] {
            mesaform::sdk::plugin_settings_file file;
            file.open(path, "rb");
            read_section<4>(file, section);
        });
        fuzz::read([&] {
            mesaform::sdk::plugin_settings_file file;
            file.open(path, "rb");
            read_section<16>(file, section);
        });
    }
    fuzz::read([&] {
        quorin::diskfile file(path, "rb");
        settings_blob blob;
        blob.read(file);
    });
    return 0;
}
