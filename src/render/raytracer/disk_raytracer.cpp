#include "render/raytracer/disk_raytracer.h"

#include <QStatusBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/system/strips.h"
#include "foundation/text/format_text.h"
#include "heightfield/surface/normal_method_scope.h"
#include "images/bitmaps/bitmap_provider.h"
#include "images/io/image_formats.h"
#include "images/io/whole_bitmap_io.h"
#include "platform/desktop/power_off.h"
#include "render/dialogs/raytrace_to_disk_dialog.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/view.h"

namespace mesaform {
namespace {

// Rows rendered at a time when the writer asks for one that is not there yet. Every band ends with cores waiting for
// its last rows, so a band gives each core a good many; its floats stay within a few tens of megabytes however wide
// the picture is. Rows that the UI thread renders alone, as with a shader attached, come in the bands of one core,
// since it looks for Escape only between them.
constexpr int least_band_rows = 32;
constexpr int band_rows_per_core = 16;
constexpr std::size_t most_band_pixels = std::size_t{1} << 22;

int band_rows_for(int width, int height, bool threads) {
    const int cores =
        threads ? quorin::count_strips(quorin::int_rect{0, 0, width - 1, height - 1}, quorin::strip_direction::rows)
                : 1;
    const auto fitting = static_cast<int>(std::min<std::size_t>(
        most_band_pixels / static_cast<std::size_t>(std::max(width, 1)), static_cast<std::size_t>(height)));
    return std::max(least_band_rows, std::min(band_rows_per_core * cores, fitting));
}

std::string text_of_current_exception() {
    try {
        throw;
    } catch (const quorin::exception& error) {
        return error.what();
    } catch (const quorin::text_error& error) {
        return error.what();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown";
    }
}

constexpr const char* finishing_in_black = "Writing the rest of the picture in black; Escape discards the file...";

int percent_of(std::uint64_t done, std::uint64_t count) {
    return count ? static_cast<int>(std::trunc(static_cast<double>(done) / static_cast<double>(count) * 100 + 0.5)) : 0;
}

}  // namespace

// Answers the writer from a band of rendered rows. What goes wrong is noted, and from then on the pixels are black.
class disk_raytracer::provider : public quorin::bitmap_provider {
public:
    provider(disk_raytracer& tracer, status_busy_scope& busy, int width, int height)
        : tracer_(tracer),
          busy_(busy),
          width_(width),
          height_(height),
          band_rows_(band_rows_for(width, height, tracer.threads_allowed())),
          served_(static_cast<std::size_t>(height)) {}

    quorin::int_size get_size() override { return {width_, height_}; }

    quorin::_RGBcolor get_rgb(int x, int y) override {
        quorin::_RGBcolor color;
        get_rgb_row(x, y, {&color, 1});
        return color;
    }

    void get_rgb_row(int x, int y, std::span<quorin::_RGBcolor> colors) override {
        if (y < 0 || y >= height_ || x < 0) {
            std::ranges::fill(colors, quorin::_RGBcolor{0, 0, 0});
            return;
        }
        bring_in(y);
        const quorin::FVector* row = band_.data() + static_cast<std::size_t>(y - band_top_) * width_;
        const std::size_t inside = x < width_ ? std::min(colors.size(), static_cast<std::size_t>(width_ - x)) : 0;
        for (std::size_t i = 0; i < inside; ++i) {
            const quorin::FVector& c = row[x + i];
            colors[i] = {c.x, c.y, c.z};
        }
        std::fill(colors.begin() + static_cast<std::ptrdiff_t>(inside), colors.end(), quorin::_RGBcolor{0, 0, 0});
        // Each pixel that was rendered counts once, however often a writer asks for it.
        if (!finished_[static_cast<std::size_t>(y - band_top_)]) return;
        int& served = served_[static_cast<std::size_t>(y)];
        const int reached = std::min(width_, x + static_cast<int>(colors.size()));
        if (x <= served && reached > served) {
            tracer_.pixels_done_ += static_cast<std::uint64_t>(reached - served);
            served = reached;
        }
    }

