// Reading a dataset's window into the kind of bitmap that its layout calls for.

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/progress_reporter.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/sample_bitmaps.h"
#include "images/io/dataset_transfer.h"
#include "images/io/image_dataset.h"

namespace quorin {
namespace {

// A bitmap of the kind that suits a dataset, and what puts the colours of a tile's row `y` into it at `place`.
struct bitmap_target {
    std::unique_ptr<bitmap> picture;
    // It holds a reference to the bitmap, so it may be called only while that bitmap lives. Moving
    // `picture` is harmless, as the bitmap itself stays where it is.
    std::function<void(const image_tile& tile, int y, int_point place)> store_row;
};

// The choice rests on the dataset's has_alpha, which must be settled before this.
template <class Opaque, class WithAlpha>
std::unique_ptr<Opaque> new_bitmap(const image_dataset& source) {
    if (source.has_alpha) return std::make_unique<WithAlpha>();
    return std::make_unique<Opaque>();
}

bitmap_target indexed_target(const image_dataset& source) {
    auto picture = new_bitmap<bitmap8, bitmap8a>(source);
    // Grey pixels are kept as indexes too, so entry i is made grey i: a byte of 128 then shows as
    // grey 128.
    for (std::size_t i = 0; i < picture->palette.size(); ++i)
        picture->palette[i] = source.layout == pixel_layout::grey8 ? packed_color::grey(static_cast<std::uint8_t>(i))
                                                                   : clamped_color(source.palette[i]);
    // The reference is taken first because `picture` is moved from in the return.
    bitmap8& indexed = *picture;
    return {std::move(picture), [&indexed](const image_tile& tile, int y, int_point place) {
                const auto indexes = tile.row(y);
                // Without alpha a row is copied in one piece, which relies on one index byte for
                // each pixel.
                if (indexed.has_alpha())
                    for (const std::uint8_t index : indexes) indexed.set_index(place.x++, place.y, index);
                else
                    std::ranges::copy(indexes, indexed.pixel_at(place.x, place.y));
            }};
}

template <class Kind>
bitmap_target word_target(std::unique_ptr<Kind> picture) {
    Kind& words = *picture;
    return {std::move(picture), [&words](const image_tile& tile, int y, int_point place) {
                // Floats are clamped to words. Words of grey16 and packed_rgb go in unchanged.
                if (tile.layout() == pixel_layout::grey_f)
                    for (const float grey : tile.row_as<float>(y))
                        words.set_raw(place.x++, place.y, clamped_word(grey));
                else
                    for (const auto word : tile.row_as<std::uint16_t>(y)) words.set_raw(place.x++, place.y, word);
            }};
}

bitmap_target packed_target(const image_dataset& source) {
    auto picture = new_bitmap<bitmap16, bitmap16a>(source);
    const auto& [red, green, blue] = source.masks();
    // The packed words are stored as they come, so the bitmap must have the source's masks to read
    // them in the same way.
    picture->set_masks(red.mask, green.mask, blue.mask);
    return word_target(std::move(picture));
}

// The rows of tiles as eight bits a channel. The two layouts that have that already never become floats.
class color_rows {
public:
    explicit color_rows(const image_dataset& source) : source_(source) {}

