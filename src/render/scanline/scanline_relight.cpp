/*
 * Goes over the pane pixel by pixel, turning each cached point, normal and unlit colour into a
 * lit, fogged colour. The cache is only read, so the same samples can be lit again after another
 * change of light or fog. Where the cache holds no sample, the background shows, neither lit nor
 * fogged. Each finished row goes straight to the pane's picture.
 */
#include "render/scanline/scanline_relight.h"

#include <memory>

#include "foundation/drawing/dib.h"
#include "images/bitmaps/bitmap.h"
#include "render/scanline/scanline_rasterizer.h"
#include "render/scanline/scanline_scene.h"
#include "views/scene/scene_pane.h"

namespace mesaform {

using namespace quorin;

namespace {

struct relighting {
    FVector eye;
    FVector light;
    scanline_fog fog;
};

_RGBcolor relit(const scanline_cache& cache, int x, int y, const relighting& how, const _RGBcolor& background) {
    const std::optional<scanline_sample> sample = cache.fetch(x, y);
    if (!sample) return background;
    FVector to_light = how.light - sample->point;
    to_light /= to_light.length();
    // A surface turned away from the light gets 0 and comes out black before fog; there is no
    // ambient part.
    const float facing = std::max(std::clamp(dot(sample->normal, to_light), -1.0f, 1.0f), 0.0f);
    _RGBcolor color = sample->color * facing;
    if (how.fog.on) {
        const float distance = (how.eye - sample->point).length();
        // With a fog distance of 200, a point 50 from the eye goes 0.25 of the way to the fog's
        // colour.
        color.lerp(how.fog.color, how.fog.distance > 0 ? distance / how.fog.distance : 1.0f);
    }
    color.clamp();
    return color;
}

}  // namespace

bool scanline_cache_matches_pane(const scene_pane& pane) {
    return pane.scanline_cache().matches(pane.picture_size());
}

void relight_scanline(scene_pane& pane) {
    if (!scanline_cache_matches_pane(pane)) return;
    const scanline_cache& cache = pane.scanline_cache();
    const int_size size = pane.picture_size();
    // The sizes match by now, so a differing width can only mean two cache pixels to each pane
    // pixel, both ways.
    const bool antialiased = cache.width() != size.width;

    relighting how{.eye = scanline_eye(pane), .light = scanline_light(pane)};
    const fog_view_aspects& fog = pane.aspects.objects.fog;
    how.fog = {.on = pane.aspects.objects.shown.fog, .color = fog.c, .distance = fog.dist};
    const _RGBcolor sky = pane.aspects.objects.background.sky;
    const std::unique_ptr<bitmap> image = cache.read_image();

    dib row(size.width, 1, 24);
    scene_pane::rendered_picture picture(pane);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const bool on_image = image && x < image->width() && y < image->height();
            const _RGBcolor background = on_image ? image->get_rgb(x, y) : sky;
            _RGBcolor color;
            if (antialiased) {
                // Pane pixel (3, 5) takes cache pixels (6, 10), (7, 10), (6, 11) and (7, 11). Each
                // is clamped before the mean, so an overbright one counts as no more than 1.
                const _RGBcolor sum = relit(cache, 2 * x, 2 * y, how, background) +
                                      relit(cache, 2 * x + 1, 2 * y, how, background) +
                                      relit(cache, 2 * x, 2 * y + 1, how, background) +
                                      relit(cache, 2 * x + 1, 2 * y + 1, how, background);
                color = sum * 0.25f;
            } else {
                color = relit(cache, x, y, how, background);
            }
            row.set_pixel24(x, 0, pack_scanline_color(color));
        }
        // The one-row buffer is used again for the next y, so it must be shown before that.
        picture.show_rows(y, 1, row.row(0), row.stride());
    }
}

}  // namespace mesaform
