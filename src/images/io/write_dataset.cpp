// Writing a provider's picture into a dataset, converted to the layout that its format and parameters ask for.

#include <algorithm>
#include <vector>

#include "foundation/progress_reporter.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/converting_providers.h"
#include "images/io/dataset_transfer.h"
#include "images/io/image_dataset.h"
#include "images/io/image_format.h"

namespace quorin {
namespace {

// A depth that is none of these leaves the choice to the dataset. Colours go as bytes only from a picture that makes
// them from its own colours, so that they are the bytes that the file would have made.
pixel_layout layout_for(const image_dataset& destination, bitmap_provider& picture) {
    const image_write_params& params = destination.write_params();
    // Goes before the depth: a format that knows only grey gets float greys, whatever the
    // parameters say.
    if (destination.format->is_grey_only) return pixel_layout::grey_f;
    switch (params.bpp) {
        case 8: return params.grayscale ? pixel_layout::grey8 : pixel_layout::indexed8;
        case 15: return pixel_layout::rgb_f;
        case 16: return params.grayscale ? pixel_layout::grey16 : pixel_layout::rgb_f;
        case 24:
            if (params.grayscale) return pixel_layout::grey_f;
            // Alpha rules out bytes here, as does a dataset that does not take them; either way
            // the colours go as floats.
            return destination.takes_color_bytes && !destination.has_alpha && dynamic_cast<rows_made_ahead*>(&picture)
                       ? pixel_layout::rgb8
                       : pixel_layout::rgb_f;
        default: return destination.layout;
    }
}

// Null when the picture can be written as it is.
std::unique_ptr<bitmap_provider> converter_for(const image_dataset& destination, bitmap_provider& picture) {
    const image_write_params& params = destination.write_params();
    // Grey wins over the palette: with 8 bits and grayscale set, the picture goes through this
    // converter and the palette one is never considered.
    if (params.grayscale || destination.format->is_grey_only)
        return std::make_unique<rgb2gray_provider>(picture, params.bpp);
    // A picture of less than 16 bits already has indices. With 8 bits asked for, one of depth 8 is
    // written as it is, while one of depth 24 must be reduced to a palette, which the format has
    // to support.
    if (params.bpp != 8 || picture.depth < 16) return nullptr;
    if (!destination.format->has_palette)
        throw general_error("8-bit output format is neither indexed color nor grayscale");
    return std::make_unique<rgb2pal_provider>(picture);
}

// The picture gives its greys as doubles, in a buffer as wide as the tile; `convert` turns each
// into the sample type that the tile stores.
template <class Sample, class Convert>
void fill_grey_row(image_tile& tile, int y, bitmap_provider& picture, Convert convert) {
    std::vector<double> greys(tile.rect.width());
    picture.get_gray_row(tile.rect.left, y, greys);
    std::ranges::transform(greys, tile.row_as<Sample>(y).begin(), convert);
}

static_assert(sizeof(packed_color) == 3, "a row of rgb8 is a row of packed colours");

// The tile's layout decides which of the picture's row methods is asked. The row starts at the
// tile's left edge, and y counts in the whole picture, not in the tile.
void fill_row(image_tile& tile, int y, bitmap_provider& picture) {
    const int left = tile.rect.left;
    switch (tile.layout()) {
        using enum pixel_layout;
        case rgb_f: return picture.get_rgb_row(left, y, tile.row_as<_RGBcolor>(y));
        case rgb8: return picture.get_color_row(left, y, tile.row_as<packed_color>(y));
        case indexed8:
        case grey8: return picture.get_index_row(left, y, tile.row(y));
        case grey16: return fill_grey_row<std::uint16_t>(tile, y, picture, clamped_word);
        case grey_f:
            return fill_grey_row<float>(tile, y, picture, [](double grey) { return static_cast<float>(grey); });
        default: throw enum_error(static_cast<int>(tile.layout()));
    }
}

// The dataset chooses the tiles. The first write_next_tile has no pixels to give and only obtains
// a rectangle; each later call hands over the filled tile and obtains the next. The loop ends by
// counting cells: a window of 100 by 50 in tiles of 16 rows counts 1600, 3200, 4800 and, after a
// last tile of 2 rows, 5000.
void write_tiles(image_dataset& destination, bitmap_provider& picture, progress_reporter* progress) {
    const std::size_t total = destination.window.cell_count();
    image_tile tile;
    tile.set_layout(destination.layout, destination.has_alpha);
    destination.write_info();
    destination.write_next_tile(tile);
    for (std::size_t done = 0; done < total;) {
        // An empty tile would never advance the count, and one beyond the window would ask the
        // picture for cells that it does not have.
        if (!tile.rect.has_cells() || !destination.window.contains(tile.rect)) throw cant_write_file();
        tile.allocate("outtile_image");
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
            fill_row(tile, y, picture);
            if (tile.has_alpha()) picture.get_alpha_row(tile.rect.left, y, tile.alpha_row(y));
        }
        done += tile.rect.cell_count();
        // Also called after the last tile, whose pixels would otherwise not be handed over.
        destination.write_next_tile(tile);
        report_progress(progress, static_cast<float>(done) / static_cast<float>(total));
    }
}

}  // namespace

void write_dataset(image_dataset& destination, bitmap_provider& picture, progress_reporter* progress) {
    if (picture.get_size().cell_count() == 0) throw invalid_argument();
    // Set before the layout, because layout_for reads it when it decides on bytes or floats.
    destination.has_alpha = destination.format->has_alpha && picture.has_alpha();
    destination.layout = layout_for(destination, picture);

    const auto converter = converter_for(destination, picture);
    bitmap_provider& source = converter ? *converter : picture;
    // Taken from the source after conversion, so that the colours belong to the indices that will
    // be written. Grey output of 8 bits gets its palette here too.
    if (destination.write_params().bpp == 8)
        for (int i = 0; _RGBcolor & entry : destination.palette) entry = source.get_palette_entry(i++);
    feed_dataset(destination, source, progress);
}

// The caller must have set layout, has_alpha and any palette, since only the size, the window and
// the coordinate system are filled in here. Both write_dataset and the saving of intensity maps
// end in this function.
void feed_dataset(image_dataset& destination, bitmap_provider& picture, progress_reporter* progress) {
    const int_size size = picture.get_size();
    destination.width = size.width;
    destination.breadth = size.height;
    destination.window = int_rect::of_size(size);
    if (picture.coordsys) destination.set_coordsys(picture.coordsys->clone());

    // An exception from any step skips the close, so reaching it means that the whole picture was
    // handed over.
    const auto write = [&] {
        destination.open(true);
        if (destination.written_whole)
            destination.commit(picture, progress);
        else
            write_tiles(destination, picture, progress);
        destination.close();
    };
    // Opening may wait for the disk, which has the last picture of this name to write yet: rows can be made meanwhile.
    auto* ahead = dynamic_cast<rows_made_ahead*>(&picture);
    // Rows made ahead help only a dataset that takes tiles, and takes them from the top down. In
    // the other cases the same steps run directly.
    if (ahead && !destination.written_whole && destination.writes_rows_from_top())
        ahead->write_while_making_rows(destination.layout, write);
    else
        write();
}

}  // namespace quorin