    // The pixels of finished rows that the writer has yet to be handed before it comes to the first row that a stop
    // leaves black, so that with those handed out it has got as far as the picture goes.
    std::uint64_t pixels_to_come() const {
        std::uint64_t count = 0;
        for (int i = 0; i < band_count_; ++i) {
            const int row = upward_ ? band_top_ + band_count_ - 1 - i : band_top_ + i;
            if (!finished_[static_cast<std::size_t>(row - band_top_)]) break;
            count += static_cast<std::uint64_t>(width_ - served_[static_cast<std::size_t>(row)]);
        }
        return count;
    }

private:
    void bring_in(int y) {
        if (!band_.empty() && y >= band_top_ && y < band_top_ + band_count_) return;
        // A writer that works upwards, as a bottom-up file is written, asks next for the row just above the band: the
        // new band then ends at that row, so that no row is rendered twice.
        upward_ = !band_.empty() && y == band_top_ - 1;
        if (upward_) {
            band_top_ = std::max(0, y - band_rows_ + 1);
            band_count_ = y - band_top_ + 1;
        } else {
            band_top_ = y;
            band_count_ = std::min(band_rows_, height_ - y);
        }
        // Rendered rows are written whole, so only the others need clearing.
        band_.resize(static_cast<std::size_t>(band_rows_) * width_);
        finished_.assign(static_cast<std::size_t>(band_count_), 0);
        if (tracer_.failure_.empty()) {
            std::string failure;
            bool by_escape = false;
            try {
                tracer_.render_rows(band_top_, band_count_, band_, finished_);
            } catch (const quorin::user_cancelled_process& stop) {
                by_escape = true;
                failure = stop.what();
            } catch (...) {
                failure = text_of_current_exception();
            }
            if (!failure.empty()) tracer_.stop_rendering(busy_, std::move(failure), by_escape, pixels_to_come());
        } else {
            tracer_.mark_unrendered_rows(band_top_, band_count_, finished_);
        }
        // Rows outside the subsection, and rows that a failure cut short, are black.
        for (int i = 0; i < band_count_; ++i) {
            const int row = band_top_ + i;
            if (finished_[static_cast<std::size_t>(i)] && row >= tracer_.first_row_ && row <= tracer_.last_row_)
                continue;
            const auto begin = band_.begin() + static_cast<std::ptrdiff_t>(i) * width_;
            std::fill(begin, begin + width_, quorin::FVector{});
        }
    }

