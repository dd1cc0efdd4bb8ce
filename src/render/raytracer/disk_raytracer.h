// Raytrace to Disk: the view raytraced at a size of the user's choice straight into an image file. The writer pulls
// rows, which are traced when first asked for and never held whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/raytracer/raytracer.h"
#include "settings/rendering/disk_render_settings.h"

namespace mesaform {

class disk_raytracer : public raytracer {
public:
    // The job has no picture, display or hitmap; its size is that of the settings.
    disk_raytracer(const raytrace_job& job, const disk_render_settings& settings);

    // Writes the file. Escape, or a failure while rendering, blacks out the rest, so that the writer still finishes
    // the file; a failure of the writer itself, or Escape while the rest is blacked out, leaves none. Neither throws:
    // `failure` says what happened.
    void raytrace() override;

    std::uint64_t pixels_done() const { return pixels_done_; }
    std::uint64_t pixel_count() const;
    bool stopped() const { return stopped_; }                // by Escape
    const std::string& failure() const { return failure_; }  // empty after a complete write
    bool writer_failed() const { return writer_failed_; }

    // Rows of floating-point colour, from `first`, into `colors`; those outside the rows to render are black. Each row
    // that is finished is marked in `finished`, also when another throws.
    void render_rows(int first, int count, std::vector<quorin::FVector>& colors, std::vector<char>& finished);

private:
    class provider;

    // Rows outside the subsection, which are black by rights.
    void mark_unrendered_rows(int first, int count, std::vector<char>& finished) const;

    const disk_render_settings& disk_;
    int first_row_ = 0;  // to render, counting from 0
    int last_row_ = 0;
    bool unmapped_ = false;  // the format keeps colours beyond 0..1
    std::uint64_t pixels_done_ = 0;
    bool stopped_ = false;
    bool writer_failed_ = false;
    std::string failure_;
};

// Runs the dialog, renders and reports. A view must be current.
void on_raytrace_to_disk(view& shown);

}  // namespace mesaform
