// The magic wand's search of a region.
#include "bench.h"
#include "document/selection/auto_select.h"
#include "document/selection/hf_selection.h"
#include "terrain.h"

namespace {

// A wand click that selects the whole grid.
void wand_all(benchmark::State& state) {
    quorin::heightfield grid;
    bench::make_rough_terrain(grid);
    mesaform::hf_selection selection(grid);
    selection.reset_to_heightfield();
    mesaform::hf_auto_select_specializer by_elevation(grid);
    for (auto _ : state) {
        selection.set_value(2000, 2000, 0);  // a click into the selection would do nothing
        selection.auto_select({{2000, 2000}, by_elevation, {.tolerance = 1000}});
        selection.update_selection();
    }
    if (!selection.is_full()) state.SkipWithError("the wand missed some posts");
}
MESAFORM_BENCHMARK(wand_all);

}  // namespace
