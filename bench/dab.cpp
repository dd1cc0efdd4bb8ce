// One dab of the largest Raise brush on grids of two sizes, whose cost must follow the dab and not the grid.
#include "dabs.h"

#include "document/doc.h"
#include "images/io/picture_loading.h"
#include "qt_application.h"
#include "terrain.h"
#include "tools/brushes/brush_tool.h"
#include "tools/tool_manager.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace bench {

using namespace mesaform;

// Runs strokes of 1000 dabs on a square grid with the given side. Each batch counts as 1000
// iterations, so the reported time is that of one dab with its repaint. Pressing, releasing and
// undoing are left out of the time, and the undo gives the next stroke the same terrain to start
// from.
void brush_dabs(benchmark::State& state, int side, tool_id brush, std::span<tool_plugin* const> plugins) {
    const qt_application qt;
    quorin::install_picture_loader();

    doc document;
    doc_state content = document;
    bench::make_rough_terrain(content.hf, side);
    document.replace_content(content);

    view shown(document);
    map_pane& map = shown.map();
    map.surface().resize(512, 512);
    map.surface().update_window();
    map.set_zoom({1, 1});
    map.center_on_heightfield(false);

    toolbox().init(nullptr, plugins);
    toolbox().select_tool(brush);
    // The cast to a reference throws if the selected tool is not a brush.
    dynamic_cast<brush_tool&>(*toolbox().current_tool()).set_brush_size(200);

    constexpr int dabs_in_a_stroke = 1000;
    const quorin::int_point start = map.pane_centre();
    while (state.KeepRunningBatch(dabs_in_a_stroke)) {
        state.PauseTiming();
        pointer_input().pointer_down(map, pointer_button::left, start);
        state.ResumeTiming();
        for (int dab = 1; dab <= dabs_in_a_stroke; ++dab) {
            // The two remainders make a path that repeats after 200 dabs and stays within 39 by 24
            // pixels of the start; dab 41 lies at (1, 16).
            pointer_input().pointer_move(map, start + quorin::int_point{dab % 40, dab % 25});
            map.paint();
        }
        state.PauseTiming();
        pointer_input().pointer_up(map, pointer_button::left, start);
        if (!document.undo()) state.SkipWithError("no stroke was made");
        map.paint();
        state.ResumeTiming();
    }
    toolbox().shutdown();
}

}  // namespace bench

namespace {

using mesaform::tool_id;

void raise_dabs(benchmark::State& state, int side) {
    bench::brush_dabs(state, side, tool_id::raise);
}

void dab_4096(benchmark::State& state) {
    raise_dabs(state, bench::grid_side);
}
MESAFORM_BENCHMARK(dab_4096);

void dab_512(benchmark::State& state) {
    // A grid with 1/64 of the posts of dab_4096.
    raise_dabs(state, 512);
}
MESAFORM_BENCHMARK(dab_512);

}  // namespace
