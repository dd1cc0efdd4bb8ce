// Pointer input: presses, drags, clicks and the context menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "views/input/pointer_input_context.h"

namespace {

using namespace mesaform;
using quorin::int_point;
using enum pointer_button;

struct recording_tool : pointer_tool {
    std::string heard;  // such as "down 1,2; drag 1,2; "
    tool_event last{};
    bool right_button = false;
    bool double_clicks = false;
    // Run before the event is recorded: a hook that throws keeps the event out of heard, and one
    // that calls into the context does so in the middle of a dispatch.
    std::function<void()> also;

    tool_id id() const override { return tool_id::dig; }
    void attach(view*) override {}
    view* attached_view() const override { return nullptr; }
    bool takes_right_button() const override { return right_button; }
    bool accepts_double_click() const override { return double_clicks; }

    void dispatch(const tool_event& event) override {
        // Indexed by the event code, so the names have to stand in the order of the codes.
        static constexpr const char* names[] = {"hover", "down", "drag", "up", "rdown", "rdrag", "rup"};
        if (also) also();
        heard += quorin::format_text("%s %d,%d; ", names[event.code], event.position.pane_x, event.position.pane_y);
        last = event;
    }
};

// The fixture plays both parts that the context talks to, the port and the source of tools. It
// does not own the context, so its destructor has to withdraw both before they are gone.
struct pointer : ::testing::Test, pointer_input_port, tool_source {
    pointer_input_context& input = pointer_input();
    recording_tool tool;
    recording_tool other;  // the pan tool and the eraser
    pointer_tool* offered = &tool;
    quorin::stylus_state stylus;
    bool misses = false;
    int ups = 0;
    int menus = 0;

    pointer() { set_tool_source(this); }
    ~pointer() override {
        input.forget(*this);
        set_tool_source(nullptr);
    }

    pointer_tool* tool_at(tool_id id) override { return id == tool_id::flatten ? &other : nullptr; }

    // x is set before the throw and y after it, so a failed call leaves a trace: a press at 1,1 is
    // heard as 1,0.
    void fill_event(int_point point, const pointer_tool*, MSF_TOOL_EVENT_CODE, pointer_position& position) override {
        position.pane_x = point.x;
        if (misses) throw quorin::text_error("sky");
        position.pane_y = point.y;
    }
    quorin::stylus_state tablet_sample() const override { return stylus; }
    // button comes in by reference. The middle one goes back as left, so the other tool hears an
    // ordinary down, drag and up.
    pointer_tool* tool_for_button(pointer_button& button) override {
        if (button != middle) return offered;
        button = left;
        return &other;
    }
    void attach_tool(pointer_tool&) override {}
    void after_up(pointer_tool*, int_point) override { ++ups; }
    void right_click_without_tool(int_point) override { ++menus; }

