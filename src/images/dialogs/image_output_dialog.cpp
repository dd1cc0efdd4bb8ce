/*
 * Builds a form with one choice, the bit depth, and ties it to the bpp and grayscale members of
 * the write parameters. The depths that the caller allows are sifted out first, and both accessors
 * of the field then work on that shorter list.
 */
#include "images/dialogs/image_output_dialog.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "images/io/image_write_params.h"

namespace quorin {
namespace {

// The largest that is not above `wanted`, or else the first.
int nearest_depth(std::span<const depth_choice> depths, int wanted) {
    // Zero stands for "none found". With 8, 15 and 24 on offer, a wanted 16 gives 15, and a wanted
    // 4 falls back to 8.
    int nearest = 0;
    for (const depth_choice& depth : depths) {
        if (depth.bpp <= wanted) nearest = std::max(nearest, depth.bpp);
    }
    return nearest ? nearest : depths.front().bpp;
}

}  // namespace

image_output_dialog::image_output_dialog(std::string_view title, image_write_params& params,
                                         std::vector<depth_choice> depths, std::span<const int> allowed)
    : CRuggedDialog(title.empty() ? "Image Output Options" : title, "working/exporting/index.htm"),
      shown_(std::move(depths)) {
    set_log_name("image_export_dialog");
    if (!allowed.empty()) {
        std::erase_if(shown_, [&](const depth_choice& depth) { return std::ranges::count(allowed, depth.bpp) == 0; });
    }
    // nearest_depth takes the front of this list, so it must not be empty from here on.
    if (shown_.empty()) throw function_not_supported();

    choices entries;
    for (const depth_choice& depth : shown_)
        entries.emplace_back(format_text("%d bpp (%s)", depth.bpp, depth.label), depth.bpp);

    const auto get = [this, &params] { return nearest_depth(shown_, params.bpp); };
    const auto set = [this, &params](int bpp) {
        params.bpp = bpp;
        // The search finds its entry because the choices were made from the same list.
        params.grayscale = std::ranges::find(shown_, bpp, &depth_choice::bpp)->grayscale;
    };
    depth_field_ = &form().add_choice("&Quality:", {get, set}, entries, {.log_name = "bpp"});
}

}  // namespace quorin
