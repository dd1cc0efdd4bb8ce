// Blur/Sharpen: pulls each heixel towards the mean of its neighbourhood, or with the right button pushes it away.
#include "document/doc.h"
#include "tools/brushes/brush_tool.h"
#include "tools/brushes/brush_tools.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/brushes/dabs/dab_frame.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"

namespace mesaform {
namespace {

using quorin::heightfield;
using quorin::int_rect;

// Those of the neighbours; the heixel's own is 1.
constexpr float edge_weight = 0.9854f;
constexpr float corner_weight = 0.5366f;
// The sum 1 + 4 × 0.9854 + 4 × 0.5366, which must be changed along with the weights above.
constexpr float all_weights = 7.088f;

constexpr float sharpening = 0.2f;

// Both means sum differences from the heixel, so that level ground stays exactly where it is.
float inner_mean(const heightfield& hf, int x, int z) {
    // Reads all eight neighbours without checking bounds, so the heixel must not lie on the
    // heightfield's border. One edge neighbour that is 7.088 higher raises the mean by 0.9854.
    const float own = hf.elevation(x, z);
    const auto rise = [&](int dx, int dz) { return hf.elevation(x + dx, z + dz) - own; };
    const float edges = rise(0, -1) + rise(-1, 0) + rise(1, 0) + rise(0, 1);
    const float corners = rise(-1, -1) + rise(1, -1) + rise(-1, 1) + rise(1, 1);
    return own + (edges * edge_weight + corners * corner_weight) / all_weights;
}

// Clips the three-by-three square to the heightfield and divides by the weights it really met: at
// a corner 1 + 2 × 0.9854 + 0.5366 = 3.5074. The heixel itself adds a weight of 1, so the divisor
// is never zero.
float border_mean(const heightfield& hf, int x, int z) {
    constexpr float weight_by_steps[] = {1, edge_weight, corner_weight};
    const float own = hf.elevation(x, z);
    const int_rect around = int_rect{x, z, x, z}.inflated(1).intersected(hf.extents());
    float rises = 0;
    float weights = 0;
    for (int row = around.top; row <= around.bottom; ++row) {
        for (int column = around.left; column <= around.right; ++column) {
            // The index counts the directions in which the neighbour is offset: 0 for the heixel
            // itself, 1 for an edge, 2 for a corner.
            const float weight = weight_by_steps[(row != z) + (column != x)];
            rises += (hf.elevation(column, row) - own) * weight;
            weights += weight;
        }
    }
    return own + rises / weights;
}

// The means of the dab's heixels, each at its place in the footprint.
void take_means(const heightfield& hf, const dab_frame& frame, heightfield& means) {
    // One heixel in from each side, where every neighbour exists and the quicker fixed sum will
    // do.
    const int_rect inner = hf.extents().inflated(-1);
    frame.for_each_run([&](const int_rect& run, std::span<const float>) {
        const int z = run.top;
        // Results are placed relative to the footprint's top left corner, and apply_dab must
        // subtract the same offsets when it reads them.
        const std::span<float> results = means.row(z - frame.footprint.top).subspan(run.left - frame.footprint.left);
        for (int x = run.left; x <= run.right; ++x) {
            results[x - run.left] = inner.contains(x, z) ? inner_mean(hf, x, z) : border_mean(hf, x, z);
        }
    });
}

class blur_tool_edit : public brushtool_hf_edit {
public:
    explicit blur_tool_edit(bool sharpen)
        : brushtool_hf_edit(sharpen ? "Sharpen Tool" : "Blur Tool"), sharpen_(sharpen) {}

    void apply_dab(doc_state& state, const recorded_event& dab) override {
        const dab_frame frame = clip_dab(state, centre_of(dab), mask_for(dab.device));
        heightfield& means = toolbox().blur_buffer();
        // All the means are taken before paint_dab changes anything. Doing both in one pass would
        // let heixels already blurred leak into the means of their neighbours.
        take_means(state.hf, frame, means);

        const auto new_elevation = [&](const dab_cell& cell) {
            const float mean = means.elevation(cell.column - frame.footprint.left, cell.row - frame.footprint.top);
            // Sharpening goes a fifth of the difference beyond the present elevation: 10 with a
            // mean of 5 becomes 11. Blurring aims at the mean itself, and the pressure is applied
            // afterwards to either.
            const float filtered = sharpen_ ? cell.elevation + (cell.elevation - mean) * sharpening : mean;
            return cell.towards(filtered, dab.device.pressure);
        };
        paint_dab(state, frame, new_elevation, [](const dab_cell& cell) { return cell.selected != 0; });
    }

private:
    bool sharpen_;
};

class blur_tool : public brush_tool {
public:
    // In the default unit, percent, this keeps a dab at half the brush's size even at no pressure.
    blur_tool() : brush_tool(tool_id::blur, "Blur") { brush_data.sizemin = 50; }

    bool takes_right_button() const override { return true; }

    void build_settings_panel(tool_settings_panel& panel) override {
        brush_tool::build_settings_panel(panel);
        panel.set_title("Blur/Sharpen Tool Settings");
    }

private:
    std::unique_ptr<doc_edit> make_edit(const tool_event& press) override {
        // The press alone decides between blurring and sharpening, and the edit holds that choice
        // for its whole life.
        return std::make_unique<blur_tool_edit>(wants_alternate(press.device));
    }
};

}  // namespace

std::unique_ptr<tool> make_blur_tool() {
    return std::make_unique<blur_tool>();
}

}  // namespace mesaform
