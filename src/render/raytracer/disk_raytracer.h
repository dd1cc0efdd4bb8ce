// Raytrace to Disk: the view raytraced at a size of the user's choice straight into an image file. The writer pulls
// rows, which are traced when first asked for and never held whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/raytracer/raytracer.h"
#include "settings/rendering/disk_render_settings.h"

namespace mesaform {

class status_busy_scope;

class disk_raytracer : public raytracer {
public:
    // The job has no picture, display or hitmap; its size is that of the settings.
    disk_raytracer(const raytrace_job& job, const disk_render_settings& settings);

    // Writes the file. Escape, or a failure while rendering, is told at once, and the user is asked whether to keep
    // what was rendered, before anything of the file is kept: on Yes the rest is blacked out, so that the writer still
    // finishes the file; on No the writing ends there, and an old file of that name stays as it was. A failure of the
    // writer itself, or Escape while the rest is blacked out, leaves no new file. Neither throws: `failure` says what
    // happened, and `reported` whether the user has been told.
    void raytrace() override;

    std::uint64_t pixels_done() const { return pixels_done_; }
    std::uint64_t pixel_count() const;
    bool stopped() const { return stopped_; }                // by Escape
    const std::string& failure() const { return failure_; }  // empty after a complete write
    bool reported() const { return reported_; }

    // Rows of floating-point colour, from `first`, into `colors`; those outside the rows to render are black. Each row
    // that is finished is marked in `finished`, also when another throws.
    void render_rows(int first, int count, std::vector<quorin::FVector>& colors, std::vector<char>& finished);

private:
    class provider;

    // Rows outside the subsection, which are black by rights.
    void mark_unrendered_rows(int first, int count, std::vector<char>& finished) const;

    // Tells the user why the rendering ends and asks whether to keep the picture, of which `pixels_to_come` rendered
    // pixels are yet to be written; the main window has its own title and the status line is clear meanwhile. Throws
    // user_cancelled_process on No, to end the writing.
    void stop_rendering(status_busy_scope& busy, std::string why, bool by_escape, std::uint64_t pixels_to_come);

    const disk_render_settings& disk_;
    int first_row_ = 0;  // to render, counting from 0
    int last_row_ = 0;
    bool unmapped_ = false;  // the format keeps colours beyond 0..1
    std::uint64_t pixels_done_ = 0;
    bool stopped_ = false;
    bool reported_ = false;
    std::string failure_;
};

// Runs the dialog, renders and reports. A view must be current.
void on_raytrace_to_disk(view& shown);

}  // namespace mesaform
