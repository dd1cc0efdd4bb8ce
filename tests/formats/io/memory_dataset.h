// A heightfield dataset held in memory, for the tests of what drives datasets.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "formats/io/hf_dataset.h"
#include "formats/io/hf_format.h"
#include "georef/coordsys/simple_coordsys.h"

namespace test {

// Row by row, as floats; or in square blocks when `block` is set.
class memory_dataset : public quorin::hf_dataset {
public:
    memory_dataset(int columns, int rows, std::vector<float> values, const quorin::hf_format_info& own_format)
        : values_(std::move(values)) {
        format = &own_format;
        sample_type = quorin::value_type::float32;
        set_size({columns, rows});
        auto system = std::make_unique<quorin::local_hf_coordsys>();
        system->enable_elevation_mapping(true);
        adopt_coordsys(std::move(system));
        coordsys->set_geotransform({1000, 10, 0, 2000, 0, -10});
    }

    int block = 0;
    int fetches = 0;

    void read_info() override {}

    void set_next_tile_extent(quorin::hf_tile& tile) override {
        if (block == 0) return hf_dataset::set_next_tile_extent(tile);
        // Blocks that start at the window's corner, left to right and then down.
        if (!tile.has_buffer()) {
            tile.bytes_per_sample = sizeof(float);
            tile.rect = {window.left, window.top, window.left + block - 1, window.top + block - 1};
        } else if (tile.rect.right < window.right) {
            tile.rect = tile.rect.translated(block, 0);
        } else {
            tile.rect = {window.left, tile.rect.top + block, window.left + block - 1, tile.rect.bottom + block};
        }
        tile.rect = tile.rect.intersected(window);
    }

    void fetch_tile(quorin::hf_tile& tile) override {
        ++fetches;
        for (int y = tile.rect.top; y <= tile.rect.bottom; ++y)
            std::memcpy(tile.row(y).data(), &values_[y * width + tile.rect.left], tile.row_size());
    }

    std::size_t capacity(const quorin::hf_tile& tile) { return cache_capacity(tile); }

protected:
    void open_for_reading() override {}

private:
    std::vector<float> values_;
};

inline quorin::hf_format_info format_with_voids(bool voids) {
    return {.id = quorin::data_format_id{9001}, .name = "memory", .has_void_value = voids, .has_elev_coordsys = true};
}

}  // namespace test
