// For strokes that a mouse cannot make, or that must be repeated on other documents: the events go straight to the
// tool.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "support/exact_undo.h"
#include "support/grids.h"
#include "support/tool_fixture.h"
#include "tools/brushes/brush_tool.h"

namespace test {

struct stylus_point {
    int column;
    int row;
    float pressure = 1;
    std::uint32_t flags = 0;
};

class brush_fixture : public tool_fixture {
protected:
    using tool_id = mesaform::tool_id;

    mesaform::brush_tool& start_brush(tool_id id, int size) {
        auto& brush = dynamic_cast<mesaform::brush_tool&>(start(id));
        brush.set_brush_size(size);
        return brush;
    }

    void shape_ground(const elevation_function& elevation) { set_terrain(grid(64, 64, elevation)); }
    float at(int column, int row) const { return document.hf.elevation(column, row); }
    const mesaform::doc_edit& last_edit() const { return document.journal.edit_at(document.journal.position()); }

    // A press at the first point, a drag to each, and a release at the last. The tool need not be the current one.
    static void stroke(mesaform::view& target, tool_id id, const std::vector<stylus_point>& path, bool right = false) {
        mesaform::tool& brush = *mesaform::toolbox().tool_at(id);
        mesaform::view* const before = brush.attached_view();
        brush.attach(&target);
        const auto send = [&](int left_code, const stylus_point& point) {
            mesaform::tool_event event{};
            event.code = right ? left_code - MSF_TOOL_LEFT_DOWN + MSF_TOOL_RIGHT_DOWN : left_code;
            event.position.column = point.column;
            event.position.row = point.row;
            event.position.grid_x = static_cast<float>(point.column) - 0.5f;  // as the map has it at 1:1
            event.position.grid_z = static_cast<float>(point.row) - 0.5f;
            event.position.inside = target.document().hf.extents().contains(point.column, point.row);
            event.device.pressure = point.pressure;
            event.device.flags = point.flags | (right ? MSF_DEVICE_RIGHT_BUTTON : MSF_DEVICE_LEFT_BUTTON);
            brush.dispatch(event);
        };
        send(MSF_TOOL_LEFT_DOWN, path.front());
        for (const stylus_point& point : path) send(MSF_TOOL_LEFT_DRAG, point);
        send(MSF_TOOL_LEFT_UP, path.back());
        brush.attach(before);
    }

    void stroke(const std::vector<stylus_point>& path, bool right = false) {
        stroke(*view, mesaform::toolbox().current_tool_id(), path, right);
    }

    // For expect_exact_undo.
    static doc_step stroke_step(tool_id id, std::vector<stylus_point> path, bool right = false) {
        return [=](mesaform::doc& target) {
            mesaform::view own_view(target);
            stroke(own_view, id, path, right);
        };
    }
};

}  // namespace test
