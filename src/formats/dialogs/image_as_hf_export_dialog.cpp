/*
 * Offers those bit depths that a caller allows, with the span of levels for the elevations, and
 * checks on OK that the span fits the depth. One table supplies both the list and the depth it
 * starts on.
 */
#include "formats/dialogs/image_as_hf_export_dialog.h"

#include <algorithm>
#include <cmath>

#include "formats/io/hf_io_params.h"
#include "foundation/errors/exceptions.h"

namespace quorin {
namespace {

struct quality_entry {
    int depth;
    const char* text;
};

// Must stay in ascending order: shown_depth() takes the last match as the greatest and the first
// as the least.
constexpr quality_entry quality_entries[] = {
    {1, "1 bpp"},
    {2, "2 bpp (4 levels)"},
    {4, "4 bpp (16 levels)"},
    {8, "8 bpp (256 levels)"},
    {15, "15 bpp (32,768 levels)"},
    {16, "16 bpp (65,536 levels)"},
    {24, "24 bpp (16 million levels)"},
};

}  // namespace

// Offered 8 and 24, a preset of 16 gives 8, while a preset of 4 finds nothing at or below it and
// gives 8 as the least. Zero can mean "none" because no entry has that depth.
int image_as_hf_export_dialog::shown_depth(std::span<const int> depths, int preset) {
    int shown = 0;
    for (const quality_entry& entry : quality_entries) {
        if (entry.depth <= preset && std::ranges::count(depths, entry.depth)) shown = entry.depth;
    }
    if (shown) return shown;
    for (const quality_entry& entry : quality_entries) {
        if (std::ranges::count(depths, entry.depth)) return entry.depth;
    }
    throw invalid_argument();
}

image_as_hf_export_dialog::image_as_hf_export_dialog(hf_write_params& params, std::vector<int> depths,
                                                     std::string_view title, std::string_view span_label)
    : CRuggedDialog(title, "working/exporting/index.htm#img_as_hf") {
    set_log_name("image_as_hf_export_dialog");
    choices entries;
    for (const quality_entry& entry : quality_entries) {
        if (std::ranges::count(depths, entry.depth)) entries.emplace_back(entry.text, entry.depth);
    }
    if (entries.empty()) throw invalid_argument();

    // Keeps its own copy of the depths, since it is called after the constructor has returned.
    const auto get = [&params, depths] { return shown_depth(depths, params.bits_per_sample); };
    const auto set = [&params](int depth) { params.bits_per_sample = depth; };
    form().add_choice("&Quality:", {get, set}, entries, {.log_name = "bpp"});
    dialog_form& span = form().add_range(span_label, params.span_low, params.span_high);

    form().on_save([&params, &span] {
        // One bit has just the levels 0 and 1, so whatever was typed is replaced.
        if (params.bits_per_sample == 1) {
            params.span_low = 0;
            params.span_high = 1;
            return;
        }
        // The highest level is 255 for 8 bits and 65,535 for 16.
        const double highest = std::ldexp(1.0, params.bits_per_sample) - 1;
        if (params.span_low < 0 || params.span_high > highest) {
            span.fail("Please specify a valid elevation range, or choose a quality that has greater precision.");
        }
    });
}

}  // namespace quorin
