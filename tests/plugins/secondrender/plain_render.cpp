// A second renderer module beside testkit.mtf: "Plain Render...", which clears the picture to the colour of its
// settings and draws nothing else. Its dialog turns the colour from green to blue and back; About tells which. While
// it renders it maps the grid corner (0, 0, 0) and the post (4, 10, 2) through transform_point and notes what it got.
#include <GL/gl.h>

#include <memory>

#include "foundation/errors/exceptions.h"
#include "plugin_calls.h"
#include "sdk/core/host_table.h"
#include "sdk/core/plugin.h"
#include "sdk/core/plugin_dll.h"

namespace secondrender {
namespace {

using mesaform::sdk::call_entry;
using mesaform::sdk::plugin;

constexpr const char* module = "secondrender";

struct render_settings {
    int32_t blue;  // 0 clears to green, 1 to blue
};

class plain_render : public plugin {
public:
    explicit plain_render(uint32_t index) : plugin(index, MSF_KIND_RENDERER, 2, 1) {}

    void About(mesaform::sdk::about_answer& answer) override {
        switch (answer.code()) {
            case MSF_ABOUT_NAME: answer.text("Plain Render..."); break;
            case MSF_ABOUT_CATEGORY: answer.text("renderer"); break;
            case MSF_ABOUT_AUTHOR: answer.text("The Mesaform developers"); break;
            case MSF_ABOUT_DESCRIPTION: answer.text("Clears the picture to one colour"); break;
            case MSF_ABOUT_SETTINGS_SIZE: answer.integer(sizeof(render_settings)); break;
            case MSF_ABOUT_SETTINGS_TEXT: answer.text(settings<render_settings>().blue ? "Blue" : "Green"); break;
            default: break;
        }
    }

    void InitSettings(void* block) override { static_cast<render_settings*>(block)->blue = 0; }

    void UI(int32_t& result) override {
        render_settings& chosen = settings<render_settings>();
        chosen.blue = chosen.blue ? 0 : 1;
        plugin_calls_note(module, "dialog");
        result = MSF_DIALOG_RUN;
    }

    void Run() override {
        plugin_calls_note(module, "render");
        const bool blue = settings<render_settings>().blue != 0;
        glClearColor(0, blue ? 0 : 1, blue ? 1 : 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        map("corner", {0, 0, 0});
        map("post", {4, 10, 2});
    }

private:
    static void map(const std::string& name, MSF_VEC3 point) {
        MSF_VEC3 mapped{};
        plugin_calls_set_value(module, (name + " answer").c_str(),
                               call_entry<&MSF_HOST_TABLE::transform_point>(0, &point, &mapped));
        plugin_calls_set_value(module, (name + " x").c_str(), mapped.x);
        plugin_calls_set_value(module, (name + " y").c_str(), mapped.y);
        plugin_calls_set_value(module, (name + " z").c_str(), mapped.z);
    }
};

class second_render_dll : public mesaform::sdk::plugin_dll {
public:
    int32_t count() const override { return 1; }
    std::unique_ptr<plugin> create(uint32_t index) override {
        if (index != 1) throw quorin::code_error{static_cast<int>(index)};
        return std::make_unique<plain_render>(index);
    }
};

}  // namespace
}  // namespace secondrender

std::unique_ptr<mesaform::sdk::plugin_dll> mesaform::sdk::make_plugin_dll() {
    return std::make_unique<secondrender::second_render_dll>();
}
