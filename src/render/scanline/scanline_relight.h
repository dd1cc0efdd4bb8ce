// Colorize: lights the last scanline rendering again from the scene pane's scanline cache, with the light and the fog
// as they are now, without rendering anything.
#pragma once

namespace mesaform {

class scene_pane;

// Whether the cache holds a picture of the pane's size, plain or antialiased.
bool scanline_cache_matches_pane(const scene_pane& pane);

void relight_scanline(scene_pane& pane);

}  // namespace mesaform
