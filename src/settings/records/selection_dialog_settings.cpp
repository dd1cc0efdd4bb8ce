/*
 * Exchanges the last confirmed values of the selection dialogs with the archive. Points are stored
 * as separate x and z items, and measures as texts. The integrate mode is a single item, since the
 * dialogs that ask for one share it.
 */
#include "settings/records/selection_dialog_settings.h"

namespace mesaform {

void selection_dialog_settings::archive(const quorin::archiver& ar) {
    first_elevation.archive_text(ar, "selelevs_elev1a");
    second_elevation.archive_text(ar, "selelevs_elev2a");
    ar.exchange_enum("selelevs_how", integrate_mode, quorin::selection_mode::subtract);
    stroke_diameter.archive_text(ar, "selstroke_diam");
    ar.exchange("selopacity_amt", opacity);

    repeat_step.x.archive_text(ar, "sel_snr_xamt2");
    repeat_step.z.archive_text(ar, "sel_snr_zamt2");
    ar.exchange("sel_snr_times", repeat_times);
    ar.exchange("sel_snr_effect", repeat_effect);

    // The corners are exchanged as they are, without being put in order.
    area_north_west.x.archive_text(ar, "selarea_NWx");
    area_north_west.z.archive_text(ar, "selarea_NWz");
    area_south_east.x.archive_text(ar, "selarea_SEx");
    area_south_east.z.archive_text(ar, "selarea_SEz");
}

}  // namespace mesaform
