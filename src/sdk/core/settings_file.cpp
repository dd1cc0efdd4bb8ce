#include "sdk/core/settings_file.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/safe_save.h"

namespace mesaform::sdk {
namespace {

constexpr char signature[4] = {'M', 'P', 'S', 'F'};
constexpr uint8_t file_version = 0;
constexpr int64_t section_offset = 5;

}  // namespace

void plugin_settings_file::open(const quorin::pathspec& path, std::string_view mode) {
    diskfile::open(path, mode);
    if (!mode.starts_with('r')) {
        write_header();
        return;
    }
    char read_signature[sizeof signature];
    read_block(read_signature, sizeof read_signature);
    if (std::memcmp(read_signature, signature, sizeof signature) != 0) throw quorin::cant_read_file();
    if (read_byte() != file_version) throw quorin::bad_fileversion();
}

void plugin_settings_file::write_header() {
    write_block(signature, sizeof signature);
    write_byte(file_version);
}

bool plugin_settings_file::has_section(const psf_section& section) {
    seek(section_offset);
    const std::string name = read_bytes(read_byte());
    const uint8_t version_1 = read_byte();
    const uint8_t version_2 = read_byte();
    return name == section.name && version_1 == section.version_1 && version_2 == section.version_2;
}

void plugin_settings_file::read_section(const psf_section& section, std::span<std::byte> destination) {
    if (!has_section(section)) throw section_not_found;
    if (read_uint32(quorin::byte_order::little_endian) != destination.size()) throw quorin::cant_read_file();
    std::vector<std::byte> data(destination.size());
    read_block(data.data(), data.size());
    std::memcpy(destination.data(), data.data(), data.size());
}

void plugin_settings_file::write_section(const psf_section& section, std::span<const std::byte> data) {
    if (tell() != section_offset || section.name.size() > std::numeric_limits<uint8_t>::max() ||
        data.size() > std::numeric_limits<uint32_t>::max())
        throw quorin::cant_write_file();
    write_byte(static_cast<uint8_t>(section.name.size()));
    write_block(section.name.data(), section.name.size());
    write_byte(section.version_1);
    write_byte(section.version_2);
    write_uint32(static_cast<uint32_t>(data.size()), quorin::byte_order::little_endian);
    write_block(data.data(), data.size());
}

void save_settings_file(const quorin::pathspec& path, const psf_section& section, std::span<const std::byte> data) {
    plugin_settings_file file;
    quorin::safe_save save(file, path);
    file.write_header();
    file.write_section(section, data);
    save.commit();
}

void load_settings_file(const quorin::pathspec& path, const psf_section& section, std::span<std::byte> destination) {
    plugin_settings_file file;
    file.open(path, "rb");
    file.read_section(section, destination);
}

}  // namespace mesaform::sdk
