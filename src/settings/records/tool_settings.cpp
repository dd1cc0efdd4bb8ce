/*
 * Exchanges the preferences of the interactive tools with the archive, each record on its own. The
 * shape tools store measures as texts, and the others store plain switches and one number.
 */
#include "settings/records/tool_settings.h"

namespace mesaform {

// The fill elevation is exchanged even when filling is off.
void shape_tools_settings::archive(const quorin::archiver& ar) {
    stroke_width.archive_text(ar, "strokewidth2");
    stroke_elevation.archive_text(ar, "strokeelev2");
    fill_elevation.archive_text(ar, "fillelev2");
    ar.exchange_bool("fill", fill);
}

void brush_tools_settings::archive(const quorin::archiver& ar) {
    ar.exchange_bool("brushCont", continuous);
    ar.exchange("cachesize", mask_cache_mb);
}

void dig_raise_tools_settings::archive(const quorin::archiver& ar) {
    ar.exchange_bool("secondBtnReverses", second_button_reverses);
}

void zoom_tool_settings::archive(const quorin::archiver& ar) {
    ar.exchange_bool("anim", animate);
    ar.exchange_bool("zoomfast", large_steps);
}

}  // namespace mesaform
