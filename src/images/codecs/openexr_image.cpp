// Writes OpenEXR files: one part, uncompressed scanlines, and red, green and blue as 16-bit floats.

#include <limits>
#include <string>

#include "foundation/numbers/half_float.h"
#include "images/codecs/codecs.h"
#include "images/codecs/file_image_dataset.h"
#include "images/io/image_format.h"

namespace quorin {
namespace {

constexpr std::int32_t magic_number = 20000630;
constexpr std::int32_t file_version = 2;
constexpr int pixel_size = 3 * sizeof(std::uint16_t);

template <class... Numbers>
std::string bytes_of(Numbers... numbers) {
    // Copies each number as it lies in memory, which on a little-endian machine is the order that
    // OpenEXR wants. The type of each argument sets its size in the file: 1.0f gives four bytes,
    // but 1.0 would give eight.
    return (std::string(reinterpret_cast<const char*>(&numbers), sizeof numbers) + ...);
}

std::string channel(char name) {
    constexpr std::int32_t half = 1, flags = 0, sampling = 1;
    // An entry takes 2 + 4 * 4 = 18 bytes. Three of them and the closing zero make a channel list
    // of 55.
    return bytes_of(name, '\0', half, flags, sampling, sampling);
}

class OpenEXR_img_dataset : public file_image_dataset {
public:
    // The limit keeps width * pixel_size within 32 bits, as the byte count before each line needs:
    // 2147483647 / 6 = 357913941, and six times that is 2147483646.
    OpenEXR_img_dataset() : file_image_dataset(std::numeric_limits<std::int32_t>::max() / pixel_size) {}

    void read_info() override {}
    void fetch_tile(image_tile&) override {}

    void write_info() override {
        // The corners are inclusive, hence the - 1: a picture of 640 by 480 runs from 0, 0 to 639,
        // 479.
        const std::string whole_image = bytes_of(0, 0, width - 1, breadth - 1);
        file.puts(bytes_of(magic_number, file_version));
        write_attribute("compression", "compression", bytes_of('\0'));  // none
        write_attribute("lineOrder", "lineOrder", bytes_of('\0'));      // from the top
        write_attribute("pixelAspectRatio", "float", bytes_of(1.0f));
        write_attribute("screenWindowWidth", "float", bytes_of(1.0f));
        write_attribute("screenWindowCenter", "v2f", bytes_of(0.0f, 0.0f));
        write_attribute("dataWindow", "box2i", whole_image);
        write_attribute("displayWindow", "box2i", whole_image);
        write_attribute("channels", "chlist", channel('R') + channel('G') + channel('B') + '\0');
        // An empty name ends the list of attributes. The table of line offsets must follow at
        // once.
        file.write_byte(0);

        // Uncompressed lines are all equally long, so the table can be written before any of them.
        // For 640 by 480 with a header that ends at 300, the first line is at 300 + 3840 = 4140
        // and the next 8 + 3840 bytes later, at 7988.
        const std::int64_t first_line = file.tell() + std::int64_t{8} * breadth;
        const std::int64_t line_size = 2 * sizeof(std::int32_t) + width * pixel_size;
        for (int y = 0; y < breadth; ++y) file.write_value(first_line + y * line_size);
    }

protected:
    // The channels come in the order of the alphabet, whatever the order of their list.
    void store_tile(const image_tile& tile) override {
        const auto colors = colors_of(tile);
        halves_.clear();
        for (const auto level : {&_RGBcolor::b, &_RGBcolor::g, &_RGBcolor::r}) {
            for (const _RGBcolor& color : colors) halves_.push_back(float_to_half(color.*level));
        }
        // These two numbers are the 8 bytes that line_size adds to the pixels. Nothing here seeks,
        // so rows must arrive one by one from the top, or the offsets in the table would point to
        // other lines.
        file.write_int32(tile.rect.top);
        file.write_int32(width * pixel_size);
        file.write_block(halves_.data(), width * pixel_size);
    }

private:
    void write_attribute(const std::string& name, const std::string& type, const std::string& value) {
        // The size counts the value alone, without the name and type: 16 for a box2i.
        file.puts(name + '\0' + type + '\0' + bytes_of(static_cast<std::int32_t>(value.size())) + value);
    }

    std::vector<std::uint16_t> halves_;
};

}  // namespace

std::unique_ptr<image_format> OpenEXR_image_format() {
    return std::make_unique<codec_format<OpenEXR_img_dataset, OpenEXR_write_params>>(image_format_info{
        .id = data_format_id::openexr,
        .extension = "exr",
        .filter = "*.exr",
        .description = "OpenEXR bitmap",
        .long_description = "ILM OpenEXR HDRI bitmap",
        .access = access_mode::write_only,
        .is_hdr = true,
    });
}

}  // namespace quorin
