// What the user last confirmed in the filter dialogs. A measure is bound to a document by the command that uses it, and
// a plain integer choice is the index in its dialog's list.
#pragma once

#include <cstdint>

#include "foundation/archive/archivable.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "heightfield/merge_function.h"
#include "heightfield/operations/options.h"

namespace mesaform {

// A group of its own with its own archive method, so it can be exchanged as a nested object,
// unlike the plain value groups of filter_settings.
struct hf_clip_settings : quorin::archivable {
    elev_measure low{"0 px"};  // the only limit, unless the type is `between`
    elev_measure high{"100 px"};
    quorin::clip_mode type = quorin::clip_mode::floor;

    void archive(const quorin::archiver& ar) override;
};

// The initialisers are what a dialog offers before anything was loaded or confirmed. A new field
// also needs a line in archive or archive_blurs, or its value is lost when the program ends.
struct filter_settings : quorin::archivable {
    struct span_values {
        elev_measure low{"0 px"};
        elev_measure high{"40 px"};
    };

    // The size covers the two ground directions, and the vertical one is separate because it is
    // measured as an elevation.
    struct resize_values {
        ground_point_measure size{ground_measure("100%"), ground_measure("100%")};
        elev_measure span{"100%"};
        std::int32_t resampling = 2;
        std::int32_t vertical_mode = 0;
    };

    // The direction is in the flag and not in the sign of the amount.
    struct elevate_values {
        bool raise = true;
        elev_measure amount{"1 px"};
    };

    // This angle is a double, whereas those of the blurs are floats. The archiver is given each
    // field in its own type, so a change of type may also change the stored form.
    struct rotate_values {
        double angle = 0;  // in degrees
        std::int32_t direction = 0;
    };

    // The default mode is `keep`, and the fill elevation is remembered beside it for when the mode
    // is `fill`.
    struct slide_values {
        ground_point_measure offset{ground_measure("0 px"), ground_measure("0 px")};
        quorin::slide_mode mode = quorin::slide_mode::keep;
        elev_measure fill_elevation{"0 px"};
    };

    struct invert_values {
        std::int32_t origin = 1;
        elev_measure specific_origin{"0 px"};
    };

    struct motion_blur_values {
        ground_measure distance{"1 px"};
        float angle = 0;  // in degrees
        std::int32_t direction = 0;
    };

    struct radial_blur_values {
        float angle = 45;  // in degrees
        ground_point_measure center{ground_measure("0 px"), ground_measure("0 px")};
    };

    // Scales are percentages, so 100 stands for a factor of 1. With both ends at 100 the default
    // range has no width.
    struct zoomed_blur_values {
        float low_scale_percent = 100;
        float high_scale_percent = 100;
        ground_point_measure center{ground_measure("0 px"), ground_measure("0 px")};
        std::int32_t quality_percent = 100;
    };

    // The threshold is a height and the radius a ground distance. Both are written in px here, yet
    // their types keep them from being exchanged for one another.
    struct unsharp_mask_values {
        elev_measure threshold{"0.0 px"};
        ground_measure radius{"2.0 px"};
        std::int32_t scale_percent = 100;
    };

    // Each of the four limits is a full measure with its own unit, so one range may mix units.
    struct replace_values {
        elev_measure from_low{"0 px"};
        elev_measure from_high{"0 px"};
        elev_measure to_low{"0 px"};
        elev_measure to_high{"0 px"};
    };

    double interpolate_where = 0.5;
    span_values span;
    quorin::merge_mode combine_how = quorin::merge_mode::add;
    resize_values resize;
    std::int32_t terrace_steps = 20;
    elevate_values elevate;
    rotate_values rotate;
    slide_values slide;
    hf_clip_settings clip;
    invert_values invert;
    motion_blur_values motion_blur;
    ground_measure gaussian_blur_radius{"2 px"};
    radial_blur_values radial_blur;
    zoomed_blur_values zoomed_blur;
    unsharp_mask_values unsharp_mask;
    replace_values replace;

    void archive(const quorin::archiver& ar) override;

private:
    // Called by archive only, for loading and storing alike.
    void archive_blurs(const quorin::archiver& ar);
};

}  // namespace mesaform
