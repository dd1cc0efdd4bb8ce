/*
 * Collects the size, the range of rows and the options for a render to a file, shows a small
 * raytraced preview of it, and separately runs a countdown before a shutdown. The preview is made
 * on request: update_preview reads the fields, preview_size fits the proportions into a frame,
 * raytrace_preview fills the picture, and the widget's paintEvent draws it with the rows outside
 * the subsection in black. A picture is traced again only when it is stale or its preview size has
 * changed, so a new range of rows costs just a repaint.
 */
#include "render/dialogs/raytrace_to_disk_dialog.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "document/doc.h"
#include "foundation/drawing/dib.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "images/dialogs/image_choosers.h"
#include "render/raytracer/raytracer.h"
#include "ui/cursors.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/exception_relay.h"
#include "ui/forms/path_fields.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::data_format_id;

constexpr int smallest_side = 32;
constexpr int largest_side = 32768;
constexpr QSize preview_frame{292, 176};

// A preview of the size's proportions inside the frame, at least one pixel on a side.
QSize preview_size(int width, int height) {
    // The full height is tried first, and the width limits the result if that comes out too wide.
    // 1600 by 800 gives 352 by 176, which is over 292, so it becomes 292 by 146; 800 by 600 fits
    // at once as 234 by 176. The height must not be 0, which update_preview has checked.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    int h = preview_frame.height();
    int w = static_cast<int>(static_cast<float>(h) * aspect);
    if (w > preview_frame.width()) {
        w = preview_frame.width();
        h = static_cast<int>(static_cast<float>(w) / aspect);
    }
    // Extreme proportions round down to 0: 32 by 32768 gives a width of 0.17, which is raised to 1
    // so that the picture can be created.
    return {std::max(w, 1), std::max(h, 1)};
}

// The raytraced picture, with the rows outside a subsection blacked out.
class preview_view : public QWidget {
public:
    // The 4 extra pixels hold the border that paintEvent draws around a picture placed at (2, 2).
    preview_view() { setFixedSize(preview_frame + QSize(4, 4)); }

    quorin::dib picture;
    // True until a trace succeeds; while it is set, only the border is painted.
    bool stale = true;
    int first_line = -1;  // of the subsection, in the preview's rows; -1 for none
    // Has a meaning only while first_line is not negative.
    int last_line = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QSize inside = picture.is_created() ? QSize(picture.width(), picture.height()) : preview_frame;
        // The right edge of a QRect is its left plus its width minus 1. For a picture 292 pixels
        // wide the lines fall at x = 0 and 294, and the picture covers 2 to 293.
        const QRect frame(0, 0, inside.width() + 3, inside.height() + 3);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
        if (stale || !picture.is_created()) return;
        QImage image(picture.width(), picture.height(), QImage::Format_RGB888);
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t* row = picture.picture_row(y);
            std::uint8_t* out = image.scanLine(y);
            for (int x = 0; x < picture.width(); ++x) {
                // The picture stores blue first and Format_RGB888 wants red first, so the outer
                // bytes change places. The factor of 3 relies on the 24 bits that raytrace_preview
                // asks for.
                out[3 * x] = row[3 * x + 2];
                out[3 * x + 1] = row[3 * x + 1];
                out[3 * x + 2] = row[3 * x];
            }
        }
        painter.drawImage(2, 2, image);
        if (first_line >= 0) {
            painter.fillRect(2, 2, picture.width(), first_line, Qt::black);
            painter.fillRect(2, 2 + last_line, picture.width(), picture.height() - last_line, Qt::black);
        }
    }
};

class raytrace_to_disk_dialog : public quorin::CRuggedDialog {
public:
    raytrace_to_disk_dialog(disk_render_settings& settings, view& shown)
        : CRuggedDialog("Raytrace Scene to Disk", "viewing/window/scene/render/raytrace/disk.htm"),
          settings_(settings),
          view_(shown) {
        set_log_name("");
        form().add_note(
            "This command lets you render raytraced scenes to disk.\nIn addition to saving the image, it also lets "
            "you render\nimages with more resolution than the scene pane.");
        quorin::add_path_label(form(), "Bitmap:", [&settings] { return settings.output.path().str(); }).named("Bitmap");
        form().add_row(" ").add_button("&Change...", [this] { choose_output(); });
        const quorin::number_options side{.min = smallest_side, .max = largest_side};
        width_ = &form().add_count("Size:", settings.width, side);
        height_ = &width_->beside().add_count("by", settings.height,
                                              {.min = smallest_side, .max = largest_side, .suffix = "pixels"});
        auto& partial = form().add_check("Render subsection only", settings.partial);
        first_ = &form().add_count("Starting scanline:", settings.first_row).enabled_when(partial.checked());
        last_ = &form().add_count("Ending scanline:", settings.last_row).enabled_when(partial.checked());
        partial_ = &partial;
        form().add_check("Render from bottom to top", settings.bottom_up);
        form().add_check("Run minimized", settings.minimize);
        form().add_check("Shut down computer when done", settings.shut_down);
        form().add_widget("", preview_ = new preview_view).named("Preview");
        // Exceptions must not pass through Qt's event handling, so the handler is wrapped by
        // relayed.
        add_button("&Preview", quorin::relayed([this] { update_preview(); }));

        // Rows count from 1 and both ends belong to the subsection, so equal values mean a single
        // row. The limits depend on the height entered in the same dialog, which is why they are
        // checked here and not given to the fields. For a height of 600 and a first row of 100,
        // the last row may be 100 to 600. Without a subsection, the rows are not checked at all.
        form().on_save([this] {
            if (!settings_.output.is_usable()) throw quorin::form_refusal{"Invalid output image reference."};
            if (!settings_.partial) return;
            if (settings_.first_row < 1 || settings_.first_row > settings_.height) {
                first_->fail(quorin::format_text("Please enter an integer between 1 and %d.", settings_.height));
            }
            if (settings_.last_row < settings_.first_row || settings_.last_row > settings_.height) {
                last_->fail(quorin::format_text("Please enter an integer between %d and %d.", settings_.first_row,
                                                settings_.height));
            }
        });
    }

protected:
    // The log takes its values from settings_, so it is written only after a successful save.
    void OnOK() override {
        if (!save_values()) return;
        const disk_render_settings& s = settings_;
        quorin::CCmdLogFile& log = quorin::command_log();
        log.write_message("raytrace_to_disk_dialog closing\n");
        log.write_message("\tm_h = %d\n", s.height);
        log.write_message("\tm_w = %d\n", s.width);
        log.write_message("\tm_bPartial = %d\n", s.partial ? 1 : 0);
        log.write_message("\tm_startY = %d\n", s.first_row);
        log.write_message("\tm_endY = %d\n", s.last_row);
        log.write_message("\tm_bBottomUp = %d\n", s.bottom_up ? 1 : 0);
        log.write_message("\tm_bMinimize = %d\n", s.minimize ? 1 : 0);
        log.write_message("\tm_bShutdown = %d\n", s.shut_down ? 1 : 0);
        EndDialog(quorin::dialog_ok);
    }

private:
    void choose_output() {
        quorin::choose_image_output(
            "Raytrace to Bitmap", settings_.output,
            {.formats = {data_format_id::bmp, data_format_id::png, data_format_id::jpeg, data_format_id::tiff,
                         data_format_id::openexr, data_format_id::radiance},
             .depths = {15, 16, 24, 32, 48}});
        // The label reads the path through a lambda, so a refresh is enough to show the new
        // choice.
        form().refresh_items();
    }

