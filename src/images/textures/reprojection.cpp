/*
 * Resamples an image onto a new raster that is aligned with a heightfield's, and writes the result
 * as a file. reproject_image_file reads the whole source, has covered_part work out the output
 * raster, and hands a provider to the writer. The provider computes pixels as they are asked for,
 * one cached row at a time, by mapping each output pixel's corners back into the source. The
 * source and the output system must therefore live until the writing is done.
 */
#include "images/textures/reprojection.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/staged_progress_reporter.h"
#include "foundation/system/strips.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/coordsys/hf_coord_mapper.h"
#include "images/bitmaps/bitmap_provider.h"
#include "images/dialogs/channel_mapping_dialog.h"
#include "images/io/image_dataset.h"
#include "images/io/whole_bitmap_io.h"

namespace quorin {
namespace {

constexpr int sample_cost = 100;

// The order of the arguments is the direction: pixels of `from` are mapped to pixels of `to`.
hf_coord_mapper prepared_mapper(heightfield_coordsys& from, heightfield_coordsys& to) {
    hf_coord_mapper mapper(&from, &to);
    mapper.prepare();
    return mapper;
}

// Resamples a row at a time. Rows from the top down are the cheapest, as each shares an edge with the last.
class reprojected_bitmap_provider final : public bitmap_provider {
public:
    // The source must have a coordinate system, as it is dereferenced here. The mapper runs from
    // output to source, so that each output pixel finds its own place. A row of n pixels has n + 1
    // corners on each edge, and the edges take their size from `row_`, which has to be declared
    // before them.
    reprojected_bitmap_provider(bitmap& source, heightfield_coordsys& output)
        : bitmap_provider(24, &output),
          source_(source),
          row_mapper_(prepared_mapper(output, *source.coordsys())),
          row_(output.raster_width()),
          top_edge_(row_.size() + 1),
          bottom_edge_(row_.size() + 1) {}

    int_size get_size() override { return coordsys->raster_size(); }
    bool has_alpha() override { return true; }
    float get_alpha(int x, int y) override { return pixel(x, y).channels[3]; }

    _RGBcolor get_rgb(int x, int y) override {
        const auto& channels = pixel(x, y).channels;
        return {channels[0], channels[1], channels[2]};
    }

private:
    // The reference holds the values of row `y` only until another row is asked for.
    const pixel4f& pixel(int x, int y) {
        if (current_row_ != y) compute_row(y);
        return row_[x];
    }

    void compute_row(int y) {
        // The last row's bottom edge is this row's top edge, so going down maps one edge for each
        // row and not two. Any other jump, and the first row, map both.
        if (current_row_ == y - 1)
            top_edge_.swap(bottom_edge_);
        else
            row_mapper_.map_row(0, y, top_edge_);
        // The edges no longer belong to the old row. If the mapping throws, no row counts as
        // computed, and the next request starts afresh.
        current_row_.reset();
        row_mapper_.map_row(0, y + 1, bottom_edge_);

        const auto resample = [this](const work_strip& strip) {
            // `right` is included. The opposite corners of pixel x are x on the top edge and x + 1
            // on the bottom one.
            for (int x = strip.rect.left; x <= strip.rect.right; ++x)
                row_[x] = color_between(top_edge_[x], bottom_edge_[x + 1]);
        };
        for_each_column_strip(int_rect::of_size(get_size().width, 1), resample, sample_cost);
        current_row_ = y;
    }

