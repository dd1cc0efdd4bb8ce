// A plug-in's settings in a file of their own (*.psf): "MPSF", a version byte 0, and one section that holds the
// settings block as it is in memory, under a name and two version bytes.
//
//     offset 0      "MPSF"
//            4      0
//            5      name length n, then the name without terminator
//            6 + n  the two version bytes
//            8 + n  data size s, 32-bit little-endian, then the s bytes of data
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/files/diskfile.h"

namespace mesaform::sdk {

struct psf_section {
    std::string_view name;  // at most 255 bytes
    uint8_t version_1 = 0;
    uint8_t version_2 = 0;
};

class plugin_settings_file : public quorin::diskfile {
public:
    // Thrown when the file holds another section than the one asked for.
    enum CMsfPSFException { section_not_found = 0 };

    // "rb" reads and checks the header (cant_read_file, bad_fileversion); any other mode writes it.
    void open(const quorin::pathspec& path, std::string_view mode);
    // Writes the header into a file that is already open, such as the temporary of a safe_save.
    void write_header();

    bool has_section(const psf_section& section);
    // Fills `destination` only when the whole section was read: cant_read_file for another size, unexpected_eof for a
    // file that ends too soon.
    void read_section(const psf_section& section, std::span<std::byte> destination);
    // Right after the header only: cant_write_file otherwise, and for a name too long for its length byte.
    void write_section(const psf_section& section, std::span<const std::byte> data);
};

// Replaces the file at `path` by one holding the section, so that a failed write leaves the earlier file as it was.
void save_settings_file(const quorin::pathspec& path, const psf_section& section, std::span<const std::byte> data);

// Reads the section into `destination`, which stays as it was on any failure.
void load_settings_file(const quorin::pathspec& path, const psf_section& section, std::span<std::byte> destination);

}  // namespace mesaform::sdk
