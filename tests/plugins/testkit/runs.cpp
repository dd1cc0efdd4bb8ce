// The kinds that run once and leave the journal alone, or that make a new state: "Gauge Report" (reporter), "Sum
// output" (outputter), "Ramp import" (inputter), "Left Half" (selector), "Peek" (viewer), "Flat Render" (renderer).
// What each found goes to plugin_calls, where the tests read it.
#include <GL/gl.h>

#include <cstdio>

#include "foundation/errors/exceptions.h"
#include "kit.h"
#include "plugins.h"
#include "sdk/core/host_table.h"
#include "sdk/core/selection_helpers.h"

namespace testkit {
namespace {

using mesaform::sdk::call_entry;
using mesaform::sdk::call_or_throw;
using mesaform::sdk::plugin;

// Shows the document's range in the status bar.
class gauge_report : public kit_plugin<plugin> {
public:
    explicit gauge_report(uint32_t index)
        : kit_plugin(index, MSF_KIND_REPORTER, 1, 0,
                     {"Gauge Report", "Shows the lowest and highest post", "reporter"}) {}

    void Run() override {
        float low = 0;
        float high = 0;
        call_or_throw<&MSF_HOST_TABLE::get_elevation_range>(MSF_DOCUMENT_SLOT, nullptr, &low, &high);
        char text[96];
        std::snprintf(text, sizeof text, "Gauge Report: %g to %g", low, high);
        call_or_throw<&MSF_HOST_TABLE::show_status_text>(text);
        set_value("gauge low", low);
        set_value("gauge high", high);
        set_value("gauge begin_modify", call_entry<&MSF_HOST_TABLE::begin_modify>(MSF_DOCUMENT_SLOT));
    }
};

// The sum of all posts, and whether the host let it change the document.
class sum_output : public kit_plugin<plugin> {
public:
    explicit sum_output(uint32_t index)
        : kit_plugin(index, MSF_KIND_OUTPUTTER, 1, 0, {"Sum output", "Adds up every post", "outputter"}) {}

    void Run() override {
        mesaform::sdk::doc_heightfield& source = document();
        const int32_t width = source.width();
        const int32_t breadth = source.breadth();
        double sum = 0;
        for (int32_t row = 0; row < breadth; ++row)
            for (int32_t column = 0; column < width; ++column) sum += source.elevation(column, row);
        set_value("sum", sum);
        set_value("sum begin_modify", call_entry<&MSF_HOST_TABLE::begin_modify>(MSF_DOCUMENT_SLOT));
    }
};

// Elevation column + 10 x row.
class ramp_import : public kit_plugin<plugin> {
public:
    explicit ramp_import(uint32_t index)
        : kit_plugin(index, MSF_KIND_INPUTTER, 1, 0, {"Ramp import", "Makes a ramp: column + 10 x row", "inputter"}) {}

    void Run() override {
        mesaform::sdk::doc_heightfield& target = document();
        target.begin_modify();
        const int32_t width = target.width();
        const int32_t breadth = target.breadth();
        for (int32_t row = 0; row < breadth; ++row)
            for (int32_t column = 0; column < width; ++column)
                target.set_elevation(column, row, static_cast<float>(column + 10 * row));
        target.end_modify();
    }
};

// Selects the columns left of the middle, fully.
class left_half : public kit_plugin<plugin> {
public:
    explicit left_half(uint32_t index)
        : kit_plugin(index, MSF_KIND_SELECTOR, 1, 2, {"Left Half", "Selects the left half", "selector"}) {}

    void Run() override {
        int32_t width = 0;
        int32_t breadth = 0;
        call_or_throw<&MSF_HOST_TABLE::get_heightfield_size>(MSF_DOCUMENT_SLOT, &width, &breadth);
        call_or_throw<&MSF_HOST_TABLE::begin_selection_change>(MSF_DOCUMENT_SLOT);
        const MSF_RECT left{0, 0, width / 2 - 1, breadth - 1};
        mesaform::sdk::set_selection_in_rect(MSF_DOCUMENT_SLOT, nullptr, 0);
        if (left.right >= 0 && !mesaform::sdk::set_selection_in_rect(MSF_DOCUMENT_SLOT, &left, 1))
            throw MSF_HOST_REFUSED;
        call_or_throw<&MSF_HOST_TABLE::end_selection_change>(MSF_DOCUMENT_SLOT);
    }
};

struct drawn_pixels {
    int calls = 0;
    int rows_sum = 0;
    int columns_sum = 0;
};

int32_t count_pixel(MSF_DRAW_MAP_PIXEL* pixel, void* user_value) {
    auto& drawn = *static_cast<drawn_pixels*>(user_value);
    ++drawn.calls;
    drawn.rows_sum += pixel->row;
    drawn.columns_sum += pixel->column;
    return 1;
}

// Reads the view record and has the map's colours of the first 10 x 10 heixels handed over on 20 x 20 pixels.
class peek : public kit_plugin<plugin> {
public:
    explicit peek(uint32_t index)
        : kit_plugin(index, MSF_KIND_VIEWER, 1, 0, {"Peek", "Looks at the view and the map", "viewer"}) {}

