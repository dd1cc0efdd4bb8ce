/*
 * Writes the scene pane's picture or the overhead map to an image file that the user chooses. The
 * map's pixels are shaded on demand by a provider that blends in the selection when masking by
 * colour and gives it as alpha when masking by alpha. During a write that is worth sharing out,
 * one worker writes while others shade bands of rows into a ring; otherwise, or once the writer
 * leaves the expected order, rows come from a single buffered band. The ring exists just for the
 * duration of one such write, and its atomics settle who makes a band and when a slot may be
 * reused.
 */
#include "formats/output/pane_pictures.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/system/strips.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/dialogs/image_choosers.h"
#include "images/io/whole_bitmap_io.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_bitmap_provider.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"

using namespace quorin;

namespace mesaform {
namespace {

using enum data_format_id;

const std::vector<int> offered_depths = {8, 15, 16, 24, 32};
const std::vector<data_format_id> plain_formats = {bmp, gif, jpeg, png, tiff, tga, ppm, openexr, radiance};
const std::vector<data_format_id> alpha_formats = {png, tga, tiff};

image_choice offered(const std::vector<data_format_id>& formats) {
    return {.formats = formats, .default_format = preferences().bitmaps.format, .depths = offered_depths};
}

// The user chooses the file first, so that the status shows work only while there is some.
void choose_and_write(std::string_view title, const char* busy_text, image_output_ref& file, bitmap_provider& picture,
                      const std::vector<data_format_id>& formats) {
    if (!choose_image_output(title, file, offered(formats))) return;
    const status_busy_scope busy(busy_text);
    write_bitmap(file, picture, busy.reporter());
}

}  // namespace

masked_map_settings& masked_map_choice() {
    static masked_map_settings kept;
    return kept;
}

namespace {

constexpr int cost_of_a_heixel = 20;

// `waiting` has to stay the zero value, since the states are value-initialised. A band leaves it
// once and does not return to it.
enum class band_state : std::uint8_t { waiting, made, given_up };

}  // namespace

// A ring of bands of rows, which the other cores colour in order while the writer takes them in order. A band goes
// into its slot once the writer has done with the band that was there before; the writer colours a band itself when
// no core has taken it yet, so that it never waits for one that nobody makes. A writer that asks for rows out of order,
// or in another form, has them coloured as without the ring.
class map_bitmap_provider::bands_ahead {
public:
    static constexpr int rows_per_band = 16;
    static constexpr std::size_t most_bytes = std::size_t{64} << 20;

    // The ring takes as many whole bands as fit in most_bytes, but at least one and no more than
    // the picture has. At 3 bytes a pixel and a width of 4096, a band takes 196608 bytes and 341
    // would fit; a picture 1000 rows high has 63 bands, so it gets 63 slots.
    bands_ahead(const map_bitmap_provider& picture, bool as_bytes)
        : picture_(picture),
          width_(static_cast<std::size_t>(picture.size_.width)),
          pixel_size_(as_bytes ? sizeof(packed_color) : sizeof(_RGBcolor)),
          band_count_((picture.size_.height + rows_per_band - 1) / rows_per_band),
          slots_(std::clamp<std::size_t>(most_bytes / band_bytes(), 1, static_cast<std::size_t>(band_count_))),
          ring_(slots_ * band_bytes(), "map rows ahead", uninitialised),
          states_(static_cast<std::size_t>(band_count_)) {}

    // On the other cores, until every band is taken or the writer has stopped.
    void make_bands() {
        for (int band = next_++; band < band_count_; band = next_++) {
            // Band b shares its slot with band b - slots_, so it must wait until the writer has
            // passed that one. With 4 slots, band 6 uses slot 2 and waits until written_ is 3,
            // when band 2 is done with.
            for (int done = written_; band - done >= static_cast<int>(slots_) && !stopped_; done = written_)
                written_.wait(done);
            // A band that has been taken must be finished even when it isn't made, or a writer
            // waiting for its state would wait forever.
            if (stopped_) return finish(band, band_state::given_up);
            try {
                make(band);
            } catch (...) {
                // The failure is stored before stopped_ and the band's state are set, so whoever
                // sees those finds it. Just the first one is kept. Cores waiting for room are not
                // woken here: the writer meets the band given up, rethrows, and the stop() that
                // follows wakes them.
                const std::scoped_lock lock(failure_lock_);
                if (!failure_) failure_ = std::current_exception();
                stopped_ = true;
                return finish(band, band_state::given_up);
            }
            finish(band, band_state::made);
        }
    }

