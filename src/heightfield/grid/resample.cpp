// Rescaling a heightfield through a filter.
#include "heightfield/grid/resample.h"

#include "foundation/raster/resampler.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

constexpr float_range output_range{-resample::widest_limit, resample::widest_limit};

// The whole source into the whole destination, which has its size already.
void resample_whole(heightfield& destination, const heightfield& source, resample::filter kernel, double support,
                    progress_reporter* progress) {
    // With no posts on either side nothing is written, and the destination stays as it is.
    if (!destination.has_elevations() || !source.has_elevations()) return;
    const float_range limits = destination.limits();
    // Clamping the ends of output_range into the limits gives finite bounds: limits inside that
    // range pass their own ends, and unlimited ones leave it whole. The filter sees bare spans, so
    // the destination's range is not updated here.
    resample::rescale({destination.elevations().data(), destination.size()},
                      {source.elevations().data(), source.size()}, {kernel, support, progress},
                      limits.clamp(output_range.min), limits.clamp(output_range.max));
}

void resample_by_b_spline(heightfield& destination, const heightfield& source, progress_reporter* progress) {
    constexpr resample::filter kernel = resample::filter::b_spline;
    resample_whole(destination, source, kernel, resample::support_of(kernel), progress);
}

void resample_and_paste(heightfield& destination, const heightfield& source, const int_rect& area, merge_mode merge,
                        progress_reporter* progress) {
    heightfield scaled(area.width(), area.height());
    // Must come before the filter runs, because resample_whole takes its bounds from the grid it
    // writes to. A new grid has limits of -4096 to 4096, which would turn 5000 into 4096 before
    // the merge.
    scaled.remove_limits();
    resample_by_b_spline(scaled, source, progress);
    paste(destination, scaled, whole_grid, area, merge);
}

}  // namespace

void resample_into(heightfield& destination, const heightfield& source, const int_rect& source_area,
                   const int_rect& destination_area, merge_mode merge, progress_reporter* progress) {
    // The filter works on whole grids, so a smaller source area is first copied out. Posts outside
    // it then have no influence on the result, not even at its edges.
    if (source_area != source.extents()) {
        heightfield part(source_area.width(), source_area.height());
        copy_rect_from(part, source, source_area, {});
        return resample_and_paste(destination, part, destination_area, merge, progress);
    }
    // Replacing every post needs no old elevations to merge with, so the filter writes straight
    // into the destination and the scratch grid is saved.
    if (merge == merge_mode::replace && destination_area == destination.extents()) {
        return resample_by_b_spline(destination, source, progress);
    }
    resample_and_paste(destination, source, destination_area, merge, progress);
}

}  // namespace quorin
