// Where the import of a large dataset lets the user drag the rectangle to import on an overview of the whole, and
// choose to downsample it; and the dialog that types that rectangle exactly.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "formats/dialogs/subarea_geometry.h"
#include "ui/controls/dib_browse_window.h"
#include "ui/dialogs/rugged_dialog.h"

class QLabel;

namespace quorin {
class hf_dataset;
class hf_overview;
class heightfield_coordsys;
}  // namespace quorin

namespace mesaform {

// The overview with the rectangle on it, which the user drags by its nine handles or draws anew.
class overview_browseWnd : public quorin::dib_browseWnd {
public:
    explicit overview_browseWnd(quorin::int_size dataset, QWidget* parent = nullptr);

    std::function<void()> on_change;   // whenever the rectangle moves
    std::function<void()> on_context;  // a right click on the picture

    quorin::int_rect dataset_rect() const;
    quorin::int_rect image_rect() const;
    // As typed: kept exactly until the user drags again.
    void set_exact_rect(const quorin::int_rect& dataset_pixels);

protected:
    unsigned domain_width() const override { return static_cast<unsigned>(dataset_.width); }
    unsigned domain_height() const override { return static_cast<unsigned>(dataset_.height); }
    void draw_overlay(quorin::dib& picture) override;
    void on_press(quorin::int_point point) override;
    void on_hover(quorin::int_point point) override;
    void on_drag(quorin::int_point point) override;
    void on_context_click(quorin::int_point point) override;

private:
    void changed();

    quorin::int_size dataset_;
    quorin::int_rect rect_{0, 0, 99, 99};  // in the fitted picture's pixels
    bool exact_ = false;
    quorin::int_rect exact_rect_;
    subarea_handle grabbed_ = subarea_handle::outside;
    quorin::int_point pressed_at_;
    quorin::int_rect start_rect_;
};

// How the corners and size of the rectangle are shown.
enum class subarea_units { pixels, ground, degrees };

class import_hf_subarea_dialog : public quorin::CRuggedDialog {
public:
    // The overview has been built from the dataset, which is open with its header read.
    import_hf_subarea_dialog(quorin::hf_overview& overview, const quorin::hf_dataset& dataset, float& percentage,
                             bool& downsample);

    // After OK: in the dataset's pixels.
    const quorin::int_rect& chosen_rect() const { return chosen_; }

    // The texts of the statistics, for a rectangle in dataset pixels.
    static std::array<std::string, 3> describe(const quorin::int_rect& rect, subarea_units units,
                                               const quorin::heightfield_coordsys& system);

private:
    void update_texts();
    void paint_overview();
    void choose_colormap();
    void choose_units();
    void fine_tune();

    quorin::hf_overview& overview_;
    const quorin::hf_dataset& dataset_;
    overview_browseWnd* browser_;
    std::array<QLabel*, 3> values_{};
    quorin::check_field* ticked_ = nullptr;
    quorin::choice_field* percent_field_ = nullptr;
    subarea_units units_ = subarea_units::pixels;
    quorin::int_rect chosen_;
    bool downsample_;
    int percent_;
    std::string size_text_;
    std::string disk_text_;
    std::string memory_text_;
    bool too_large_ = false;
};

// "Edit Section Extent": the rectangle as ground measures, by its corners or by a corner and its size.
class finetune_import_subarea_dialog : public quorin::CRuggedDialog {
public:
    finetune_import_subarea_dialog(const quorin::heightfield_coordsys& system, quorin::int_size dataset,
                                   quorin::int_rect& rect);
};

// The colour that a dialog's face has, which an overview shows around the dataset.
quorin::packed_color dialog_face_color();

}  // namespace mesaform