    // Null when row y is not in the ring in that form, which then has nothing more to give.
    const std::byte* row(int y, bool as_bytes) {
        const int band = y / rows_per_band;
        const bool next_in_order = band == written_ || band == written_ + 1;
        if (!in_order_ || !next_in_order || as_bytes != (pixel_size_ == sizeof(packed_color))) return give_up_order();
        // Moving on releases the slot of the previous band, and this has to happen before waiting
        // for the new one. With a single slot, the core that took this band is itself waiting for
        // that release, and both would hang in the other order.
        if (band > written_) {
            written_ = band;
            written_.notify_all();
        }
        // Succeeds when no one has taken this band yet; the writer then makes it. On failure
        // `untaken` receives the current value of next_: above `band` means the band is taken or
        // made, below it means that the writer began past the first band, as when row 16 is asked
        // for first.
        if (int untaken = band; next_.compare_exchange_strong(untaken, band + 1)) {
            make(band);
            finish(band, band_state::made);
        } else if (untaken < band) {
            return give_up_order();
        }
        std::atomic<band_state>& state = states_[static_cast<std::size_t>(band)];
        state.wait(band_state::waiting);
        // A band seen here as given up implies a stored failure: stop() also makes cores give up
        // bands, but the writer calls it when it no longer reads from the ring.
        if (state != band_state::made) {
            const std::scoped_lock lock(failure_lock_);
            std::rethrow_exception(failure_);
        }
        // The pointer holds until a row of a later band is asked for, which frees the slot. Row 37
        // is row 5 of band 2.
        return slot(band) + static_cast<std::size_t>(y % rows_per_band) * width_ * pixel_size_;
    }

    // Wakes the cores that wait for room, when the write has ended or failed.
    void stop() {
        // Set before written_ changes, so that a core woken by the change already sees that it
        // should give up instead of colouring one more band.
        stopped_ = true;
        written_ = band_count_;
        written_.notify_all();
    }

private:
    std::size_t band_bytes() const { return width_ * pixel_size_ * rows_per_band; }
    std::byte* slot(int band) { return ring_.data() + static_cast<std::size_t>(band) % slots_ * band_bytes(); }

    void make(int band) {
        const int first = band * rows_per_band;
        // The last band may be short: with 100 rows, band 6 covers rows 96 to 99.
        const int last = std::min(first + rows_per_band, picture_.size_.height) - 1;
        // Left empty for the float form, where rows are shaded straight into the ring. The byte
        // form shades into this buffer first and then clamps.
        std::vector<_RGBcolor> colors(pixel_size_ == sizeof(_RGBcolor) ? 0 : width_);
        for (int y = first; y <= last; ++y) {
            std::byte* row = slot(band) + static_cast<std::size_t>(y - first) * width_ * pixel_size_;
            if (colors.empty()) {
                picture_.shade_row(y, {reinterpret_cast<_RGBcolor*>(row), width_});
                continue;
            }
            picture_.shade_row(y, colors);
            // Relies on both pixel types being three adjacent components without padding, in the
            // same order.
            clamp_to_bytes({&colors.front().r, 3 * width_}, {reinterpret_cast<std::uint8_t*>(row), 3 * width_});
        }
    }

    void finish(int band, band_state state) {
        states_[static_cast<std::size_t>(band)] = state;
        states_[static_cast<std::size_t>(band)].notify_all();
    }

    // Final for this ring: in_order_ stays false, so later calls return null at once and the
    // provider shades the rows itself.
    const std::byte* give_up_order() {
        in_order_ = false;
        stop();
        return nullptr;
    }