    // Works from the fields and not from settings_, because the preview is wanted for values that
    // have not been saved yet. A size out of range leaves the preview as it is, without a message.
    void update_preview() {
        const int w = width_->count();
        const int h = height_->count();
        if (w < smallest_side || w > largest_side || h < smallest_side || h > largest_side) return;
        const QSize size = preview_size(w, h);
        // Compares preview sizes and not the sizes entered: 800 by 600 and 1600 by 1200 both give
        // 234 by 176, so going from one to the other does not trace again.
        if (size != traced_size_) preview_->stale = true;
        if (preview_->stale) {
            traced_size_ = size;
            raytrace_preview(size);
        }
        // Cleared first, so that a range that is switched off, reversed or past the height shows
        // the whole picture.
        preview_->first_line = -1;
        if (partial_->value()) {
            const int first = first_->count();
            const int last = last_->count();
            if (first <= last && last <= h) {
                // Scales a row of the full render to the preview: row 300 of 1200 in a preview 176
                // high gives 300 / 1200 * 176 = 44.
                preview_->first_line = static_cast<int>(static_cast<float>(first) / h * size.height());
                preview_->last_line = static_cast<int>(static_cast<float>(last) / h * size.height());
            }
        }
        preview_->update();
    }

    // Traces the view with the raytracer settings of its document; only the size comes from this
    // dialog. The job points at the local hitmap and at the widget's picture, so it must not be
    // used after this function returns.
    void raytrace_preview(QSize size) {
        const quorin::wait_cursor waiting;
        preview_->picture.create(size.width(), size.height(), 24, quorin::row_order::top_down);
        raytracer_hitmap hitmap;
        raytrace_job job;
        job.shown = &view_;
        job.settings = &view_.document().raytracer;
        job.width = size.width();
        job.height = size.height();
        job.picture = &preview_->picture;
        job.hitmap = &hitmap;
        job.calibrate = true;
        hitmap.water = view_.scene().water_do();
        // Stays stale when it fails, and nothing is painted then.
        if (quorin::run_guarded([&] { raytracer(job).raytrace(); })) preview_->stale = false;
    }

    disk_render_settings& settings_;
    view& view_;
    quorin::number_field* width_ = nullptr;
    quorin::number_field* height_ = nullptr;
    quorin::number_field* first_ = nullptr;
    quorin::number_field* last_ = nullptr;
    quorin::check_field* partial_ = nullptr;
    preview_view* preview_ = nullptr;
    // A default QSize is invalid and differs from each size that preview_size returns.
    QSize traced_size_;
};

// Closes itself with dialog_ok when the count runs out, so doing nothing amounts to agreeing. The
// note's text comes from a lambda, and each refresh shows the current count.
class shut_down_notice : public quorin::CRuggedDialog {
public:
    shut_down_notice() : CRuggedDialog("Shut Down", "viewing/window/scene/render/raytrace/disk.htm") {
        form().add_note(
            [this] { return quorin::format_text("The computer will be shut down in %d seconds.", seconds_left_); });
        ok_button()->setText("Shut Down Now");
        timer_.setInterval(1000);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            // The first tick shows 59, and the sixtieth brings the count to 0 and closes the
            // dialog without another refresh.
            if (--seconds_left_ <= 0) return EndDialog(quorin::dialog_ok);
            form().refresh_items();
        });
        timer_.start();
    }

private:
    int seconds_left_ = 60;
    QTimer timer_;
};

}  // namespace

void run_raytrace_to_disk_dialog(disk_render_settings& settings, view& shown) {
    raytrace_to_disk_dialog dialog(settings, shown);
    dialog.run();
}

bool confirm_shut_down() {
    return shut_down_notice().confirmed();
}

}  // namespace mesaform