    disk_raytracer& tracer_;
    status_busy_scope& busy_;
    int width_;
    int height_;
    int band_rows_;
    std::vector<int> served_;  // of each row, the columns from 0 that were handed out
    std::vector<quorin::FVector> band_;
    std::vector<char> finished_;  // rows of the band
    int band_top_ = 0;
    int band_count_ = 0;
    bool upward_ = false;  // the writer works up through the band
};

disk_raytracer::disk_raytracer(const raytrace_job& job, const disk_render_settings& settings)
    : raytracer(job), disk_(settings) {
    first_row_ = settings.partial ? std::clamp(settings.first_row - 1, 0, job.height - 1) : 0;
    last_row_ = settings.partial ? std::clamp(settings.last_row - 1, first_row_, job.height - 1) : job.height - 1;
    const quorin::image_format* format = quorin::image_formats::instance().find(settings.output.format());
    unmapped_ = format && format->is_hdr;
}

std::uint64_t disk_raytracer::pixel_count() const {
    return static_cast<std::uint64_t>(job_.width) * static_cast<std::uint64_t>(job_.height);
}

void disk_raytracer::mark_unrendered_rows(int first, int count, std::vector<char>& finished) const {
    for (int y = first; y < first + count; ++y) {
        if (y < first_row_ || y > last_row_) finished[static_cast<std::size_t>(y - first)] = 1;
    }
}

void disk_raytracer::render_rows(int first, int count, std::vector<quorin::FVector>& colors,
                                 std::vector<char>& finished) {
    const int last = first + count - 1;
    const int from = std::max(first, first_row_);
    const int to = std::min(last, last_row_);
    mark_unrendered_rows(first, count, finished);
    if (from > to) return;
    if (workers_.empty()) prepare_workers();
    for_rows(from, to, [&](int y, ray_worker& worker) {
        quorin::FVector* row = colors.data() + static_cast<std::size_t>(y - first) * job_.width;
        for (int x = 0; x < job_.width; ++x) {
            const quorin::FVector color = pixel_color(x, y, worker);
            row[x] = unmapped_ ? color : mapping_.map(color);
        }
        finished[static_cast<std::size_t>(y - first)] = 1;
    });
}

// Asked while the writer is still at work, since the file that it finishes replaces the old one of that name: only an
// end to the writing keeps that.
void disk_raytracer::stop_rendering(status_busy_scope& busy, std::string why, bool by_escape,
                                    std::uint64_t pixels_to_come) {
    busy.give_title_back();
    busy.set_message({});
    stopped_ = by_escape;
    failure_ = std::move(why);
    const int percent = percent_of(pixels_done_ + pixels_to_come, pixel_count());
    quorin::report_exception(quorin::raytracer_error(
        quorin::format_text("with %d%% of the image done, the following occurred: %s.", percent, failure_.c_str())));
    reported_ = true;
    const auto keep = quorin::ask_question(
        quorin::format_text(
            "Raytracing to disk stopped. %d%% of the image was written.\n\nDo you want to keep whatever was rendered?",
            percent),
        quorin::question_kind::yes_no);
    if (keep != quorin::answer::yes) throw quorin::user_cancelled_process();
}

void disk_raytracer::raytrace() {
    pixels_done_ = 0;
    status_busy_scope busy("Raytracing scene to disk...",
                           {.cancellable = true, .repaint = true, .title_progress = true});
    // The first Escape is noted, and a picture that the user keeps comes out black from there. At a large size that
    // takes a while, so the meter goes on, and a second Escape ends the writing there; an unfinished file is no
    // picture, so the writer removes it.
    bool blacking_out = false;
    provider* pixels = nullptr;
    quorin::progress_reporter progress([this, &busy, &blacking_out, &pixels](float fraction) {
        if (!failure_.empty() && !blacking_out) {
            blacking_out = true;
            busy.set_message(finishing_in_black);
        }
        if (blacking_out) return busy.report(fraction);
        try {
            busy.report(fraction);
        } catch (const quorin::user_cancelled_process& stop) {
            stop_rendering(busy, stop.what(), true, pixels ? pixels->pixels_to_come() : 0);
        }
    });
    try {
        prepare_workers();
        session_ = std::make_unique<shader_session>(settings_.shaders, true);
        shaders_ = session_.get();
        doc& document = job_.shown->document();
        rendermask_usage masks[4] = {{settings_.masks[0], document.selection},
                                     {settings_.masks[1], document.selection},
                                     {settings_.masks[2], document.selection},
                                     {settings_.masks[3], document.selection}};
        for (int i = 0; i < 4; ++i) {
            masks[i].begin();
            masks_[i] = &masks[i];
        }
        const quorin::normal_method_scope normals(document.hf, settings_.normal_method, settings_.smooth_normals);
        keep_normals(document.hf);
        scene_->prepare_march();
        provider rows(*this, busy, job_.width, job_.height);
        pixels = &rows;
        try {
            quorin::write_bitmap(disk_.output, rows, &progress);
        } catch (const quorin::user_cancelled_process& stop) {
            // The user's No, or a second Escape, after a stop that was told.
            if (failure_.empty()) failure_ = stop.what();
        } catch (...) {
            // A picture that the user chose to keep is not there after all: that is news.
            if (failure_.empty() || reported_) {
                failure_ = text_of_current_exception();
                reported_ = false;
            }
        }
        pixels = nullptr;
        for (auto*& mask : masks_) mask = nullptr;
    } catch (...) {
        for (auto*& mask : masks_) mask = nullptr;
        if (failure_.empty()) failure_ = text_of_current_exception();
    }
    shaders_ = nullptr;
    session_.reset();
    shader_worker_ = nullptr;
    set_status_text({});
}

// ---- The command ----

namespace {

QWidget* program_window() {
    return message_bar() ? message_bar()->window() : nullptr;
}

bool any_document_unsaved() {
    return std::ranges::any_of(open_documents(), [](const doc* each) { return each->is_modified(); });
}

}  // namespace

void on_raytrace_to_disk(view& shown) {
    doc& document = shown.document();
    if (shown.scene().is_rendering()) return;
    disk_render_settings chosen = document.disk_render;
    chosen.shut_down = false;  // asked anew every time
    run_raytrace_to_disk_dialog(chosen, shown);
    document.disk_render = chosen;
    document.disk_render.shut_down = false;

    QWidget* window = program_window();
    const QString title = window ? own_window_title(*window) : QString();
    if (chosen.minimize && window) window->showMinimized();

    const quorin::wait_cursor waiting;
    raytrace_job job;
    job.shown = &shown;
    job.settings = &document.raytracer;
    job.width = chosen.width;
    job.height = chosen.height;
    job.show_progress = true;
    const quorin::_RGBcolor light = shown.light_color * shown.light_tint;
    job.light_color = {light.r, light.g, light.b};

    std::optional<disk_raytracer> tracer;
    std::string failure;
    try {
        tracer.emplace(job, chosen);
        tracer->raytrace();
        failure = tracer->failure();
    } catch (...) {
        failure = text_of_current_exception();
    }
    if (window) window->setWindowTitle(title);

    const std::uint64_t done = tracer ? tracer->pixels_done() : 0;
    const std::uint64_t count = static_cast<std::uint64_t>(chosen.width) * static_cast<std::uint64_t>(chosen.height);
    const std::string path = chosen.output.path().str();
    if (!failure.empty()) {
        // A stop was told, and its question answered, while the writer was at work; the rest was not.
        if (tracer && tracer->reported()) return;
        quorin::report_exception(quorin::raytracer_error(quorin::format_text(
            "with %d%% of the image done, the following occurred: %s.", percent_of(done, count), failure.c_str())));
        return;
    }
    if (!chosen.shut_down) {
        quorin::message_box(quorin::format_text("Raytracing to disk file \"%s\" completed.", path.c_str()));
        return;
    }
    if (any_document_unsaved()) {
        quorin::message_box(
            quorin::format_text("Raytracing to disk file \"%s\" completed.\n\nThe computer was not "
                                "shut down, since documents have unsaved changes.",
                                path.c_str()));
        return;
    }
    if (!confirm_shut_down()) return;
    if (!quorin::request_power_off()) {
        quorin::message_box("The computer could not be shut down.", quorin::message_kind::warning);
    }
}

}  // namespace mesaform
