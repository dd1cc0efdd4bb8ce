/*
 * Loads and stores the ground clearance, old fixed-point form included, and takes default settings
 * from the preferences.
 */
#include "document/doc_settings.h"

#include <cstdint>

#include "settings/prefs.h"

namespace mesaform {

void stay_above_options::archive(const quorin::archiver& ar) {
    constexpr int first_version_with_text = 6;
    constexpr float fixed_point_one = 65536;

    ar.exchange_bool("active", active);
    // Storing always writes the text form, whatever the version; only loading a version below 6
    // goes on to the number.
    if (ar.storing() || ar.version() >= first_version_with_text) return clearance.archive_text(ar, "minalt2");

    // Set first, so that a file without "minalt" yields zero clearance. A stored 98304 becomes
    // 98304 / 65536 = 1.5 raw units.
    clearance.text = "0 px";
    std::int32_t fixed = 0;
    if (ar.exchange("minalt", fixed)) clearance.set_from_raw_span(static_cast<float>(fixed) / fixed_point_one);
}

void doc_settings::take_default_appearance() {
    const prefs& defaults = preferences();
    nav_appearance = defaults.flight_style;
    edit_appearance = defaults.editing_style;
    nav_props = defaults.flight;
    post_nav = defaults.post_flight;
}

void doc_settings::take_default_export_ref() {
    export_ref = preferences().hf_export.destination;
}

}  // namespace mesaform
