// The tile operations of a dataset, and its cache of the tiles read last.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <deque>
#include <memory>
#include <utility>

#include "foundation/datasets/dataset.h"
#include "foundation/datasets/raster_tile.h"
#include "foundation/errors/exceptions.h"

namespace quorin {

class progress_reporter;

// Each kind names its tile, and the source that commit() takes everything from, so that no format has to cast.
template <std::derived_from<raster_tile> Tile, class Source>
class tiled_dataset : public dataset {
public:
    static constexpr std::size_t default_cache_capacity = 30;

    // Moves the tile on and fills it. A tile without a buffer begins at the start of the window.
    virtual void read_next_tile(Tile& tile) {
        set_next_tile_extent(tile);
        get_tile(tile);
    }

    // Writes the tile, unless it has no buffer yet, and moves it on to where the caller is to fill it next.
    virtual void write_next_tile(Tile&) { throw function_not_supported(); }

    // Writes the whole destination in one step. Only for formats that set `written_whole`.
    virtual void commit(Source&, progress_reporter*) {}

    // Row by row through the window. A kind adds its sample size; a format that has blocks walks those instead.
    virtual void set_next_tile_extent(Tile& tile) {
        tile.rect = tile.has_buffer() ? tile.rect.translated(0, 1)
                                      : int_rect{window.left, window.top, window.right, window.top};
    }

    // Fills the tile's allocated buffer from the source.
    virtual void fetch_tile(Tile&) { throw function_not_supported(); }

    // Allocates and fills the tile, from the cache when that has the very same rectangle.
    virtual void get_tile(Tile& tile) {
        if (tile_caching() && copy_from_cache(tile)) return;
        tile.allocate("dataset tile");
        fetch_tile(tile);
        if (tile_caching()) add_to_cache(tile);
    }

    virtual std::unique_ptr<Tile> new_tile() { return std::make_unique<Tile>(); }

    void flush_tiles() override { cache_.clear(); }
    std::size_t cached_tile_count() const { return cache_.size(); }
    std::size_t lookup_count() const { return lookups_; }
    std::size_t hit_count() const { return hits_; }

protected:
    // How many tiles like this one are kept.
    virtual std::size_t cache_capacity(const Tile&) { return default_cache_capacity; }

    void reset_tile_counters() { lookups_ = hits_ = 0; }

private:
    bool copy_from_cache(Tile& tile) {
        ++lookups_;
        const auto found = std::ranges::find(cache_, tile.rect, [](const auto& cached) { return cached->rect; });
        if (found == cache_.end()) return false;
        tile.copy_from(**found);
        ++hits_;
        return true;
    }

    // First in, first out: a hit does not renew a tile. The oldest one's buffer is used again.
    void add_to_cache(const Tile& tile) {
        std::unique_ptr<Tile> kept;
        if (cache_.empty() || cache_.size() < cache_capacity(tile)) {
            kept = new_tile();
        } else {
            kept = std::move(cache_.front());
            cache_.pop_front();
        }
        kept->copy_from(tile);
        cache_.push_back(std::move(kept));
    }

    std::deque<std::unique_ptr<Tile>> cache_;  // oldest first
    std::size_t lookups_ = 0;
    std::size_t hits_ = 0;
};

}  // namespace quorin
