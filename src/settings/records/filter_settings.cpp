/*
 * Exchanges the last confirmed filter values with the archive, one item for each value. Measures
 * go through their own archive_text, while numbers, switches and enumerations go through the
 * archiver. The clip values archive themselves as a nested object, and the blurs have a helper
 * that the main method calls midway.
 */
#include "settings/records/filter_settings.h"

namespace mesaform {

// Both limits are exchanged whatever the type is, so the high one is kept while the type uses only
// the low one.
void hf_clip_settings::archive(const quorin::archiver& ar) {
    low.archive_text(ar, "emlo");
    high.archive_text(ar, "emhi");
    ar.exchange("type", type);
}

void filter_settings::archive(const quorin::archiver& ar) {
    ar.exchange("interpolate_where", interpolate_where);
    span.low.archive_text(ar, "span_lo2");
    span.high.archive_text(ar, "span_hi2");
    ar.exchange_enum("combine_how", combine_how, quorin::merge_mode::average);

    // The x and z items are distances on the ground, and the y item is the vertical span, which is
    // an elevation measure and lies outside the size.
    resize.size.x.archive_text(ar, "resize_valx2");
    resize.span.archive_text(ar, "resize_valy2");
    resize.size.z.archive_text(ar, "resize_valz2");
    ar.exchange("resize_rs", resize.resampling);
    ar.exchange("resize_vm", resize.vertical_mode);

    ar.exchange("terrace_steps", terrace_steps);
    ar.exchange_bool("elevate_how", elevate.raise);
    elevate.amount.archive_text(ar, "elevate_by2");
    ar.exchange("rotate_angle", rotate.angle);
    ar.exchange("rotate_dir", rotate.direction);

    // The fill elevation is exchanged in every mode, so it outlasts a slide that does not fill.
    slide.offset.x.archive_text(ar, "slide_dx2");
    slide.offset.z.archive_text(ar, "slide_dz2");
    ar.exchange_enum("slide_m", slide.mode, quorin::slide_mode::fill);
    slide.fill_elevation.archive_text(ar, "slide_fh2");

    ar.exchange_object("clip_", clip);
    ar.exchange("inv_w", invert.origin);
    invert.specific_origin.archive_text(ar, "inv_o2");
    archive_blurs(ar);

    unsharp_mask.threshold.archive_text(ar, "unsharpmask_t2");
    unsharp_mask.radius.archive_text(ar, "unsharpmask_r2");
    ar.exchange("unsharpmask_s", unsharp_mask.scale_percent);

    replace.from_low.archive_text(ar, "replace_from_lo");
    replace.from_high.archive_text(ar, "replace_from_hi");
    replace.to_low.archive_text(ar, "replace_to_lo");
    replace.to_high.archive_text(ar, "replace_to_hi");
}

// The blurs share no values: the radial and the zoomed blur each store a centre, under blurr_ and
// blurz_ names.
void filter_settings::archive_blurs(const quorin::archiver& ar) {
    motion_blur.distance.archive_text(ar, "blurm_d2");
    ar.exchange("blurm_a", motion_blur.angle);
    ar.exchange("blurm_dir", motion_blur.direction);

    gaussian_blur_radius.archive_text(ar, "blurg_kr2");

    ar.exchange("blurr_a", radial_blur.angle);
    radial_blur.center.x.archive_text(ar, "blurr_x2");
    radial_blur.center.z.archive_text(ar, "blurr_z2");

    ar.exchange("blurz_sclo", zoomed_blur.low_scale_percent);
    ar.exchange("blurz_schi", zoomed_blur.high_scale_percent);
    zoomed_blur.center.x.archive_text(ar, "blurz_x2");
    zoomed_blur.center.z.archive_text(ar, "blurz_z2");
    ar.exchange("blurz_q", zoomed_blur.quality_percent);
}

}  // namespace mesaform
