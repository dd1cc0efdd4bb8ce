// The texts that stand on the map, and the fonts that they are written in.
#pragma once

#include <string>

#include "images/overlays/app_font.h"

namespace mesaform {

class doc_state;
class hf_marker;

inline const quorin::app_font& label_font() {
    return quorin::application_font(quorin::app_font_size::small);
}

inline const quorin::app_font& marker_font() {
    return quorin::application_font(quorin::app_font_size::medium);
}

// How far below a pixel the baseline of the marker font lies when the middle of the line is on that pixel.
inline constexpr int baseline_drop = 4;

// With the shadow that the preferences ask for.
quorin::text_style map_text_style(quorin::packed_color color = quorin::packed_color::white(),
                                  quorin::text_alignment alignment = quorin::text_alignment::left);

// Such as "1,204.5 m" or "40.15 px", as the preferences say.
std::string elevation_text(const doc_state& state, quorin::int_point heixel);

// Whichever the marker shows of its label, its elevation and its slope, one to a line.
struct marker_label {
    std::string text;
    int line_count = 0;
};

marker_label marker_label_text(const doc_state& state, const hf_marker& marker);

}  // namespace mesaform
