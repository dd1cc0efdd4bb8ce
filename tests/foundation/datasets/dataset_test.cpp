// The tiled dataset: walking its window and caching its tiles.
#include <gmock/gmock.h>

#include "foundation/datasets/tiled_dataset.h"

namespace quorin {
namespace {

// Every sample holds the number of its row.
class numbered_rows : public tiled_dataset<raster_tile, dataset> {
public:
    // The base class moves the rectangle on to the next row; the sample size has to be added here,
    // as one byte per column.
    void set_next_tile_extent(raster_tile& tile) override {
        tiled_dataset::set_next_tile_extent(tile);
        tile.bytes_per_sample = 1;
    }

    void fetch_tile(raster_tile& tile) override {
        ++fetches;
        // Filling a single row is enough because the tiles used here are one row high. The row
        // number must fit in a byte.
        std::ranges::fill(tile.row(tile.rect.top), tile.rect.top);
    }

    // Asks for a tile directly, without walking the window. The same y gives the same rectangle,
    // which lets the cache recognise a repeated request.
    int sample_of_row(int y) {
        raster_tile tile;
        tile.rect = {0, y, 3, y};
        tile.bytes_per_sample = 1;
        get_tile(tile);
        return tile.bytes().back();
    }

    int fetches = 0;
    int finishes = 0;

private:
    void open_for_reading() override {}
    void open_for_writing() override {}
    void close_after_writing() override { ++finishes; }
};

TEST(dataset, walks_its_window_row_by_row) {
    numbered_rows source;
    source.window = {2, 5, 4, 20};
    raster_tile tile;
    source.read_next_tile(tile);
    // The bounds are inclusive: columns 2 to 4 make three samples, and the first row delivered is
    // the window's top, 5.
    EXPECT_EQ(tile.rect, (int_rect{2, 5, 4, 5}));
    source.read_next_tile(tile);
    EXPECT_EQ(tile.rect, (int_rect{2, 6, 4, 6}));
    EXPECT_THAT(std::vector(tile.bytes().begin(), tile.bytes().end()), testing::ElementsAre(6, 6, 6));
}

TEST(dataset, keeps_the_last_thirty_tiles_fetched) {
    numbered_rows source;
    for (int y = 1; y <= 30; ++y) source.sample_of_row(y);
    // The thirty rows fill the cache exactly, so this 31st lookup is the first hit and fetches
    // nothing.
    EXPECT_EQ(source.sample_of_row(1), 1);
    EXPECT_EQ(source.fetches, 30);
    EXPECT_EQ(source.lookup_count(), 31u);
    EXPECT_EQ(source.hit_count(), 1u);

    source.sample_of_row(31);  // displaces row 1, although that was just asked for
    EXPECT_EQ(source.sample_of_row(31), 31);
    EXPECT_EQ(source.sample_of_row(2), 2);
    EXPECT_EQ(source.fetches, 31);
    // Rows 31 and 2 were still cached, but row 1 must be fetched anew: tiles leave in the order
    // they were fetched, whatever their last use.
    EXPECT_EQ(source.sample_of_row(1), 1);
    EXPECT_EQ(source.fetches, 32);
    EXPECT_EQ(source.cached_tile_count(), 30u);
}

TEST(dataset, without_caching_it_keeps_and_counts_nothing) {
    numbered_rows source;
    source.sample_of_row(1);
    // Returns the previous setting. Row 1 was cached before, yet the next request fetches it again
    // and is not counted as a lookup.
    EXPECT_TRUE(source.set_tile_caching(false));
    source.sample_of_row(1);
    EXPECT_EQ(source.fetches, 2);
    EXPECT_EQ(source.lookup_count(), 1u);
    EXPECT_EQ(source.cached_tile_count(), 0u);
}

TEST(dataset, closing_empties_the_cache_only_after_reading) {
    numbered_rows data;
    data.open(true);
    data.sample_of_row(1);
    data.close();
    // A second close does nothing, so the work after writing is done once.
    data.close();
    EXPECT_EQ(data.finishes, 1);
    EXPECT_EQ(data.cached_tile_count(), 1u);

    data.open(false);
    data.close();
    // The tile left over from writing is gone after a session of reading.
    EXPECT_EQ(data.cached_tile_count(), 0u);
}

}  // namespace
}  // namespace quorin
