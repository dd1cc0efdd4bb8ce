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

// Where a test cuts a file to find out whether the reader notices: at the start of each item, after its name's length,
// within its size and halfway through its data.
inline std::vector<std::size_t> cuts_of_items(const std::string& bytes) {
    std::vector<std::size_t> cuts;
    for (const auto& [name, offset] : item_starts(bytes)) {
        const std::size_t data = offset + 1 + name.size() + sizeof(std::uint32_t);
        cuts.insert(cuts.end(), {offset, offset + 1, data - 2});
        std::uint32_t size = 0;
        bytes.copy(reinterpret_cast<char*>(&size), sizeof size, data - sizeof size);
        if (size > 1) cuts.push_back(data + size / 2);
    }
    return cuts;
}

}  // namespace test
