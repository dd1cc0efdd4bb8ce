// One source or destination of samples, image or heightfield. All of them are driven the same way.
//
// Reading:  open(false), read_info(), narrow `window` if a part will do, read_next_tile() with one tile until the
//           tiles have covered the window, close().
// Writing:  set the size, the window and what the kind adds, and open(true). Then either commit() when `written_whole`
//           is set, or write_info() and write_next_tile() with one tile until all is written. close().
//
// The operations that involve tiles are in tiled_dataset.h.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "foundation/geometry/int_rect.h"

namespace quorin {

class persistable_blob;

// What a dataset is. read_info() fills it in for a source, the caller for a destination.
struct dataset_core {
    std::string path;
    int width = 0;
    int breadth = 0;
    int_rect window = int_rect::none();  // the part that the tiles cover
    bool written_whole = false;          // the format can only write everything in one step
};

class dataset : public dataset_core {
public:
    dataset() = default;
    virtual ~dataset() = default;  // does not close: a kind's own members release what it holds
    dataset(const dataset&) = delete;
    dataset& operator=(const dataset&) = delete;

    // Back to no size and no child, without closing.
    virtual void reset();

    virtual std::string name() const;  // the file name, unless the kind knows better
    int_size size() const { return {width, breadth}; }

    // The caller keeps the parameters alive.
    virtual void set_params(const persistable_blob* params) { params_ = params; }
    const persistable_blob* params() const { return params_; }

    // The source of a dataset that is derived from another.
    void set_child(std::unique_ptr<dataset> child) { child_ = std::move(child); }
    dataset* child() const { return child_.get(); }

    virtual void open(bool for_writing);
    virtual void close();  // nothing unless open
    bool is_open() const { return open_; }
    bool is_writing() const { return writing_; }

    // A format overrides the directions that it has; the others throw function_not_supported.
    virtual void read_info();
    virtual void write_info();

    // Returns the previous setting. Switching it off empties the cache.
    bool set_tile_caching(bool on);
    bool tile_caching() const { return caching_; }
    virtual void flush_tiles() = 0;

protected:
    virtual void open_for_reading();
    virtual void close_after_reading() {}
    virtual void open_for_writing();
    virtual void close_after_writing() {}

private:
    const persistable_blob* params_ = nullptr;
    std::unique_ptr<dataset> child_;
    bool writing_ = false;
    bool open_ = false;
    bool caching_ = true;
};

// For coordinate mappers, which ask for the raster's size when they need it.
inline auto dataset_extent_callback(const dataset& source) {
    return [&source] { return source.size(); };
}

}  // namespace quorin
