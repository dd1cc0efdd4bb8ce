// One source or destination of heightfield samples: a file, a folder, a remote coverage, or the document itself.
// foundation/datasets/dataset.h says how it is driven; dataset_transfer.h has the loops that drive it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "formats/io/hf_format.h"
#include "formats/io/hf_tile.h"
#include "foundation/datasets/tiled_dataset.h"
#include "foundation/tags/typed_value.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "heightfield/float_range.h"

namespace quorin {

class heightfield;
class progress_reporter;

struct value_range {
    double low = 0;
    double high = 0;

    double span() const { return high - low; }
    [[nodiscard]] value_range ascending() const { return low <= high ? *this : value_range{high, low}; }

    friend bool operator==(value_range, value_range) = default;
};

// Tells the voids among a dataset's samples. They are compared as floats, which is how most of them travel. NaN is
// void wherever anything is.
struct void_test {
    bool has_voids = false;
    float value = 0;

    bool operator()(float sample) const { return has_voids & ((sample == value) | (sample != sample)); }
    bool operator()(double sample) const { return (*this)(static_cast<float>(sample)); }
};

class hf_dataset : public tiled_dataset<hf_tile, hf_dataset> {
public:
    static constexpr double no_void_value = -1e10;  // which no real sample has

    hf_dataset();

    const hf_format_info* format;  // never null, and not owned
    std::unique_ptr<heightfield_coordsys> coordsys;
    value_type sample_type = value_type::none;  // of the tiles that are read
    double void_value = no_void_value;          // counts only where the format has_void_value
    value_range user_range;                     // what the user or the parameters take the samples to span
    value_range data_range;                     // what the source declares; zero when it declares nothing
    bool use_data_range = false;                // asks read_info for data_range; cleared when there is none

    // How many samples a writer may ask for in one tile, where the file's layout lets it choose. write_hf_dataset
    // raises it for a source that is not in memory.
    std::size_t tile_sample_limit = std::size_t{1} << 18;

    void reset() override;

    void_test is_void() const { return {format->has_void_value, static_cast<float>(void_value)}; }
    bool has_pixel_elevations() const;  // or no elevation mapping at all

    // Takes the system, which from then on asks this dataset for its size and its user range.
    void adopt_coordsys(std::unique_ptr<heightfield_coordsys> system);

    // The type of the samples as the source itself stores them, for the user: a reader whose tiles carry another type
    // knows better.
    virtual std::string stored_type_name() const { return std::string(type_name(sample_type)); }

    // Whether one rectangle costs as little to read as any other of its size.
    virtual bool is_in_memory() const { return false; }

    // Tells a writer that the samples to come are real elevations.
    virtual void set_real_elevations(bool /*on*/) {}

    // Fills `target`, which has its size, from an overview that the source stores, and widens `span` by its samples
    // other than voids. False when there is none to use.
    virtual bool read_overview(heightfield& /*target*/, float_range& /*span*/, progress_reporter*) { return false; }

    void set_next_tile_extent(hf_tile& tile) override;

    // Fills `samples`, row after row, with any rectangle of the dataset, whatever shape its tiles have. The window is
    // as before afterwards. Progress is the part that is done.
    virtual void read_area(const int_rect& area, std::span<float> samples, progress_reporter* progress = nullptr);
    virtual void read_area(const int_rect& area, std::span<double> samples, progress_reporter* progress = nullptr);

protected:
    // For read_info: the window becomes everything.
    void set_size(int_size size);

    // About twenty rows' worth, fixed by the first tile.
    std::size_t cache_capacity(const hf_tile& tile) override;

private:
    std::size_t cache_capacity_ = 0;
};

// While it lives, the dataset has another window.
class window_scope {
public:
    window_scope(dataset& target, const int_rect& window) : target_(target), previous_(target.window) {
        target.window = window;
    }
    ~window_scope() { target_.window = previous_; }
    window_scope(const window_scope&) = delete;
    window_scope& operator=(const window_scope&) = delete;

private:
    dataset& target_;
    int_rect previous_;
};

// While it lives, the dataset keeps no tiles: a single pass would only copy each of them once more.
class uncached_scope {
public:
    explicit uncached_scope(dataset& target) : target_(target), previous_(target.set_tile_caching(false)) {}
    ~uncached_scope() { target_.set_tile_caching(previous_); }
    uncached_scope(const uncached_scope&) = delete;
    uncached_scope& operator=(const uncached_scope&) = delete;

private:
    dataset& target_;
    bool previous_;
};

// Reads the dataset's window once, tile by tile, and hands `take` each row of a tile within it: the row, the part of
// the window that the tile covers, and where the row's first sample of that part is stored. Throws cant_read_file for
// a tile outside the window, whose walk would never end.
void walk_window_rows(hf_dataset& source, progress_reporter* progress,
                      const std::function<void(int y, const int_rect& part, const void* samples)>& take);

// Converts as many samples of that type as `to` holds.
void load_samples(value_type type, const void* from, std::span<float> to);
void load_samples(value_type type, const void* from, std::span<double> to);

}  // namespace quorin