    // The result points into the tile or into packed_, so it is good only until the next call or
    // until the tile changes.
    std::span<const packed_color> of(const image_tile& tile, int y) {
        static_assert(sizeof(packed_color) == pixel_format_bytes(pixel_layout::rgb8));
        if (tile.layout() == pixel_layout::rgb8) return tile.row_as<packed_color>(y);
        // The vectors live on between rows, so rows of equal width need no new memory.
        packed_.resize(tile.rect.width());
        if (tile.layout() == pixel_layout::bgr8) {
            // Bytes 10, 20, 30 are blue, green and red, but seen as a packed_color they read as
            // red 10 and blue 30. Swapping the two gives red 30, green 20, blue 10.
            std::ranges::transform(tile.row_as<packed_color>(y), packed_.begin(), [](const packed_color& reversed) {
                return packed_color{reversed.blue, reversed.green, reversed.red};
            });
        } else {
            exact_.resize(packed_.size());
            source_.decode_row(tile, y, exact_);
            // decode_row leaves levels beyond 0..1 alone, so they are clamped here.
            std::ranges::transform(exact_, packed_.begin(), clamped_color);
        }
        return packed_;
    }

private:
    // Needed for decode_row, which uses the palette and masks, so the dataset must outlive this
    // object.
    const image_dataset& source_;
    std::vector<_RGBcolor> exact_;
    std::vector<packed_color> packed_;
};

template <class Kind>
bitmap_target true_color_target(const image_dataset& source) {
    auto picture = std::make_unique<Kind>();
    Kind& colors = *picture;
    return {std::move(picture),
            [&colors, rows = color_rows(source)](const image_tile& tile, int y, int_point place) mutable {
                colors.set_color_row(place.x, place.y, rows.of(tile, y));
            }};
}

bitmap_target target_for(const image_dataset& source) {
    using enum pixel_layout;
    const pixel_layout layout = source.layout;
    if (layout < rgb_f || layout > ycbcr16 || layout == reserved_12_bytes || layout == hsv16)
        throw enum_error(static_cast<int>(layout));
    if (layout == indexed8 || layout == grey8) return indexed_target(source);
    if (layout == grey_f || layout == grey16) return word_target(new_bitmap<bitmap16gray, bitmap16graya>(source));
    if (layout == packed_rgb) return packed_target(source);
    // The layouts that are left, such as rgb_f and cmyk16, come down to eight bits a channel.
    return source.has_alpha ? true_color_target<bitmap24a>(source) : true_color_target<bitmap24>(source);
}

template <class Opaque>
std::unique_ptr<bitmap> without_needless_alpha(std::unique_ptr<bitmap> picture) {
    if (!picture->alpha_equals(1)) return picture;
    auto opaque = std::make_unique<Opaque>();
    // The cast is right only if the picture derives from `Opaque`, which the caller ensures by
    // going by the bitmap's kind.
    opaque->assign(static_cast<const Opaque&>(*picture));
    return opaque;
}

}  // namespace

// Progress is counted in cells, not tiles, so tiles may have any shape as long as together they
// make up the window. A window of 100 by 50 has 5000 cells and takes 50 rounds when its tiles are
// single rows.
void read_tile_rows(image_dataset& source, progress_reporter* progress,
                    const std::function<void(const image_tile& tile, int y)>& take_row) {
    source.set_tile_caching(false);  // no tile is asked for twice
    const std::size_t total = source.window.cell_count();
    image_tile tile;
    for (std::size_t done = 0; done < total;) {
        source.read_next_tile(tile);
        // An empty tile would add nothing to `done`, and the loop would not end. One that reaches
        // outside the window would give rows for which the bitmap has no place.
        if (!tile.rect.has_cells() || !source.window.contains(tile.rect)) throw bad_fileitem();
        // The bottom row belongs to the rectangle, so a tile of one row has its top equal to its
        // bottom.
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) take_row(tile, y);
        done += tile.rect.cell_count();
        report_progress(progress, static_cast<float>(done) / static_cast<float>(total));
    }
}

std::unique_ptr<bitmap> read_dataset(image_dataset& source, progress_reporter* progress) {
    // The layout is judged first, so one that is refused throws before memory is taken for the
    // pixels.
    bitmap_target target = target_for(source);
    if (!source.window.has_cells()) throw bad_fileitem();
    target.picture->allocate(source.window.width(), source.window.height());
    // The bitmap gets a clone, as the dataset goes on owning its system.
    if (source.coordsys()) target.picture->set_coordsys(source.coordsys()->clone());

    read_tile_rows(source, progress, [&](const image_tile& tile, int y) {
        // Tiles lie in the image's coordinates, while the bitmap starts at the window's corner.
        // With a window from (100, 40), row 45 of a tile whose left is 100 goes to (0, 5).
        const int_point place = int_point{tile.rect.left, y} - source.window.top_left();
        target.store_row(tile, y, place);
        if (tile.has_alpha()) target.picture->set_alpha_row(place.x, place.y, tile.alpha_row(y));
    });

    // In these three kinds, alpha that is 1 throughout is dropped. Each case must name the opaque
    // class from which its kind derives.
    switch (target.picture->kind_code()) {
        case bitmap_kind::indexed_alpha: return without_needless_alpha<bitmap8>(std::move(target.picture));
        case bitmap_kind::packed_alpha: return without_needless_alpha<bitmap16>(std::move(target.picture));
        case bitmap_kind::grey_alpha: return without_needless_alpha<bitmap16gray>(std::move(target.picture));
        default: return std::move(target.picture);
    }
}

}  // namespace quorin
