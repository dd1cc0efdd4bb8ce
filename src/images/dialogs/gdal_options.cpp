// The option dialogs of the image formats that GDAL writes.

#include <QSlider>

#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "images/dialogs/image_output_dialog.h"
#include "images/gdal/gdal_write_params.h"

namespace quorin {
namespace {

constexpr depth_choice indexed{8, "256 colors"};
constexpr depth_choice true_color{24, "millions of colors"};

// Hands back the field itself, so that a caller can go on to tie it to a condition, as the TIFF
// dialog does.
number_field& add_quality(dialog_form& form, std::string_view label, std::int32_t& percent) {
    return form.add_count(label, percent, {.min = 0, .max = best_jpeg_quality, .suffix = "%"}).with_slider();
}

class JPEG_image_output_dialog : public image_output_dialog {
public:
    // The 8-bit choice is marked as grayscale, so picking it sets params.grayscale and picking 24
    // clears it.
    explicit JPEG_image_output_dialog(JPEG_write_params& params)
        : image_output_dialog("JPEG Output Options", params, {{8, "256 grays", true}, true_color}) {
        // The base class labels the depth field "Quality", which here would clash with the JPEG
        // quality added next, in its text and in its shortcut key.
        depth_field().named("Depth").set_label("&Depth:");
        add_quality(form(), "&Quality:", params.quality);
        form().add_check("&Progressive", params.progressive);

        // The log text reads direction_ at the moment it is made, so it says "Opening" until this
        // step has run and "Closing" after it.
        form().on_save([this] { direction_ = "Closing"; });
        form().log_also([this, &params] {
            return format_text(
                "JPEG_image_output_dialog::DoDataExchange(%s)\n\tJPEG quality = %d\n\tProgressive = %s\n", direction_,
                params.quality, params.progressive ? "TRUE" : "FALSE");
        });
    }

private:
    const char* direction_ = "Opening";
};

class TIFF_image_output_dialog : public image_output_dialog {
public:
    explicit TIFF_image_output_dialog(TIFF_write_params& params)
        : image_output_dialog("TIFF/GeoTIFF Output Options", params, {indexed, true_color}) {
        using enum tiff_compression;
        choices offered;
        for (const tiff_compression kind : {none, lzw, deflate, jpeg}) offered.emplace_back(names_of(kind).shown, kind);
        auto& compression = form().add_choice("&Compression:", params.compression, offered);
        add_quality(form(), "&JPEG quality:", params.jpeg_quality).enabled_when(compression.is(jpeg));
        form().add_check("&Planar", params.planar);

        // Must come after add_quality, which makes the slider that this call looks up.
        show_slider_when(compression.is(jpeg));
        // Two fields make up the refused combination, so it is tested on saving, when both values
        // are in params, and not while one of them is being changed.
        form().on_save([&] {
            if (!params.is_8_bit_jpeg()) return;
            message_box("TIFF driver does not support 8-bit JPEG compression.", message_kind::error);
            compression.fail();
        });
        form().log_also([&params] {
            return format_text("\tCompression = %d\n\tJPEG quality = %d\n\tPlanar = %s\n",
                               static_cast<int>(params.compression), params.jpeg_quality, params.planar ? "yes" : "no");
        });
    }

private:
    // It keeps its room, so that the dialog does not jump.
    void show_slider_when(form_item::condition rule) {
        auto* slider = findChild<QSlider*>();
        QSizePolicy policy = slider->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        slider->setSizePolicy(policy);
        // The rule is moved into the handler because the parameter is gone when this method
        // returns, while the rule is asked again at each refresh.
        form().on_refresh([slider, rule = std::move(rule)] { slider->setVisible(rule()); });
    }
};

}  // namespace

bool BMP_write_params::edit_options(std::span<const int>) {
    return image_output_dialog("Windows BMP Output Options", *this, {indexed, true_color}).confirmed();
}

// With a single depth to offer, a non-empty allowed list that lacks 8 makes the constructor throw
// function_not_supported.
bool GIF_write_params::edit_options(std::span<const int> allowed_depths) {
    return image_output_dialog("GIF Output Options", *this, {indexed}, allowed_depths).confirmed();
}

bool JPEG_write_params::edit_options(std::span<const int>) {
    return JPEG_image_output_dialog(*this).confirmed();
}

// Only the 16-bit choice is marked as grayscale: confirming it sets the grayscale flag, and
// confirming 8 or 24 clears it.
bool PNG_write_params::edit_options(std::span<const int> allowed_depths) {
    return image_output_dialog("PNG Output Options", *this, {indexed, {16, "65,536 grays", true}, true_color},
                               allowed_depths)
        .confirmed();
}

bool TIFF_write_params::edit_options(std::span<const int>) {
    return TIFF_image_output_dialog(*this).confirmed();
}

}  // namespace quorin
