// Writes Radiance pictures: a text header, and pixels of three mantissas that share one exponent.

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/app_identity.h"
#include "images/codecs/codecs.h"
#include "images/codecs/file_image_dataset.h"
#include "images/io/image_format.h"

namespace quorin {
namespace {

using rgbe = std::array<std::uint8_t, 4>;

// Rows of other widths cannot be run-length coded.
constexpr int narrowest_coded_row = 8;
// The width follows the row marker in two bytes, and 32767 is the largest whose high byte stays
// below 128.
constexpr int widest_coded_row = 32767;

constexpr std::size_t shortest_run = 4;
constexpr std::size_t longest_run = 127;
constexpr std::size_t longest_literal = 128;
// A byte above 128 is a run of that many less 128, so the longest is 255 - 128 = 127. From 1 to
// 128 it counts literal bytes, and 128 itself is a literal.
constexpr std::uint8_t run_bit = 128;

rgbe to_rgbe(const _RGBcolor& color) {
    constexpr double brightest = 1e38;  // whose exponent still fits its byte
    // The comparison is false for NaN as well as for negative levels, so both become 0.
    const auto storable = [&](double level) { return level > 0 ? std::min(level, brightest) : 0; };
    const double red = storable(color.r), green = storable(color.g), blue = storable(color.b);
    const double largest = std::max({red, green, blue});
    // Four zero bytes stand for black. Returning here also keeps the division below away from 0.
    if (largest <= 1e-32) return {};

    int exponent = 0;
    // frexp gives a fraction from 0.5 up to but not including 1, so 255.9999 keeps the largest
    // mantissa within a byte. For the color 1, 0.5, 0.25 the fraction is 0.5 and the exponent 1;
    // the scale is about 127.99995 and the bytes are 127, 63, 31 and 129.
    const double scale = std::frexp(largest, &exponent) * 255.9999 / largest;
    const auto byte = [](double value) { return static_cast<std::uint8_t>(value); };
    return {byte(red * scale), byte(green * scale), byte(blue * scale), byte(exponent + 128)};
}

// How often the first byte comes in a row.
std::size_t run_length(std::span<const std::uint8_t> bytes) {
    // Gives 0 for an empty row, without a look at its first byte. write_plane takes that as the
    // end of the row.
    std::size_t length = 0;
    while (length < std::min(bytes.size(), longest_run) && bytes[length] == bytes[0]) ++length;
    return length;
}

void write_plane(diskfile& file, std::span<const std::uint8_t> bytes) {
    const auto write_run = [&](std::size_t length) {
        file.write_byte(run_bit + length);
        file.write_byte(bytes[0]);
        bytes = bytes.subspan(length);
    };
    while (!bytes.empty()) {
        // Steps over runs that are too short until a long one or the end of the row. For 5 7 7 9 9
        // 9 9, before_run grows to 1 and then 3, and run is 4. The output is 03 05 07 07 84 09.
        std::size_t before_run = 0;
        std::size_t run = run_length(bytes);
        while (run > 0 && run < shortest_run) run = run_length(bytes.subspan(before_run += run));

        // If all that precedes the long run is one short run, two bytes code it: 7 7 9 9 9 9
        // becomes 82 07 84 09. The exchange leaves 0 behind, so the literal loop has nothing to
        // do.
        if (before_run > 1 && before_run == run_length(bytes)) write_run(std::exchange(before_run, 0));
        while (const std::size_t piece = std::min(before_run, longest_literal)) {
            file.write_byte(piece);
            file.write_block(bytes.data(), piece);
            bytes = bytes.subspan(piece);
            before_run -= piece;
        }
        // Everything before the run has been cut off by now, so bytes[0] is its first byte.
        if (run > 0) write_run(run);
    }
}

class radiance_img_dataset : public file_image_dataset {
public:
    radiance_img_dataset() : file_image_dataset(std::numeric_limits<int>::max()) {}

    void read_info() override {}
    void fetch_tile(image_tile&) override {}

    void write_info() override {
        file.puts("#?RADIANCE\n");
        file.printf("SOFTWARE=%s\n", mesaform::get_app_identity().version_text().c_str());
        file.puts("FORMAT=32-bit_rle_rgbe\n");
        // The empty line ends the header. -Y before +X says that rows come from the top and run
        // from left to right, so tiles must be stored in that order.
        file.printf("\n-Y %d +X %d\n", breadth, width);
    }

protected:
    void store_tile(const image_tile& tile) override {
        std::vector<rgbe> pixels(width);
        std::ranges::transform(colors_of(tile), pixels.begin(), to_rgbe);
        if (width < narrowest_coded_row || width > widest_coded_row) {
            // Such rows are plain pixels, without the marker that announces coded ones.
            return file.write_block(pixels.data(), pixels.size() * sizeof(rgbe));
        }

        // The marker and the width open each coded row: 02 02 02 80 for a width of 640.
        file.puts("\2\2");
        file.write_uint16(width, byte_order::big_endian);
        std::vector<std::uint8_t> plane(width);
        // Each part is coded as a plane of its own, since equal bytes, such as the shared
        // exponents of neighbors, then lie side by side and form runs.
        for (std::size_t part = 0; part < sizeof(rgbe); ++part) {
            std::ranges::transform(pixels, plane.begin(), [part](const rgbe& pixel) { return pixel[part]; });
            write_plane(file, plane);
        }
    }
};

}  // namespace

std::unique_ptr<image_format> radiance_image_format() {
    return std::make_unique<codec_format<radiance_img_dataset, radiance_write_params>>(image_format_info{
        .id = data_format_id::radiance,
        .extension = "hdr",
        .filter = "*.hdr",
        .description = "Radiance bitmap",
        .long_description = "Radiance HDRI bitmap",
        .access = access_mode::write_only,
        .is_hdr = true,
    });
}

}  // namespace quorin
