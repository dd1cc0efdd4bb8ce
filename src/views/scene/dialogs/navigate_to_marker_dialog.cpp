/*
 * Lists the markers by their text and lets the user choose one, along with what the panes should
 * do. The list entries are built from markers_ after sorting, so the chosen index leads straight
 * back to its marker. The dialog holds pointers into the marker set, which must therefore stay
 * unchanged while it is in use.
 */
#include "views/scene/dialogs/navigate_to_marker_dialog.h"

#include <QPushButton>
#include <algorithm>

#include "document/parts/hf_markerset.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/text/encoding.h"
#include "foundation/text/number_text.h"

namespace mesaform {

using namespace quorin;

namespace {

std::string list_entry(const hf_marker& marker) {
    std::string text;
    // The braces make a string of two characters, the ID and a space; with parentheses the ID
    // would be taken as a count of spaces. An ID of 0 means none, and the entry then starts at the
    // @.
    if (marker.id() != 0) text = decode_text(std::string{static_cast<char>(marker.id()), ' '});
    text += "@ (" + format_number(marker.position().x, 2) + ", " + format_number(marker.position().z, 2) + ")";
    if (!marker.captions.label.empty()) text += ": " + marker.captions.label;
    return text;
}

}  // namespace

navigate_to_marker_dialog::navigate_to_marker_dialog(const hf_markerset& markers, marker_navigation& how)
    : CRuggedDialog("Go to Marker", "dialogs/go_to_marker.htm"), markers_(markers.all()) {
    // Case is ignored, and markers with equal entries keep the order of the set.
    std::ranges::stable_sort(markers_, {}, [](const hf_marker* marker) {
        return QString::fromStdString(list_entry(*marker)).toCaseFolded();
    });
    choices entries;
    for (const hf_marker* marker : markers_) entries.emplace_back(list_entry(*marker));

    form().add_choice("&Marker:", chosen_, entries);
    auto& center = form().add_check("&Center on map pane", how.center_map);
    auto& aim = form().add_check("&Aim camera at marker and move to within", how.aim_camera);
    auto& distance = aim.beside().add_measure("", how.distance).named("Distance").enabled_when(aim.checked());

    // With neither box ticked there would be nothing to do, so OK is off.
    form().on_refresh([this, &center, &aim] { ok_button()->setEnabled(center.value() || aim.value()); });
    form().on_save([&how, &distance] {
        // An unusable distance matters only when the camera is to move; otherwise its field is
        // disabled and must not block OK.
        if (!how.aim_camera) return;
        // The conversion is run only to see whether it is refused; its result is dropped.
        if (const auto refused = refusal_of([&] { how.distance.to_pixel_distance(); })) distance.fail(*refused);
    });
}

}  // namespace mesaform
