// Datasets that read their samples from another dataset rather than from a file: a rectangle of it, or all of it at a
// smaller size. The import stacks them on its source, and whatever reads the outermost one sees a single dataset.
//
//     auto part = subarea_hf_format::instance().open(std::move(source));  // the source's window is the rectangle
//     part->read_info();
//     auto smaller = downsampled_hf_format::instance().open(std::move(part), 0.5f);
//     smaller->read_info();
//
// A chained dataset owns the one within, which goes when it goes.
#pragma once

#include <memory>
#include <string>

#include "formats/io/hf_dataset.h"

namespace quorin {

class chained_hf_dataset : public hf_dataset {
public:
    hf_dataset* inner() const { return static_cast<hf_dataset*>(child()); }

    // Takes the inner dataset's format record, its void value and, when it is open, its state of being open.
    void set_inner(std::unique_ptr<hf_dataset> inner);

    std::string name() const override;

    // Size, sample type and coordinate system of the inner dataset. Tiles are not cached: the inner one does that.
    void read_info() override;

    // Bands of whole rows or whole columns of the window, whichever way the inner dataset's own tiles lie, and as
    // thick as they are: a band of single columns would read each of the inner blocks once for every column.
    void set_next_tile_extent(hf_tile& tile) override;

    bool delivers_rows() const { return rows_; }

protected:
    hf_dataset& checked_inner() const;

    // Reads `area` of the inner dataset, tile by tile, handing each tile's part of the area to `take`.
    template <class Take>
    void walk_inner(const int_rect& area, Take take) const;

    void open_for_reading() override;
    void close_after_reading() override;
    void open_for_writing() override;
    void close_after_writing() override;

    int band_ = 1;  // of rows or columns in one tile

private:
    hf_format_info record_;  // a copy, so that the dataset needs no format object to outlive it
    bool rows_ = true;
};

// The inner dataset's window at the time of read_info, as a dataset of its own.
class subarea_hf_dataset : public chained_hf_dataset {
public:
    void read_info() override;
    void fetch_tile(hf_tile& tile) override;

    const int_rect& origin() const { return origin_; }

private:
    int_rect origin_ = int_rect::none();
};

// The whole inner dataset, shrunk by a factor through averages weighted by area, as 32-bit floats. Voids play no part
// in an average; a pixel that sees nothing else is void.
class downsampled_hf_dataset : public chained_hf_dataset {
public:
    float factor = 0;  // of the size; from 0 to 1

    void read_info() override;  // throws invalid_argument unless the factor lies above 0 and at most 1
    void fetch_tile(hf_tile& tile) override;

private:
    double scale_x_ = 1;  // the new size divided by the inner one
    double scale_y_ = 1;
    int kernel_width_ = 2;  // the inner pixels that an output pixel takes, with some to spare
    int kernel_height_ = 2;
};

// The makers of the two kinds. They are in no registry, and their records are empty.
class virtual_hf_format : public hf_format {
public:
    virtual_hf_format() = default;
};

template <class Dataset>
class chained_hf_format : public virtual_hf_format {
public:
    using hf_format::open;

    std::unique_ptr<Dataset> open(std::unique_ptr<hf_dataset> inner) const {
        auto dataset = std::make_unique<Dataset>();
        dataset->set_inner(std::move(inner));
        return dataset;
    }

protected:
    std::unique_ptr<hf_dataset> new_dataset() const override { return std::make_unique<Dataset>(); }
};

class subarea_hf_format : public chained_hf_format<subarea_hf_dataset> {
public:
    static const subarea_hf_format& instance();
};

class downsampled_hf_format : public chained_hf_format<downsampled_hf_dataset> {
public:
    using chained_hf_format::open;

    static const downsampled_hf_format& instance();

    std::unique_ptr<downsampled_hf_dataset> open(std::unique_ptr<hf_dataset> inner, float factor) const {
        auto dataset = open(std::move(inner));
        dataset->factor = factor;
        return dataset;
    }
};

}  // namespace quorin
