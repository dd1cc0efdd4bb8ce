// What is saved with a document but is not undone: how it is shown, navigated, rendered and exported.
#pragma once

#include "foundation/archive/archivable.h"
#include "foundation/archive/user_file_info.h"
#include "georef/gridline_settings.h"
#include "georef/measures/elev_measure.h"
#include "settings/flight_options.h"
#include "settings/records/file_prefs.h"
#include "settings/rendering/disk_render_settings.h"
#include "settings/rendering/raytracer_settings.h"
#include "settings/styles/view_aspects.h"
#include "settings/viewpoints.h"

namespace mesaform {

// Keeps the camera from going into the ground.
struct stay_above_options : quorin::archivable {
    bool active = false;
    elev_measure clearance{"0 px"};  // a difference of elevations; the document keeps it bound

    void archive(const quorin::archiver& ar) override;
};

// Whoever changes one of these calls mark_changed on the document, if it is worth saving.
struct doc_settings {
    remembered_hf_ref export_ref;  // of the last export of elevations
    quorin::user_file_info info;
    post_flight_prefs post_nav;
    object_flight_properties nav_props;
    view_aspects nav_appearance;   // while the camera moves
    view_aspects edit_appearance;  // while a tool is at work
    mesaform::viewpoints viewpoints;
    quorin::gridline_settings gridlines;
    stay_above_options stay_above;
    raytracer_settings raytracer;
    disk_render_settings disk_render;

    // The two appearances and the two navigation records, from the preferences.
    void take_default_appearance();
    void take_default_export_ref();
};

}  // namespace mesaform
