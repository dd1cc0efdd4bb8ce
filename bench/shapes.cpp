// A filled ellipse across the whole grid, drawn through its edit as the Ellipse tool draws it.
#include <memory>

#include "document/doc.h"
#include "edits/shapes/shape_draw.h"
#include "terrain.h"

namespace {

void draw_ellipse_4096(benchmark::State& state) {
    mesaform::doc document;
    bench::give_rough_terrain(document);
    // `to` is the last post of the grid, hence the - 1.
    mesaform::shape_drawing shape{.fill_elev = 250,
                                  .stroke_elev = 400,
                                  .line_width = 5,
                                  .from = {0, 0},
                                  .to = {bench::grid_side - 1, bench::grid_side - 1},
                                  .fill = true};
    for (auto _ : state) {
        // A new edit for each pass, because perform_edit takes ownership of it.
        auto edit = std::make_unique<mesaform::shape_draw_edit>(mesaform::shape_kind::ellipse);
        edit->set_shape(shape);
        document.perform_edit(std::move(edit));
        state.PauseTiming();
        // Takes back the one edit just performed, outside the timing, so that each pass draws on
        // the same terrain and the journal does not grow.
        document.regress_to(document.journal.position() - 1);
        state.ResumeTiming();
    }
}
MESAFORM_BENCHMARK(draw_ellipse_4096);

}  // namespace
