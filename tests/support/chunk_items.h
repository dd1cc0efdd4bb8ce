// Where the items of a chunk file's bytes lie, for tests that cut or patch a file that the program wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

// The offset at which each item starts, by name, in file order. Each item is a byte of name length, the name, four
// bytes of data size and the data; the header before the first is the signature and the version byte.
inline std::vector<std::pair<std::string, std::size_t>> item_starts(const std::string& bytes) {
    constexpr std::size_t header_size = 5;
    std::vector<std::pair<std::string, std::size_t>> starts;
    for (std::size_t offset = header_size; offset < bytes.size();) {
        const auto name_length = static_cast<unsigned char>(bytes[offset]);
        std::uint32_t size = 0;
        bytes.copy(reinterpret_cast<char*>(&size), sizeof size, offset + 1 + name_length);
        starts.emplace_back(bytes.substr(offset + 1, name_length), offset);
        offset += 1 + name_length + sizeof size + size;
    }
    return starts;
}

}  // namespace test
