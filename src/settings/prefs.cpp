/*
 * Holds the program's one preferences record and passes it to an archiver, member by member, with
 * one list of calls for loading and saving. After loading, the tool keys are checked against the
 * navigation keys.
 */
#include "settings/prefs.h"

namespace mesaform {

bool prefs::remove_invalid_tool_keys() {
    // Checks against this record's own navigation keys, not the default argument's, so that it
    // also works on a copy that a dialog is editing.
    return tool_keys.remove_invalid([this](int key) { return tool_key_allowed(key, navigation_keys); });
}

void prefs::archive(const quorin::archiver& ar) {
    ar.exchange_bool("NLwarn", warn_about_numlock);
    ar.exchange_bool("icqt", space_includes_camera_tool);
    ar.exchange_bool("elevfmtw", reticle_in_projected_units);
    ar.exchange_bool("cachenormals", cache_normals);
    ar.exchange("shadowbias", shadow_bias);

    ar.exchange_object("caption_", captions);
    filters.archive(ar);
    shape_tools.archive(ar);
    brush_tools.archive(ar);
    dig_raise_tools.archive(ar);
    undo.archive(ar);
    zoom_tool.archive(ar);
    memory.archive(ar);
    selection_dialogs.archive(ar);
    colors.archive(ar);
    bitmaps.archive(ar);
    // These four records have the same type and therefore the same keys inside; the differing
    // names keep them apart in the archive.
    ar.exchange_object("rsf_", flight_style);
    ar.exchange_object("rse_", editing_style);
    ar.exchange_object("rsn_", normal_style);
    ar.exchange_object("rsmap_", map_style);
    flight.archive(ar);
    ar.exchange_object("rsd_", post_flight);
    navigation_keys.archive(ar);
    favorite_folders.archive(ar);
    ar.exchange_object("navmap_", map_navigation);
    ar.exchange_object("exttools_", external_tools);
    ar.exchange_object("browser_", browser);
    ar.exchange_object("map_", map_pane);
    ar.exchange_object("hfexp_", hf_export);
    ar.exchange_object("sceneexp_", scene_export);
    ar.exchange_object("view_", views);
    ar.exchange_object("file_", files);
    ar.exchange_object("convert_", conversion);
    ar.exchange_object("import_", hf_import);
    ar.exchange_object("nav_", measures);
    ar.exchange_object("ui_", ui);
    ar.exchange_object("progress_", progress);
    ar.exchange_object("keybinds_", tool_keys);

    // Must follow the exchange of both navigation_keys and tool_keys, since it compares the two.
    // Saving leaves the record unchanged.
    if (ar.loading()) remove_invalid_tool_keys();
}

prefs& preferences() {
    // Built on the first call, so it exists however early it is asked for.
    static prefs instance;
    return instance;
}

bool tool_key_allowed(int key, const quorin::navigation_key_settings& navigation) {
    // Only capitals pass: 'a' is 97 and lies above 'Z' at 90. The range is tested first, so
    // find_action is asked about letters alone.
    return key >= 'A' && key <= 'Z' && !navigation.find_action(static_cast<quorin::key_code>(key));
}

}  // namespace mesaform