    // Averages where the output is coarser than the source, and interpolates where it is finer.
    pixel4f color_between(DPoint a, DPoint b) const {
        // The product is the area in source pixels. A pixel that spans 2 by 3 of them has 6 and is
        // averaged, while one of 0.5 by 0.5 has 0.25 and is interpolated. Because the test is
        // negated, a product that is not a number is interpolated too.
        if (!((b.x - a.x) * (b.y - a.y) >= 1)) return source_.sample_bicubic(a.x, a.y);
        return source_.area_average({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
                                    int_rect::of_size(source_.size()));
    }

    const bitmap& source_;
    hf_coord_mapper row_mapper_;
    std::optional<int> current_row_;
    std::vector<pixel4f> row_;
    std::vector<DPoint> top_edge_;  // the corners of the row's pixels, in the source's pixels
    std::vector<DPoint> bottom_edge_;
};

// The target's system, over just the ground that it shares with the image, and with about as many pixels as the image
// has there.
std::unique_ptr<heightfield_coordsys> covered_part(heightfield_coordsys& image, const heightfield_coordsys& target) {
    auto part = target.clone();
    // Clamping to the target's raster cuts off what lies beyond it.
    const auto on_raster = [&, to_target = prepared_mapper(image, *part)](DPoint pixel) {
        const DPoint mapped = to_target.map(pixel);
        return DPoint{std::clamp(mapped.x, 0.0, target.raster_width() - 1.0),
                      std::clamp(mapped.y, 0.0, target.raster_breadth() - 1.0)};
    };
    const DPoint first = on_raster({0, 0});
    const DPoint last = on_raster({image.raster_width() - 1.0, image.raster_breadth() - 1.0});

    int_size size;
    // Equal coordinates mean that the clamp has pushed both corners onto one edge, so there is no
    // shared ground to measure.
    if (first.x != last.x && first.y != last.y) {
        // Has to be prepared while `part` still has the target's raster, since `first` and `last`
        // are pixels of that raster.
        const hf_coord_mapper to_image = prepared_mapper(*part, image);
        // If the corners fall on the image's columns 100 and 611.6, the output becomes 512 pixels
        // wide.
        const DPoint span = to_image.map(last) - to_image.map(first);
        size = {round_to_int(std::abs(span.x)), round_to_int(std::abs(span.y))};
    }
    if (size.width < 2 || size.height < 2) throw general_error("the image does not lie on the heightfield");

    // Asked of `target`, whose raster is unchanged. In ground points y holds the z coordinate.
    const DPoint origin = target.pixel_to_ground(first);
    const DPoint extent = target.pixel_to_ground(last) - origin;
    part->set_raster_size(size);
    for (const ground_axis along : {ground_axis::x, ground_axis::z}) {
        part->axis(along).style = axis_style::start_and_extent;
        part->axis(along).fixedend = 0;  // or the extent would move the origin
    }
    part->set_origin_x(origin.x);
    part->set_origin_z(origin.y);
    part->set_extent_x(extent.x);
    part->set_extent_z(extent.y);
    return part;
}

pathspec unused_output_path(const pathspec& image) {
    const std::string stem = image.with_extension("").str() + "_reprojected";
    pathspec path = stem + ".tif";
    for (int number = 1; path.kind() != path_kind::unknown; ++number)
        path = stem + "_" + std::to_string(number) + ".tif";
    return path;
}

}  // namespace

std::unique_ptr<image_dataset> read_image_header(const io_ref& file) {
    auto header = whole_bitmap_io::create_reader(file).open_dataset(ask_channel_mapping);
    header->close();
    return header;
}

void reproject_image_file(io_ref& file, const heightfield_coordsys& target, progress_reporter* progress) {
    staged_chained_progress_reporter stages(2, progress);
    const auto source = read_bitmap(file, &stages, ask_channel_mapping);
    // Tested before covered_part and the provider, which both dereference the system.
    if (!source->coordsys()) throw text_error("unsupported mapping");
    const auto output_system = covered_part(*source->coordsys(), target);

    stages.next_stage();
    reprojected_bitmap_provider picture(*source, *output_system);
    const image_output_ref output(unused_output_path(file.path()));
    write_bitmap(output, picture, &stages);
    // The last step, so that an exception from reading or writing leaves `file` naming the old
    // image.
    file.set_location(output.path(), output.format());
}

}  // namespace quorin
