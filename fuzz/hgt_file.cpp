// SRTM tiles (*.hgt), whose name gives the place and whose size gives the grid. The input's first line is the name,
// and the rest is written at the start of a tile of 1201 rows, unless the name begins with "=": then the file holds
// just the rest.

#include "formats/builtin/hgt_format.h"
#include "fuzz_input.h"

namespace {

constexpr std::uintmax_t tile_bytes = 2 * 1201 * 1201;

void write_seeds(const std::filesystem::path& folder) {
    std::ofstream(folder / "north_west", std::ios::binary) << "N45W123\n" << std::string(64, '\x01');
    std::ofstream(folder / "south_east", std::ios::binary) << "s07e012\n" << std::string("\x80\0\x7f\xff", 4);
    std::ofstream(folder / "exact", std::ios::binary) << "=N00E000\n" << std::string(8, '\0');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(fuzz::input(data, size));
    const std::size_t end_of_name = std::min(text.find('\n'), text.size());
    std::string name(text.substr(0, std::min<std::size_t>(end_of_name, 40)));
    const bool exact = name.starts_with('=');
    if (exact) name.erase(0, 1);
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return 0;
    const auto rest = fuzz::input(data, size).subspan(std::min(size, end_of_name + 1));

    std::filesystem::create_directories(std::filesystem::path(fuzz::input_file("tile", {})).parent_path() / "tiled");
    const std::string path = fuzz::input_file("tiled/" + name + ".hgt", rest);
    if (!exact && rest.size() < tile_bytes) std::filesystem::resize_file(path, tile_bytes);
    fuzz::read([&] {
        quorin::HGT_format format;
        auto tile = format.open(path);
        tile->open(false);
        tile->read_info();
        std::vector<float> corners(4);
        const quorin::int_rect& all = tile->window;
        tile->read_area({all.left, all.top, all.left + 1, all.top + 1}, std::span(corners));
        tile->read_area({all.right - 1, all.bottom - 1, all.right, all.bottom}, std::span(corners));
    });
    std::filesystem::remove(path);
    return 0;
}
