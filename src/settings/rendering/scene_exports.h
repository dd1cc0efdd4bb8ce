// What a document keeps for the export of its scene to each renderer's language, one record a language. It lives as
// long as the document and is not saved with it.
#pragma once

namespace mesaform {

struct scene_export_settings {
    // Scene units to those of the scene file, by which the camera's position is written. Until an exporter gives it a
    // ground measure, a scene unit is one unit of the file.
    double scale = 1;
};

struct povray_scene : scene_export_settings {};
struct renderman_scene : scene_export_settings {};
struct vrml_scene : scene_export_settings {};
struct polyray_scene : scene_export_settings {};

}  // namespace mesaform
