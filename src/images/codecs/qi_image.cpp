// Our own images: a chunk file with a plane of indexed or RGB pixels, perhaps one of alpha, and the georeference.

#include <algorithm>

#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/codecs/codecs.h"
#include "images/codecs/file_image_dataset.h"
#include "images/io/image_format.h"

namespace quorin {
namespace {

constexpr std::string_view signature = "QRNI";
// Bounds the planes too: 16-bit alpha takes at most 24000 * 24000 * 2 = 1,152,000,000 bytes.
constexpr int longest_side = 24000;

bool is_pixel_type(pixel_layout layout) {
    return layout == pixel_layout::indexed8 || layout == pixel_layout::rgb8;
}

// An item that holds one sample for each pixel, top row first.
struct plane {
    std::size_t sample_size = 0;
    std::int64_t offset = 0;
};

class qi_img_dataset : public file_image_dataset {
public:
    qi_img_dataset() : file_image_dataset(longest_side) {}

    void read_info() override {
        width = file.get_int32_required("w");
        breadth = file.get_int32_required("h");
        // Must precede the search for the planes, whose expected sizes are worked out from both
        // sides.
        check_size();
        layout = static_cast<pixel_layout>(file.get_int32_required("pixeltype"));
        // The cast above takes any number that the file holds, so the layout is checked before the
        // palette and the sample size depend on it.
        if (!is_pixel_type(layout)) throw general_error("unsupported pixel type");
        // A file without this item counts as uncompressed.
        if (file.get_int32("compression_type").value_or(0) != 0) throw general_error("unsupported compression type");
        read_palette();
        read_alpha_info();

        auto system = heightfield_coordsys::create(static_cast<coordsys_kind>(file.get_int32("csclass").value_or(0)));
        // Set before load, so that the coordinate system can already ask for the extent of the
        // image while it loads.
        system->raster_size_source = dataset_extent_callback(*this);
        system->load(file, "coordsys_");
        set_coordsys(std::move(system));
        colors_ = find_plane("data", pixel_format_bytes(layout));
    }

    void fetch_tile(image_tile& tile) override {
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
            // Color and alpha lie in separate planes, so each row needs its own seek in both. The
            // offsets are absolute, and the order in which tiles are fetched does not matter.
            seek_to(colors_, tile.rect.left, y);
            file.read_block(tile.row(y).data(), tile.row_size());
            if (!tile.has_alpha()) continue;
            seek_to(alpha_, tile.rect.left, y);
            // read_alpha_info lets only samples of one or two bytes through.
            alpha_.sample_size == 1 ? read_alpha<std::uint8_t>(tile.alpha_row(y))
                                    : read_alpha<std::uint16_t>(tile.alpha_row(y));
        }
    }

    // All items are laid out at once, so that each row can go straight to its places in both planes.
    void write_info() override {
        const auto& options = write_params<qi_write_params>();
        file.write_header(signature, 0);
        file.put_int32("w", width);
        file.put_int32("h", breadth);
        file.put_int32("pixeltype", static_cast<std::int32_t>(options.pixel_type));
        file.put_int32("compression_type", options.compression_type);
        // Only indexed files get a palette. read_palette looks for one under the same condition.
        if (options.pixel_type == pixel_layout::indexed8) write_palette();

        // An image without a coordinate system gets a raster one here, since the lines below need
        // one to store.
        if (!coordsys()) set_raster_coordsys();
        file.put_int32("csclass", static_cast<std::int32_t>(coordsys()->kind()));
        coordsys()->store(file, "coordsys_");

        colors_ = begin_plane("data", pixel_format_bytes(options.pixel_type));
        // Leaving out alpha_bpp is how a file says that it has no alpha: read_alpha_info goes by
        // that item.
        if (!has_alpha) return;
        // No pixel has been written yet, so the file still stands at the start of the color plane.
        // Row breadth, column 0 is the first byte behind it: 5000 bytes on for 100 by 50 indexed
        // pixels. Without this seek the alpha items would land inside the plane.
        seek_to(colors_, 0, breadth);
        file.put_int32("alpha_bpp", options.alpha_bpp);
        file.put_int32("alpha_compression_type", options.alpha_compression_type);
        alpha_ = begin_plane("alpha_data", options.alpha_bpp / 8);
    }

protected:
    void open_for_reading() override {
        file_image_dataset::open_for_reading();
        // write_info writes version 0, the only one accepted.
        if (file.read_header(signature) != 0) throw general_error("unknown Quorin image file version");
    }

