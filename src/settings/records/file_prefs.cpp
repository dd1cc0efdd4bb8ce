/*
 * Passes each record's fields to the archiver by name, in whichever direction it runs. Of a
 * remembered heightfield file only the format is exchanged, so a load leaves the path in the
 * record alone.
 */
#include "settings/records/file_prefs.h"

#include "settings/records/limited_text.h"

namespace mesaform {

void file_prefs::archive(const quorin::archiver& ar) {
    ar.exchange_bool("reloaddocs", reload_documents);
    ar.exchange_bool("reloadtx", reload_textures);
    ar.exchange_bool("reloadc", confirm_reloads);
}

void bitmap_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("bmpfmt", format);
    ar.exchange_bool("sgp", sort_grey_palettes);
}

// Arguments of 80 stored bytes load whole, while 81 bytes load as an empty text instead of a
// shortened one.
void browser_settings::archive(const quorin::archiver& ar) {
    ar.exchange_bool("useBrowser", use_browser);
    ar.exchange_path("browserApp", program);
    exchange_limited_text(ar, "browserAppArgs", arguments, max_arguments_length);
}

void import_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("ucat", unit_category);
    ar.exchange("snov", subarea_threshold);
    ar.exchange_text("cmap", colormap_name, max_colormap_name_length);
    ar.exchange("hffmt", source.format);
}

void hf_export_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("hffmt", destination.format);
}

// Both formats belong to one record, so each needs a name of its own. The single hffmt of the
// import and export records would not tell them apart.
void conversion_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("hffmtfrom", source.format);
    ar.exchange("hffmtto", destination.format);
}

void scene_export_prefs::archive(const quorin::archiver& ar) {
    ar.exchange("scenebig", large_scene_bytes);
    ar.exchange_path("dir-povray", povray_folder);
    ar.exchange_path("dir-rib", rib_folder);
    ar.exchange_path("dir-vrml", vrml_folder);
    ar.exchange_path("dir-polyray", polyray_folder);
}

}  // namespace mesaform