    void down(pointer_button button, int x, int y) { input.pointer_down(*this, button, {x, y}); }
    void move(int x, int y) { input.pointer_move(*this, {x, y}); }
    void up(pointer_button button, int x, int y) { input.pointer_up(*this, button, {x, y}); }
    // Hands over the text and empties it, so each expectation covers what came since the last one.
    std::string heard() { return std::exchange(tool.heard, {}); }
};

TEST_F(pointer, every_press_has_a_drag_before_its_up) {
    down(left, 1, 2);
    up(left, 1, 2);
    EXPECT_EQ(heard(), "down 1,2; drag 1,2; up 1,2; ");

    down(left, 1, 2);
    move(5, 5);
    move(5, 5);
    up(left, 5, 5);
    EXPECT_EQ(heard(), "down 1,2; drag 5,5; up 5,5; ");

    down(left, 1, 2);
    move(5, 5);
    // Released away from the last move, so one more drag is heard at 5,5 before the up at 9,9. The
    // move that follows is a hover.
    up(left, 9, 9);
    move(8, 8);
    EXPECT_EQ(heard(), "down 1,2; drag 5,5; drag 5,5; up 9,9; hover 8,8; ");
}

TEST_F(pointer, a_click_may_move_by_the_tolerance) {
    down(left, 10, 10);
    // 3 away on both axes is still a click, and 4 on one axis is not. Coming back to the start
    // does not undo that.
    move(13, 7);
    EXPECT_TRUE(input.still_click());
    move(10, 14);
    move(10, 10);
    EXPECT_FALSE(input.still_click());
}

TEST_F(pointer, events_carry_the_keys_the_button_and_the_stylus) {
    stylus.pressure = 0.25f;
    stylus.button_2 = true;
    input.set_held_keys(MSF_DEVICE_CONTROL | MSF_DEVICE_RIGHT_BUTTON);
    move(3, 3);
    EXPECT_EQ(tool.last.device.flags, 0x8Au);
    EXPECT_EQ(tool.last.device.pressure, 0.25f);
    EXPECT_EQ(tool.last.device.tilt[1], 1);

    tool.right_button = true;
    input.set_held_keys(MSF_DEVICE_SHIFT);
    down(right, 3, 3);
    up(right, 3, 3);
    EXPECT_EQ(tool.last.device.flags, 0x91u);
    EXPECT_EQ(heard(), "hover 3,3; rdown 3,3; rdrag 3,3; rup 3,3; ");
    EXPECT_EQ(menus, 0);
}

TEST_F(pointer, a_right_click_that_no_tool_takes_opens_the_menu) {
    down(right, 1, 1);
    // With a tool on offer that refuses the right button, the menu opens even after a long move.
    // With no tool at all, a move like this keeps the menu away.
    move(20, 20);
    up(right, 20, 20);
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(menus, 1);

    offered = nullptr;
    down(right, 1, 1);
    up(right, 1, 1);
    EXPECT_EQ(menus, 2);

    // That was a spin of the scene.
    down(right, 1, 1);
    move(20, 20);
    up(right, 20, 20);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(ups, 2);
}

TEST_F(pointer, neither_another_button_nor_another_tool_disturbs_a_press) {
    down(left, 1, 1);
    down(right, 2, 2);
    up(right, 2, 2);
    // The press stays with the tool that heard its down, whatever is offered later.
    offered = &other;
    input.tool_changed(*this);
    move(3, 3);
    up(left, 3, 3);
    EXPECT_EQ(heard(), "down 1,1; drag 3,3; up 3,3; ");
    EXPECT_EQ(menus, 0);
}

TEST_F(pointer, a_lost_release_is_made_up) {
    down(left, 1, 1);
    down(left, 2, 2);
    input.pointer_proximity(true);
    EXPECT_EQ(heard(), "down 1,1; drag 1,1; up 1,1; down 2,2; ");
    input.pointer_proximity(false);
    // The loss of proximity has already ended the press at 2,2, so the real release at 4,4 is not
    // heard.
    up(left, 4, 4);
    EXPECT_EQ(heard(), "drag 2,2; up 2,2; ");
}

TEST_F(pointer, a_press_that_a_tools_dialog_ends_waits_for_the_tool) {
    // The hook runs before the down is recorded, so an up sent at once from end_press would be
    // heard ahead of the down. The order below shows that it waits for the dispatch to return. The
    // hook runs again for the drag and the up, so end_press must bear being repeated.
    tool.also = [this] { input.end_press(); };
    down(left, 1, 1);
    EXPECT_EQ(heard(), "down 1,1; drag 1,1; up 1,1; ");
    EXPECT_FALSE(input.down());
}

TEST_F(pointer, the_eraser_and_the_middle_button_have_tools_of_their_own) {
    down(middle, 1, 1);
    up(middle, 1, 1);
    stylus.cursor_flag = true;
    move(2, 2);
    down(left, 2, 2);
    up(left, 2, 2);
    EXPECT_EQ(other.heard, "down 1,1; drag 1,1; up 1,1; hover 2,2; down 2,2; drag 2,2; up 2,2; ");
    EXPECT_EQ(heard(), "");
}

TEST_F(pointer, a_double_click_is_a_press_unless_the_tool_wants_it) {
    input.pointer_double_click(*this, left, {1, 1});
    EXPECT_FALSE(input.double_clicked());
    up(left, 1, 1);
    EXPECT_EQ(heard(), "down 1,1; drag 1,1; up 1,1; ");

    tool.double_clicks = true;
    input.pointer_double_click(*this, left, {1, 1});
    // A tool that accepts double clicks hears no down here, and so no drag is made up before the
    // up.
    up(left, 1, 1);
    EXPECT_EQ(heard(), "up 1,1; ");
    EXPECT_TRUE(input.double_clicked());
}

TEST_F(pointer, failures_do_not_break_the_sequence) {
    misses = true;
    tool.also = [] { throw quorin::text_error("no memory"); };
    // The down is not recorded, as the hook throws first, but the press is on all the same: its
    // release still brings a drag and an up.
    down(left, 1, 1);
    tool.also = nullptr;
    up(left, 1, 1);
    EXPECT_EQ(heard(), "drag 1,0; up 1,0; ");
}

TEST_F(pointer, there_is_one_context) {
    EXPECT_THROW(pointer_input_context second, quorin::text_error);
}

}  // namespace
