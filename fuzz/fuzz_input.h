// What every fuzz target shares: a private home, a user who answers nothing, and the input as a file.
//
// A target defines LLVMFuzzerTestOneInput and calls fuzz::start from LLVMFuzzerInitialize. Run with
// MESAFORM_FUZZ_SEEDS set to a folder, it writes its seeds there with our own writers and ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"

namespace fuzz {

using seed_writer = std::function<void(const std::filesystem::path& folder)>;

// Whether to make a QApplication, on the offscreen platform: whatever runs an input gate or a busy scope needs one.
enum class application_kind { none, widgets };

void start(int* argc, char*** argv, application_kind kind, const seed_writer& seeds = {});

// The bytes, as the file of that name in the scratch folder. The same name is overwritten by the next input.
std::string input_file(std::string_view name, std::span<const std::uint8_t> bytes);

// Copies `from` over `to`, again when a signal of the fuzzer's interrupts the copy.
void copy_over(const std::filesystem::path& from, const std::filesystem::path& to);

// Runs a reader. The errors that our readers state for damaged input are answers; anything else ends the run.
template <class Reader>
void read(Reader&& reader) {
    try {
        std::forward<Reader>(reader)();
    } catch (const quorin::exception&) {
    } catch (const quorin::text_error&) {
    } catch (const quorin::text_parser_exception&) {
    }
}

// Reads a file of a heightfield format as an import does: the header, then the posts. A grid of many posts may rightly
// be promised by a small file; reading all of it tells nothing more than its first row.
template <class Format>
void read_heightfield(const std::string& path) {
    constexpr std::size_t most_posts_read = std::size_t{1} << 20;
    read([&] {
        Format format;
        auto grid = format.open(path);
        grid->open(false);
        grid->read_info();
        auto area = grid->window;
        if (area.cell_count() > most_posts_read) area.bottom = area.top;
        std::vector<float> posts(area.cell_count());
        grid->read_area(area, std::span(posts));
    });
}

inline std::span<const std::uint8_t> input(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace fuzz
