// The brush settings dialog.
#include <gmock/gmock.h>

#include <array>

#include "brush_fixture.h"
#include "tools/tool_plugin.h"

namespace {

using namespace mesaform;

// Scripts a user for the brush settings dialog, runs the command that opens it, then reads the
// brush data that the toolbox holds. The first test loads the toolbox again after OK, so its
// values must survive a trip through the file. The second hands the toolbox two idle plug-in
// brushes that share one row of the dialog, and finds their data by the ids they were given.
class idle_brush_plugin : public tool_plugin {
public:
    explicit idle_brush_plugin(std::string name) : name_(std::move(name)) {}

    traits declared() const override { return {.name = name_, .kind = tool_kind::brush}; }
    void set_tool_id(tool_id given) override { id = given; }
    void take_use() override {}
    void release_use() override {}
    int send(doc_state*, tool_event&) override { return 0; }
    std::unique_ptr<doc_edit> make_edit(tool&, const tool_event&) override { return nullptr; }

    tool_id id{};

private:
    std::string name_;
};

// The cast to a reference throws std::bad_cast when the tool is not a brush.
const integer_brush_data& data_of(tool_id id) {
    return dynamic_cast<brush_tool&>(*toolbox().tool_at(id)).brush_data;
}

using brush_settings = test::brush_fixture;

TEST_F(brush_settings, are_checked_and_stored_only_on_ok) {
    user.expect("Brush Tool Settings", [](test::dialog_driver& dialog) { dialog.set("Dig scale", 5).cancel(); });
    test::run_command("tools.brush_settings");
    EXPECT_EQ(data_of(tool_id::dig).scale, 100);

    user.expect("Brush Tool Settings", [](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Smudge scale"), "90");
        // A refusal leaves the dialog open with its entries, so the gamma of 2.5 typed beside a
        // refused scale of 0 is still stored by the later OK.
        EXPECT_NE(dialog.set("Tween gamma", 0.05).refusal(), "");
        EXPECT_NE(dialog.set("Tween gamma", 2.5).set("Raise scale", 0).refusal(), "");
        dialog.set("Raise scale", 1).set("Flatten unit", "pixels");
        dialog.set("Rubberstamp clamp low", 100).set("Rubberstamp clamp high", 0).ok();
    });
    test::run_command("tools.brush_settings");

    toolbox().init(nullptr);  // reads the file
    EXPECT_EQ(data_of(tool_id::tween).gamma, 2.5f);
    EXPECT_EQ(data_of(tool_id::raise).scale, 1);
    EXPECT_EQ(data_of(tool_id::flatten).sizeu, 1);
    EXPECT_EQ(data_of(tool_id::clone).clamplo, 100);
}

TEST_F(brush_settings, plugins_take_turns_in_the_last_row) {
    idle_brush_plugin erode("Erode"), scatter("Scatter");
    toolbox().init(nullptr, std::array<tool_plugin*, 2>{&erode, &scatter});
    user.expect("Brush Tool Settings", [](test::dialog_driver& dialog) {
        // A scale of 0 also blocks the change of plug-in, so the row stays on Erode.
        dialog.set("Plug-in scale", 0).set("Plug-in", "Scatter");
        EXPECT_EQ(dialog.text("Plug-in"), "Erode");
        dialog.set("Plug-in scale", 30).set("Plug-in", "Scatter");
        EXPECT_EQ(dialog.text("Plug-in scale"), "100");
        dialog.set("Plug-in scale", 60).set("Plug-in", "Erode");
        EXPECT_EQ(dialog.text("Plug-in scale"), "30");
        dialog.set("Plug-in gamma", 3).ok();
    });
    test::run_command("tools.brush_settings");
    EXPECT_EQ(data_of(erode.id).scale, 30);
    EXPECT_EQ(data_of(erode.id).gamma, 3);
    EXPECT_EQ(data_of(scatter.id).scale, 60);
    // The plug-ins are locals passed by pointer, so the toolbox shuts down before they go out of
    // scope.
    toolbox().shutdown();
}

}  // namespace