    void store_tile(const image_tile& tile) override {
        seek_to(colors_, 0, tile.rect.top);
        // The sample size tells what the file holds, is_indexed what the image holds. RGB files
        // take converted colors, whatever the source. Indexed pixels go into an indexed file
        // unchanged, and other pixels become their luminance, which serves as an index into the
        // grey palette from write_palette.
        if (colors_.sample_size == sizeof(packed_color)) {
            write_converted(colors_of(tile), clamped_color);
        } else if (is_indexed()) {
            file.write_block(tile.bytes().data(), tile.row_size());
        } else {
            write_converted(colors_of(tile), [](const _RGBcolor& color) { return clamped_byte(luminance(color)); });
        }

        if (!has_alpha) return;
        seek_to(alpha_, 0, tile.rect.top);
        alpha_.sample_size == 1 ? write_converted(tile.alpha(), clamped_byte)
                                : write_converted(tile.alpha(), clamped_word);
    }

private:
    void read_palette() {
        // Stays in force if the file has no palette item or its pixels are not indexed.
        set_grey_palette();
        std::array<packed_color, palette_size> entries;
        if (layout == pixel_layout::indexed8 && file.get_item("palette_data", sizeof entries, entries.data())) {
            std::ranges::transform(entries, palette.begin(), _RGBcolor::from_colorref);
        }
    }

    void write_palette() {
        // Colors that are stored as luminance need entry n to be grey n. An image that is already
        // indexed keeps its own palette, because its indices are copied as they are.
        if (!is_indexed()) set_grey_palette();
        file.put_item_header("palette_data", palette_size * sizeof(packed_color));
        write_converted(palette, clamped_color);
    }

    void read_alpha_info() {
        const auto bits = file.get_int32("alpha_bpp");
        has_alpha = bits.has_value();
        if (!has_alpha) return;
        if (file.get_int32("alpha_compression_type").value_or(0) != 0) {
            throw general_error("unsupported alpha channel compression type");
        }
        // The value is divided by 8 next and then picks the sample type in fetch_tile, so nothing
        // but 8 and 16 may pass.
        if (bits != 8 && bits != 16) throw enum_error(*bits);
        alpha_ = find_plane("alpha_data", *bits / 8);
    }

    plane find_plane(std::string_view name, std::size_t sample_size) {
        const std::size_t bytes = size().cell_count() * sample_size;
        // The second test catches a file that ends before the plane does, so that it is refused
        // when the image is opened and not halfway through the tiles.
        if (!file.seek_item(name, bytes) || std::cmp_less(file.remaining(), bytes)) {
            throw general_error("cannot find image pixel data");
        }
        return {sample_size, file.tell()};
    }

    plane begin_plane(std::string_view name, std::size_t sample_size) {
        // Writes only the header of the item and notes where its samples begin. store_tile fills
        // them in later.
        file.put_item_header(name, size().cell_count() * sample_size);
        return {sample_size, file.tell()};
    }

    void seek_to(const plane& samples, int x, int y) {
        // Counts whole rows, then pixels, then bytes. With 16-bit alpha and a width of 100, x = 10
        // and y = 2 lie (2 * 100 + 10) * 2 = 420 bytes into the plane.
        file.seek(samples.offset + (static_cast<std::size_t>(y) * width + x) * samples.sample_size);
    }

    template <class Sample>
    void read_alpha(std::span<float> alphas) {
        std::vector<Sample> samples(alphas.size());
        file.read_block(samples.data(), samples.size() * sizeof(Sample));
        std::ranges::transform(samples, alphas.begin(), sample_to_level<Sample>);
    }

    void write_converted(const auto& values, auto convert) {
        // The result type of convert is the sample type in the file. It must be as large as the
        // sample_size of the plane, or a row would not fill its place or would run into the next.
        std::vector<decltype(convert(values[0]))> samples(values.size());
        std::ranges::transform(values, samples.begin(), convert);
        file.write_block(samples.data(), samples.size() * sizeof samples[0]);
    }

    plane colors_;
    plane alpha_;
};

}  // namespace

bool qi_write_params::is_valid() const {
    return (bpp == 8 || bpp == 24) && is_pixel_type(pixel_type) && (alpha_bpp == 8 || alpha_bpp == 16) &&
           compression_type == 0 && alpha_compression_type == 0;
}

std::unique_ptr<image_format> qi_image_format() {
    return std::make_unique<codec_format<qi_img_dataset, qi_write_params>>(image_format_info{
        .id = data_format_id::qi,
        .extension = "qi",
        .filter = "*.qi",
        .description = "Quorin image",
        .long_description = "Quorin Graphics imagery",
        .access = access_mode::read_write,
        .has_alpha = true,
        .has_palette = true,
    });
}

}  // namespace quorin
