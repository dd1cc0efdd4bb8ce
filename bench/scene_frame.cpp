// One lit frame of the scene pane, against the same triangles drawn from ready arrays and read back.
#include <QApplication>
#include <vector>

#include "bench.h"
#include "document/doc.h"
#include "heightfield/surface/normals.h"
#include "images/io/picture_loading.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "terrain.h"
#include "terrain_view.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using quorin::FVector;

constexpr int side = 1025;
constexpr QSize pane_size{1280, 800};

// The scene that both benchmarks share, so that the pane's frame and the bare drawing show the
// same ground from the same camera.
struct lit_scene : bench::terrain_view {
    lit_scene() : terrain_view(side) {
        shown->camera.position.set(0, 1800, -2200);  // from where no slab is out of sight
        shown->camera.look_at({0, 250, 0});

        scene_pane& pane = shown->scene();
        pane.set_light_position({-800, 2000, 0});
        pane.aspects.general.solid.lighting = lighting_level::best;
        pane.aspects.objects.hf.alod = false;
        pane.surface().resize(pane_size);
        pane.surface().update_window();
    }
};

void scene_frame(benchmark::State& state) {
    lit_scene scene;
    for (auto _ : state) scene.shown->scene().RenderUsingOpenGL();
}
MESAFORM_BENCHMARK(scene_frame);

// Draws with the matrices and the light that the pane has left behind.
void gl_floor(benchmark::State& state) {
    lit_scene scene;
    scene_pane& pane = scene.shown->scene();
    const quorin::heightfield& hf = scene.document.hf;

    std::vector<FVector> positions;
    std::vector<FVector> normals;
    std::vector<GLuint> strips;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            positions.push_back(pane.base_shape().map_scene_point(column, hf.elevation(column, row), row));
            normals.push_back(normal_at(hf, column, row));
            // Each row adds 2 * side indices that alternate between itself and the next row: 0,
            // 1025, 1, 1026 and so on.
            strips.push_back(row * side + column);
            strips.push_back((row + 1) * side + column);
        }
    }
    const std::vector<FVector> colors(positions.size(), {0.2f, 0.6f, 0.2f});

    // Flips z in the current matrix. It multiplies what is there, so it must run once, before the
    // loop.
    glScalef(1, 1, -1);
    for (const GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY}) glEnableClientState(array);
    // OpenGL reads these arrays from our memory at each draw, so the vectors must not change or
    // move until the loop is done.
    glVertexPointer(3, GL_FLOAT, 0, positions.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glColorPointer(3, GL_FLOAT, 0, colors.data());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // 1025 rows of posts make 1024 strips of 2048 triangles. The loop must stop before the
        // last row, whose indices reach past the posts. Row 2 starts at index 4100.
        for (std::size_t row = 0; row + 1 < side; ++row) {
            glDrawElements(GL_TRIANGLE_STRIP, 2 * side, GL_UNSIGNED_INT, &strips[row * 2 * side]);
        }
        // Reading back waits for the drawing to finish; without it the loop could time little more
        // than the issuing of commands.
        pane.gl().read_pixels(pane.scene_dib());
    }
}
MESAFORM_BENCHMARK(gl_floor);

}  // namespace
