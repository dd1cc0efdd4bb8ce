// The render style as older documents, views and style files hold it. view_aspects::from_legacy converts it.
#pragma once

#include "settings/styles/view_aspects.h"

namespace mesaform::legacy {

struct wireframe_renderstyle : quorin::archivable {
    wire_style style = wire_style::full;
    bool useHSR = false;  // hide the lines that the surface covers
    bool clr = false;     // in the colours of the heixels

    void archive(const quorin::archiver& ar) override;
};

struct solid_renderstyle : quorin::archivable {
    lighting_level shading = lighting_level::quick;
    float shadowtint = 0.5f;
    bool shadows = false;
    bool smooth = true;

    void archive(const quorin::archiver& ar) override;
};

struct renderstyle : quorin::archivable {
    bool drawsome = false;
    bool cullbackfaces = false;
    bool drawbbox = false;
    float fov = 50;
    std::int32_t subgridsize = 64;
    std::int32_t stepx = 1;
    std::int32_t stepz = 1;
    bool alod = false;
    std::int32_t backplane = 3000;
    bool fog = false;
    quorin::CRGBColor fog_color{0, 0, 0};
    bool drawsolid = false;
    wireframe_renderstyle wireframe;
    solid_renderstyle solid;

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform::legacy
