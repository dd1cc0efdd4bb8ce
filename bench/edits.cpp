// An edit run through its command, and its undo.
#include "document/doc.h"
#include "edits/edit_commands.h"
#include "terrain.h"
#include "ui/commands/command_table.h"

namespace {

// A rough document, and the commands that work on it.
class workbench {
public:
    workbench() {
        bench::give_rough_terrain(document_);
        mesaform::add_edit_commands(table_);
    }

    void run(benchmark::State& state, const char* id) {
        if (table_.execute(id) != quorin::command_result::done) state.SkipWithError(id);
    }

    void run_untimed(benchmark::State& state, const char* id) {
        state.PauseTiming();
        run(state, id);
        state.ResumeTiming();
    }

private:
    mesaform::doc document_;
    quorin::command_table table_;
    quorin::target_scope current_{table_.targets(), document_};
};

void smooth_command(benchmark::State& state) {
    workbench work;
    for (auto _ : state) {
        work.run(state, "filter.smooth");
        work.run_untimed(state, "edit.undo");
    }
}
MESAFORM_BENCHMARK(smooth_command);

void undo_smooth(benchmark::State& state) {
    workbench work;
    for (auto _ : state) {
        work.run_untimed(state, "filter.smooth");
        work.run(state, "edit.undo");
    }
}
MESAFORM_BENCHMARK(undo_smooth);

// A change of georeference, and its undo: neither should cost much more than a pass over the grid.
void change_coordsys_4096(benchmark::State& state) {
    workbench work;
    for (auto _ : state) {
        work.run(state, "navigate.coordinate_system.raster");
        work.run(state, "edit.undo");
    }
}
MESAFORM_BENCHMARK(change_coordsys_4096);

}  // namespace
