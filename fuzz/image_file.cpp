// Our own image formats, each a target of its own: MESAFORM_FUZZ_EXTENSION names the format.

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "fuzz_input.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/image_provider.h"
#include "images/codecs/codecs.h"
#include "images/io/image_io_ref.h"
#include "images/io/whole_bitmap_io.h"

namespace {

const std::string extension = MESAFORM_FUZZ_EXTENSION;

// A run-length coded file of a few bytes may rightly promise a picture of gigabytes; reading that takes its time and
// its memory, and tells nothing more than the header and the walk through the rows have.
constexpr std::size_t most_pixels_read = std::size_t{1} << 22;
constexpr std::size_t most_pixels_written = std::size_t{1} << 16;

void write_seed(const std::filesystem::path& path, bool compressed, bool bottom_up) {
    quorin::bitmap24 picture;
    picture.allocate(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) picture.set_rgb(x, y, {x < 3 ? 1.0f : 0.0f, 0.5f * y, 0.25f});
    }
    quorin::image_output_ref file(path.string());
    if (auto* tga = dynamic_cast<quorin::TGA_write_params*>(file.write_params())) {
        tga->compressed = compressed;
        tga->bottom_up = bottom_up;
    }
    quorin::image_provider provider(picture);
    quorin::write_bitmap(file, provider);
}

void write_seeds(const std::filesystem::path& folder) {
    write_seed(folder / ("plain." + extension), false, false);
    if (extension == "tga") {
        write_seed(folder / "coded.tga", true, false);
        write_seed(folder / "bottom_up.tga", true, true);
    }
}

// A Targa file that was read is written again as 24 bits, coded or plain, from the top or the bottom as the input's
// last byte says, and must read back as the same colours: the writer's gathering of rows and its run-length coding
// see pictures of every size this way.
void write_again(const quorin::bitmap& picture, std::uint8_t choice) {
    const std::string path = fuzz::input_file("again.tga", {});
    {
        quorin::image_output_ref file(path);
        auto& params = dynamic_cast<quorin::TGA_write_params&>(*file.write_params());
        params.compressed = (choice & 1) != 0;
        params.bottom_up = (choice & 2) != 0;
        quorin::image_provider provider(picture);
        quorin::write_bitmap(file, provider);
    }
    const auto again = quorin::whole_bitmap_io::create_reader(quorin::image_input_ref(path)).read();
    if (again->size() != picture.size()) __builtin_trap();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (again->get_colorref(x, y) != picture.get_colorref(x, y)) __builtin_trap();
            if (std::abs(again->get_alpha(x, y) - picture.get_alpha(x, y)) > 0.5f / 255) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input." + extension, fuzz::input(data, size));
    fuzz::read([&] {
        auto file = quorin::whole_bitmap_io::create_reader(quorin::image_input_ref(path));
        const std::size_t pixels = file.get_size().cell_count();
        if (pixels > most_pixels_read) return;
        const auto picture = file.read();
        if (extension == "tga" && pixels <= most_pixels_written) write_again(*picture, size == 0 ? 0 : data[size - 1]);
    });
    return 0;
}