    void Run() override {
        MSF_VIEW_RECORD view{};
        view.size = MSF_VIEW_RECORD_SIZE;
        double axes[9] = {};
        set_value("peek view", call_entry<&MSF_HOST_TABLE::get_view_record>(&view, axes));
        set_value("peek view slot", view.slot);
        set_value("peek pane width", view.pane.right - view.pane.left + 1);

        MSF_DRAW_MAP_RECORD map{};
        map.version = MSF_DRAW_MAP_VERSION;
        map.source = {0, 0, 9, 9};
        map.destination = {0, 0, 19, 19};
        map.enabled = 1;
        drawn_pixels drawn;
        set_value("peek draw", call_entry<&MSF_HOST_TABLE::draw_map>(&map, count_pixel, &drawn));
        set_value("peek calls", drawn.calls);
        set_value("peek rows sum", drawn.rows_sum);
        set_value("peek columns sum", drawn.columns_sum);
    }
};

// Clears to the sky's colour and draws one red triangle in the upper half of the picture, whatever the target's
// matrices, so that a picture read back upside down shows it in the lower half. It notes what the scene description
// told it, reports half its progress and presents once. A "render fails" value of 1 makes it fail after drawing.
class flat_render : public kit_plugin<plugin> {
public:
    explicit flat_render(uint32_t index)
        : kit_plugin(index, MSF_KIND_RENDERER, 1, 0, {"Flat Render", "Draws a red triangle on the sky", "renderer"}) {}

    void Run() override {
        const double red = described("/rendererinfo/sky/color/red");
        const double green = described("/rendererinfo/sky/color/green");
        const double blue = described("/rendererinfo/sky/color/blue");
        set_value("render fov", described("/rendererinfo/camera/FOV"));
        int32_t projection = -1;
        call_or_throw<&MSF_HOST_TABLE::get_int_property>(nullptr, "/rendererinfo/camera/projection", &projection);
        set_value("render projection", projection);
        set_value("render camera y", described("/rendererinfo/camera/pos/y"));
        set_value("render looks down", described("/rendererinfo/camera/orientation/forward/y"));

        glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        for (const GLenum off : {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE, GL_FOG, GL_BLEND}) {
            glDisable(off);
        }
        glColor3f(1, 0, 0);
        glBegin(GL_TRIANGLES);
        glVertex2f(-0.5f, 0.25f);
        glVertex2f(0.5f, 0.25f);
        glVertex2f(0, 0.75f);
        glEnd();
        glPopAttrib();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);

        // What the user's Escape answers here stops the render once the plug-in returns.
        set_value("render progress", call_entry<&MSF_HOST_TABLE::set_progress>(0.5f));
        set_value("render present", call_entry<&MSF_HOST_TABLE::present_render>());
        if (plugin_calls_value(module, "render fails") == 1) throw quorin::string_error{"the render broke"};
    }

private:
    static double described(const char* path) {
        double value = 0;
        call_or_throw<&MSF_HOST_TABLE::get_double_property>(nullptr, path, &value);
        return value;
    }
};

}  // namespace

std::unique_ptr<plugin> make_gauge_report(uint32_t index) {
    return std::make_unique<gauge_report>(index);
}
std::unique_ptr<plugin> make_sum_output(uint32_t index) {
    return std::make_unique<sum_output>(index);
}
std::unique_ptr<plugin> make_ramp_import(uint32_t index) {
    return std::make_unique<ramp_import>(index);
}
std::unique_ptr<plugin> make_left_half(uint32_t index) {
    return std::make_unique<left_half>(index);
}
std::unique_ptr<plugin> make_peek(uint32_t index) {
    return std::make_unique<peek>(index);
}
std::unique_ptr<plugin> make_flat_render(uint32_t index) {
    return std::make_unique<flat_render>(index);
}

}  // namespace testkit
