// Copying the whole heightfield to the clipboard and pasting it back as a floating piece, beside one copy of the grid.
#include <QGuiApplication>

#include "document/doc_state.h"
#include "formats/clipboard/clipboard_copy.h"
#include "formats/clipboard/paste_edits.h"
#include "georef/coordsys/simple_coordsys.h"
#include "terrain.h"

namespace {

// The clipboard lives in our own process, as it does while we own it on the desktop.
class clipboard_application {
public:
    clipboard_application() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

private:
    int argument_count_ = 1;
    char program_name_[6] = "bench";
    char* arguments_[1] = {program_name_};
    QGuiApplication application_{argument_count_, arguments_};
};

void give_terrain(mesaform::doc_state& state) {
    bench::make_rough_terrain(state.hf);
    state.selection.reset_to_heightfield();
    state.set_coordsys(quorin::raster_hf_coordsys());
}

void copy_hf(benchmark::State& state) {
    const clipboard_application application;
    mesaform::doc_state document;
    give_terrain(document);
    for (auto _ : state) mesaform::copy_hf_to_clipboard(document);
}
MESAFORM_BENCHMARK(copy_hf);

// What Paste does once the edit is made: the block is taken from the clipboard and becomes the piece.
void paste_hf(benchmark::State& state) {
    const clipboard_application application;
    mesaform::doc_state document;
    give_terrain(document);
    mesaform::copy_hf_to_clipboard(document);
    for (auto _ : state) {
        mesaform::paste_binary_hf_edit edit;
        edit.setup(mesaform::clipboard_tag_tree(), {2048, 2048}, false);
        edit.perform(document);
        benchmark::DoNotOptimize(document.selection.linked_heightfield().elevations().data());
    }
}
MESAFORM_BENCHMARK(paste_hf);

}  // namespace
