// Dragging one selected marker among many: each step should cost what it draws, not the number of markers.
#include <QApplication>
#include <memory>

#include "bench.h"
#include "document/doc.h"
#include "document/parts/hf_markerset.h"
#include "images/io/picture_loading.h"
#include "qt_application.h"
#include "terrain.h"
#include "tools/tool_manager.h"
#include "views/input/pointer_input_context.h"
#include "views/main_window_services.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using quorin::int_point;

// Plays the main window for one benchmark: it fills a document with markers, opens a view on it,
// picks the marker tool and keeps in `press` the pixel where a drag can take hold of the selected
// marker.
class marker_map : public main_window_services {
public:
    explicit marker_map(int marker_count) {
        quorin::install_picture_loader();
        document.init_content();
        bench::give_rough_terrain(document);

        // Scattered over the grid, each step of the walk a prime apart so that no two coincide.
        const int side = document.hf.width();
        for (int index = 0; index < marker_count; ++index) {
            const int column = (index * 7919) % side;
            // The products stay within an int up to index 20505. With a side of 4096, index 1
            // gives column 7919 % 4096 = 3823 and row 25 + 13 = 38.
            const int row = (index * 104729 / side + index * 13) % side;
            document.markers.append(document.markers.new_marker()).set_position(column, 0, row);
        }
        hf_marker& dragged = document.markers.append(document.markers.new_marker());
        dragged.set_position(side / 2, 0, side / 2);
        dragged.set_selected(true);

        set_main_window(this);
        shown = std::make_unique<view>(document);
        shown->resize(1280, 800);
        shown->initial_update();
        shown->show();
        shown->set_active(true);
        // Lets Qt deliver the events that showing the window has queued, before the tool and the
        // painting rely on it.
        QApplication::processEvents();
        toolbox().init(nullptr);
        toolbox().select_tool(tool_id::marker);
        map().paint();
        // front() needs at least one pixel, so the marker must have been selected by now.
        press = map().selected_marker_pixels().front();
    }

    ~marker_map() override {
        // The toolbox goes first, while view and document still exist; the main window pointer is
        // cleared last, before this object is gone.
        toolbox().shutdown();
        shown.reset();
        set_main_window(nullptr);
    }

    view* active_view() override { return shown.get(); }
    map_pane& map() const { return shown->map(); }

    // Members are built in this order and destroyed in reverse, so the application outlives the
    // view's widgets.
    bench::qt_application qt;
    doc document;
    std::unique_ptr<view> shown;
    int_point press;
};

void marker_drag(benchmark::State& state) {
    marker_map scene(static_cast<int>(state.range(0)));
    pointer_input_context& input = pointer_input();
    input.pointer_down(scene.map(), pointer_button::left, scene.press);
    int step = 0;
    for (auto _ : state) {
        // The offset runs over 20 to 59 across and 10 to 26 down, so successive moves always
        // differ; as 40 and 17 share no factor, a pair returns only after 680 steps.
        input.pointer_move(scene.map(), scene.press + int_point{20 + step % 40, 10 + step % 17});
        ++step;
    }
    input.pointer_up(scene.map(), pointer_button::left, scene.press);
}

void marker_drag_1000(benchmark::State& state) {
    marker_drag(state);
}
MESAFORM_BENCHMARK(marker_drag_1000)->Arg(1000)->Unit(benchmark::kMicrosecond);

void marker_drag_10000(benchmark::State& state) {
    marker_drag(state);
}
MESAFORM_BENCHMARK(marker_drag_10000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