    // The order of these members matters, since they are initialised in it: band_bytes() needs
    // width_ and pixel_size_, slots_ needs band_count_ too, and ring_ needs slots_.
    const map_bitmap_provider& picture_;
    std::size_t width_;
    std::size_t pixel_size_;
    int band_count_;
    std::size_t slots_;
    tracked_array<std::byte> ring_;
    std::vector<std::atomic<band_state>> states_;
    std::atomic<int> next_{0};     // the first band that nobody has taken
    std::atomic<int> written_{0};  // the writer is done with the bands before it
    std::atomic<bool> stopped_{false};
    // Not atomic, because the writer's thread alone uses it.
    bool in_order_ = true;
    std::mutex failure_lock_;
    std::exception_ptr failure_;
};

map_bitmap_provider::map_bitmap_provider(const hf_shading_context& shading, const mask_map16& selection, int_size size)
    : shading_(shading), selection_(selection), size_(size) {}

// Defined here, where bands_ahead is complete, as the unique_ptr that deletes it requires.
map_bitmap_provider::~map_bitmap_provider() = default;

void map_bitmap_provider::mask_by_color(const _RGBcolor& color, bool through_hsv) {
    masked_ = true;
    mask_color_ = color;
    through_hsv_ = through_hsv;
}

// From 0, unselected, to 1, fully selected. Outside the selection's extents, or without a valid
// selection, it is 0, so masking by colour then gives the plain mask colour.
double map_bitmap_provider::selection_at(int x, int y) const {
    return selection_.is_valid() && selection_.extents().contains(x, y)
               ? static_cast<double>(selection_.get_value(x, y)) / mask_map16::full_value
               : 0;
}

_RGBcolor map_bitmap_provider::get_rgb(int x, int y) {
    _RGBcolor color = shading_.shade_heixel(x, y);
    blend(x, y, {&color, 1});
    return color;
}

void map_bitmap_provider::blend(int x, int y, std::span<_RGBcolor> colors) const {
    if (!masked_) return;
    for (_RGBcolor& color : colors) {
        // A heixel selected to 0.25 gets t = 0.75 and so goes three quarters of the way to the
        // mask colour. The colours are neighbours in row y, starting at x.
        const auto t = static_cast<float>(1 - selection_at(x++, y));
        if (through_hsv_) {
            color.lerp_hsv(mask_color_, t);
        } else {
            color.lerp(mask_color_, t);
        }
    }
}

// Changes nothing but the caller's span, which lets several cores shade different rows at once.
void map_bitmap_provider::shade_row(int row, std::span<_RGBcolor> colors) const {
    shading_.shade_patch(colors, {0, row, size_.width - 1, row}, 1, 1);
    blend(0, row, colors);
}

void map_bitmap_provider::shade_band(int first_row) {
    const int last_row = std::min(first_row + band_rows, size_.height) - 1;
    const auto width = static_cast<std::size_t>(size_.width);
    // Sized before the rows are shared out, because the workers write through pointers into it.
    // With 100 rows, the band from row 64 holds 36.
    band_.resize(width * static_cast<std::size_t>(last_row - first_row + 1));
    for_each_row(
        {0, first_row, size_.width - 1, last_row}, nullptr,
        [&](int row) {
            shade_row(row, {band_.data() + (row - first_row) * width, width});
        },
        cost_of_a_heixel);
    band_top_ = first_row;
}

void map_bitmap_provider::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) {
    const auto width = static_cast<std::size_t>(size_.width);
    const std::size_t count = std::min(colors.size(), width - static_cast<std::size_t>(x));
    // The ring is asked first. When it was made for bytes, this request for floats ends its use
    // and the buffered band takes over.
    if (const std::byte* ahead = ahead_ ? ahead_->row(y, false) : nullptr) {
        std::copy_n(reinterpret_cast<const _RGBcolor*>(ahead) + x, count, colors.begin());
        return;
    }
    // Bands begin at multiples of their height, so that a writer that goes up the picture colours each row once too.
    if (band_top_ < 0 || y < band_top_ || y >= band_top_ + band_rows) shade_band(y / band_rows * band_rows);
    std::copy_n(band_.data() + static_cast<std::size_t>(y - band_top_) * width + x, count, colors.begin());
}

void map_bitmap_provider::get_color_row(int x, int y, std::span<packed_color> colors) {
    const std::byte* ahead = ahead_ ? ahead_->row(y, true) : nullptr;
    if (!ahead) return bitmap_provider::get_color_row(x, y, colors);
    const std::size_t count = std::min(colors.size(), static_cast<std::size_t>(size_.width - x));
    std::copy_n(reinterpret_cast<const packed_color*>(ahead) + x, count, colors.begin());
}

