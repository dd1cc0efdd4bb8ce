// A small shaded picture of a whole dataset, on which the import's user picks a part. Beside the picture it keeps the
// reduced heightfield that it shows, the values seen while it was built, and the dataset's coordinate system.
//
// Building reads the whole dataset once, so the result is kept in the user folder's cache/hf_overviews, one file per
// source file, named after the file and the time it was last written.
#pragma once

#include <cstdint>
#include <memory>

#include "formats/io/hf_dataset.h"
#include "foundation/drawing/dib.h"
#include "foundation/files/pathspec.h"
#include "foundation/memory/tracked_array.h"
#include "heightfield/heightfield.h"

namespace quorin {

class colormap;

class hf_overview : public dib {
public:
    static constexpr int cache_version = 7;

    // The caller gives the picture its size, and fills it with the colour that is to show around the dataset.
    hf_overview() = default;
    hf_overview(const hf_overview&) = delete;
    hf_overview& operator=(const hf_overview&) = delete;

    // Where the dataset lies on the picture, centred, for a dataset of that size. It covers at least one pixel each
    // way, even for a dataset that is long and thin.
    void layout(int dataset_width, int dataset_breadth);

    // Fills the reduced heightfield, the span and the coordinate system from a source that is open and has read its
    // header: from the cache, from an overview that the source keeps, or by sampling all of it. Returns true.
    bool build(hf_dataset& source, progress_reporter* progress = nullptr);

    // False when the cache has no entry for the source. An entry of a later version or of another size throws
    // text_error.
    bool load_from_cache(const hf_dataset& source);
    void save_to_cache(const hf_dataset& source) const;
    static pathspec cache_path(const hf_dataset& source);

    // Paints the reduced heightfield onto its part of the picture, coloured by elevation and shaded by slope.
    void draw(colormap& map, int color_count);

    // The layout
    const int_rect& area() const { return area_; }                             // of the picture
    float step() const { return step_; }                                       // dataset samples for each pixel
    float scale() const { return scale_; }                                     // pixels for each dataset sample
    std::span<const std::int32_t> sampled() const { return sampled_.span(); }  // the rows and columns, ascending

    const heightfield& reduced() const { return reduced_; }
    value_range span() const { return span_; }  // the lowest and the highest value that was read
    const heightfield_coordsys* coordsys() const { return coordsys_.get(); }

private:
    void sample(hf_dataset& source, progress_reporter* progress);
    void bind_coordsys();
    void scale_vertically(const hf_dataset& source);

    int_rect area_ = int_rect::none();
    float step_ = 1;
    float scale_ = 1;
    tracked_array<std::int32_t> sampled_;
    heightfield reduced_;
    value_range span_;
    std::unique_ptr<heightfield_coordsys> coordsys_;
};

}  // namespace quorin