float map_bitmap_provider::get_alpha(int x, int y) {
    return alpha_ ? static_cast<float>(selection_at(x, y)) : 1;
}

void map_bitmap_provider::write_while_making_rows(pixel_layout layout, const std::function<void()>& write) {
    const int colorers = count_worthwhile_strips(int_rect::of_size(size_), strip_direction::rows, cost_of_a_heixel);
    // Too little work, or a pixel layout that the ring doesn't hold, is written without helpers.
    if (colorers < 2 || (layout != pixel_layout::rgb8 && layout != pixel_layout::rgb_f)) return write();

    try {
        ahead_ = std::make_unique<bands_ahead>(*this, layout == pixel_layout::rgb8);
    } catch (const memory_full_exception&) {
        return write();  // the rows are then coloured as the writer asks for them, in far less memory
    }
    const int strips = std::min(colorers + 1, max_strips);
    try {
        // One column for each strip, so that every worker gets a single index. Index 0 runs the
        // writer and the rest colour bands, hence the one added to the number of colourers.
        run_strip_workers({0, 0, strips - 1, 0}, strips, strip_direction::columns, [&](const work_strip& strip) {
            if (strip.index != 0) return ahead_->make_bands();
            try {
                write();
            } catch (...) {
                // Without this, cores waiting for room in the ring would never wake and the
                // workers could not finish.
                ahead_->stop();
                throw;
            }
            ahead_->stop();
        });
    } catch (...) {
        // Dropped after the workers have ended, since they use it, and on failure too, so that
        // later rows don't look for a ring whose write is over.
        ahead_.reset();
        throw;
    }
    ahead_.reset();
}

void on_output_scene_to_bitmap(scene_pane& scene) {
    if (!scene.scene_dib().is_created()) return;
    scene_bitmap_provider picture(scene);
    choose_and_write("Output Scene to Bitmap", "Outputting scene to bitmap file...", scene.scene_bitmap_output, picture,
                     plain_formats);
}

void on_map_export_to_bitmap(map_pane& map) {
    doc& document = map.document();
    const hf_selection& selection = document.selection;
    bool alpha = false;
    bool color = false;
    if (selection.has_selection() && !selection.is_floating()) {
        // A copy is edited, so cancelling leaves the kept choice as it was.
        masked_map_settings chosen = masked_map_choice();
        if (!run_map_pane_export_dialog(chosen)) return;
        masked_map_choice() = chosen;
        alpha = chosen.include_mask && chosen.method == map_masking::as_alpha;
        color = chosen.include_mask && chosen.method != map_masking::as_alpha;
    }

    hf_shading_context shading(map.owner());
    map.get_draw_settings(shading);
    shading.begin();
    map_bitmap_provider picture(shading, selection, document.hf.size());
    // Masking by alpha narrows the choice to alpha_formats. Without a settled selection both flags
    // are false, and the map is written unmasked without the dialog about masking.
    if (alpha) {
        picture.mask_by_alpha();
        choose_and_write("Output Masked Map Pane to Bitmap", "Exporting masked map to bitmap file...", map.image_output,
                         picture, alpha_formats);
    } else {
        if (color) picture.mask_by_color(masked_map_choice().mask_color, preferences().colors.blend_using_hsv);
        choose_and_write("Output Map Pane to Bitmap", "Exporting map to bitmap file...", map.image_output, picture,
                         plain_formats);
    }
    set_status_text("_");
    shading.end();
}

// Both map commands run the same handler, so a change to it affects the two of them.
void add_pane_picture_commands(command_table& table) {
    table.add({
        {"scene.output_bitmap", "&Scene to Bitmap...", "", "Output the active window's scene pane to a bitmap file",
         on_output_scene_to_bitmap},
        {"map.output_image", "&Map to Bitmap...", "", "Export the overhead map view to a bitmap file",
         on_map_export_to_bitmap},
        {"map.export_bitmap", "&Export to Bitmap...", "", "Export the overhead map view to a bitmap file",
         on_map_export_to_bitmap},
    });
}

}  // namespace mesaform
