// The brush engine: pressure, the cache of masks, dabs and strokes.
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <functional>

#include "brush_fixture.h"
#include "settings/prefs.h"
#include "settings/user_elevs.h"
#include "support/edits_fixture.h"
#include "tools/brushes/brushtool_edit.h"
#include "views/input/pointer_input_context.h"

namespace {

using namespace mesaform;

TEST(brush_data, maps_pressure_and_minimum_size) {
    MSF_DEVICE_STATE device{.pressure = 0.25f};
    // The shaped pressure is 0.25 squared and stays unclamped; the pressure is that same value
    // raised to the lower clamp.
    pressure_mapping{.gamma = 2, .clamplo = 0.1f}.apply(device);
    EXPECT_EQ(device.shaped_pressure, 0.0625f);
    EXPECT_EQ(device.pressure, 0.1f);

    device.pressure = 1;
    // The scale comes before the clamp: 0.9 is cut to 0.5.
    pressure_mapping{.scale = 0.9f, .clamphi = 0.5f}.apply(device);
    EXPECT_EQ(device.pressure, 0.5f);

    integer_brush_data data;
    EXPECT_EQ(data.min_size_px(25), 3);
    // With sizeu at 1 the minimum is a fixed 10 pixels, but no more than the brush itself, hence 7
    // for a brush of 7.
    data.sizeu = 1;
    EXPECT_EQ(data.min_size_px(25), 10);
    EXPECT_EQ(data.min_size_px(7), 7);
}

TEST(round_brush_cache, drops_the_oldest_masks_however_much_they_are_used) {
    round_brush_cache cache;
    const round_brush* first = &cache.lookup(10, brush_falloff::hard);
    const round_brush* second = &cache.lookup(10, brush_falloff::cosine);
    // A repeated lookup returns the same mask and adds nothing: two masks of 10 by 10 floats take
    // 800 bytes.
    EXPECT_EQ(&cache.lookup(10, brush_falloff::hard), first);
    EXPECT_EQ(cache.total(), 800u);

    cache.set_capacity(500);
    // Room for one mask is left. The hard one goes although it was asked for last, since age
    // counts and not use; `first` must not be followed from here on.
    EXPECT_EQ(cache.head(), second);
    // Asking for it again makes it anew, which pushes out the cosine mask.
    EXPECT_EQ(cache.lookup(10, brush_falloff::hard).style(), brush_falloff::hard);
    EXPECT_EQ(cache.count(), 1u);

    cache.set_capacity(0);
    // The mask just asked for is kept even when it alone exceeds the capacity, so the reference
    // stays good for the caller.
    EXPECT_EQ(cache.lookup(200, brush_falloff::linear).diameter(), 200);
}

// Raise, flat, by 1 for each dab.
class brush_engine : public test::brush_fixture {
protected:
    // Field 0 holds the size and field 1 the strength. At full pressure a post then counts the
    // dabs that have covered it.
    brush_tool& start_raising(int size) {
        brush_tool& brush = start_brush(tool_id::raise, size);
        choose_in_list(0, "Flat");
        type_into_field(1, "1 px");
        return brush;
    }

    // Meaningful on ground that started at zero; a post raised and lowered back would be missed.
    long changed_posts() const {
        return std::ranges::count_if(document.hf.elevations(), [](float post) { return post != 0; });
    }
};

TEST_F(brush_engine, a_click_is_one_dab_and_one_undo_step) {
    start_raising(5);
    type_into_field(1, "0.5 px");
    click({20, 30});
    // A disc 5 across is the 5 by 5 square without its four corners. (22, 31) lies about 2.24 from
    // the centre, within the radius of 2.5.
    EXPECT_EQ(changed_posts(), 21);
    EXPECT_EQ(at(22, 31), 0.5f);
    EXPECT_EQ(document.hf.current_max(), 0.5f);
    EXPECT_EQ(last_edit().title, "Raise Tool");
    EXPECT_EQ(last_edit().description, "Raise Tool (1 points)");
    document.undo();
    EXPECT_EQ(changed_posts(), 0);
}

TEST_F(brush_engine, size_text_is_clamped_and_bad_texts_are_refused) {
    const brush_tool& brush = start_raising(5);
    type_into_field(0, "500");
    EXPECT_EQ(panel.text(0), "200 px");
    EXPECT_EQ(brush.brush_size(), 200);
    type_into_field(0, "-3 px");
    EXPECT_EQ(panel.text(0), "1 px");

    // What reads as no size or strength in this document is refused at its field, which shows what did read again.
    const std::size_t messages = user.messages().size();
    // A percentage is no size and an angle no strength, so these two texts account for the two
    // messages. "3 m" does read as a size here, and the click shows that the strength is still 1.
    type_into_field(0, "50%");
    EXPECT_EQ(panel.text(0), "1 px");
    type_into_field(0, "3 m");
    EXPECT_EQ(brush.brush_size(), 3);
    type_into_field(1, "3 deg");
    EXPECT_EQ(panel.text(1), "1 px");
    EXPECT_EQ(user.messages().size(), messages + 2);
    click({20, 20});
    EXPECT_EQ(at(20, 20), 1);
}

TEST_F(brush_engine, diameter_follows_the_pressure_power_and_strength_the_mapped_pressure) {
    brush_tool& brush = start_raising(20);
    brush.brush_data.gamma = 2;
    brush.brush_data.clamplo = 50;
    brush.brush_data.sizemin = 0;
    // The size uses the shaped pressure, 0.5 squared, so 20 shrinks to 5 and covers 21 posts. The
    // strength uses the clamped one, which the lower limit of 50 percent lifts from 0.25 to 0.5.
    stroke({{20, 20, 0.5f}});  // a quarter of 20 across
    EXPECT_EQ(changed_posts(), 21);
    EXPECT_EQ(at(20, 20), 0.5f);

    // With no pressure and no minimum size the brush still covers one heixel.
    stroke({{40, 40, 0}});
    EXPECT_EQ(changed_posts(), 22);
}

TEST_F(brush_engine, a_continuous_line_starts_from_the_last_recorded_event) {
    start_raising(1);
    toolbox().brush_continuously = true;
    // The second event repeats the place of the first and is not recorded, so the line runs from
    // pressure 0 to 1 over ten columns: 0.1 at column 1, 0.7 at column 7. Starting from 0.9 would
    // give 0.91 at column 1. Column 0 gets a dab of nothing, which leaves ten changed posts.
    stroke({{0, 0, 0}, {0, 0, 0.9f}, {10, 3, 1}});
    toolbox().brush_continuously = false;
    EXPECT_EQ(changed_posts(), 10);
    EXPECT_FLOAT_EQ(at(1, 0), 0.1f);
    EXPECT_FLOAT_EQ(at(7, 2), 0.7f);
    EXPECT_EQ(at(10, 3), 1);
}

TEST_F(brush_engine, a_full_stroke_places_no_more_dabs) {
    start_raising(1);
    std::vector<test::stylus_point> path;
    // The places alternate because an event at the place of the last would not be recorded. Ten
    // more are sent than the 3000 a stroke can hold.
    for (int i = 0; i < 3010; ++i) path.push_back({i % 2, 0});
    stroke(path);
    EXPECT_EQ(at(0, 0) + at(1, 0), 3000);
}

TEST_F(brush_engine, obeys_selection_and_editing_limits_but_not_the_work_area) {
    start_raising(15);
    test::select(document, {20, 20, 22, 22});
    // About a quarter of full selection, so that post rises by a quarter of 1.
    document.selection.set_value(21, 20, 0x4000);
    // The work area lies apart from the selection; if the brush obeyed it, nothing would change.
    document.hf.set_work_area({0, 0, 5, 5});
    // The upper limit cuts the full rise of 1 to 0.75.
    document.hf.set_edit_limits({-10, 0.75f});
    click({20, 20});
    EXPECT_EQ(changed_posts(), 9);
    EXPECT_EQ(at(22, 22), 0.75f);
    EXPECT_NEAR(at(21, 20), 0.25f, 1e-4);
}

TEST_F(brush_engine, the_backing_store_is_trimmed_or_dropped) {
    set_terrain(test::grid(400, 400, [](int, int) { return 0.0f; }));
    start_raising(5);
    // No dab touches the ground, so there is no edit.
    stroke({{-20, -20}, {-10, -20}});
    EXPECT_FALSE(document.journal.can_undo());

    // Starts off the ground and ends on it. The whole ground would take 640,000 bytes, so the
    // bound shows that just a small part is kept.
    stroke({{-50, -50}, {10, 10}});
    EXPECT_TRUE(last_edit().has_backing_store());
    EXPECT_LT(last_edit().memory_used(), 20'000u);

    stroke({{-50, -50}, {300, 10}});  // leaves the saved square
    EXPECT_FALSE(last_edit().has_backing_store());
    stroke({{200, 200}});  // the square is over the budget
    EXPECT_FALSE(last_edit().has_backing_store());
    // Back to the first edit that touched the ground, whose dab covers 21 posts. The two later
    // strokes are undone although they kept no backing store.
    document.regress_to(0);
    EXPECT_EQ(changed_posts(), 21);
}

// As the stylus's eraser does: it flattens whatever the current tool is.
TEST_F(brush_engine, a_stroke_by_another_tool_saves_and_trims_by_its_own_area) {
    set_terrain(test::grid(400, 400, [](int, int) { return 0.0f; }));
    user_elevations().primary.text = "5 px";
    start_raising(5);
    stroke({{450, -50}, {440, -40}});  // the current tool's area now lies off the heightfield
    EXPECT_FALSE(document.journal.can_undo());

    stroke(*view, tool_id::flatten, {{-50, 350}, {10, 360}});  // the saved square fits only near a corner
    // Asserted, as there is no last edit to look at if this fails.
    ASSERT_TRUE(document.journal.can_undo());
    EXPECT_TRUE(last_edit().has_backing_store());
    EXPECT_EQ(at(10, 360), 5);
    document.undo();
    EXPECT_EQ(changed_posts(), 0);
}

TEST_F(brush_engine, the_brush_limit_lets_a_stroke_add_up_to_one_pass) {
    start_raising(9);
    choose_in_list(0, "Sharp");
    ASSERT_EQ(test::run_command("tools.affect_unbrushed_only", document), quorin::command_result::done);
    EXPECT_EQ(last_edit().title, "Affect Unbrushed Areas Only");
    // The drag passes (22, 20) twice, yet one stroke adds 1 there and the second stroke another 1.
    // (21, 20) is one heixel from the nearest dab, and the falloff over five leaves 0.8 of each
    // pass.
    for (const float strokes : {1.0f, 2.0f}) {
        drag({{20, 20}, {22, 20}, {24, 20}, {22, 20}, {20, 20}});
        EXPECT_NEAR(at(22, 20), strokes, 1e-5);
        EXPECT_NEAR(at(21, 20), strokes * 0.8f, 0.005);
    }

    test::macro("affect_unbrushed_areas_only false")(document);
    EXPECT_EQ(last_edit().description, "Affect all areas when brushing");
    // The switch is part of the document, so Undo turns it back on.
    document.undo();
    EXPECT_TRUE(document.affect_unbrushed_only);
}

// The button-up may never come, yet what the stroke has done must reach the journal with its slabs and range, for
// Undo to take it back.
TEST_F(brush_engine, a_stroke_is_journaled_whatever_ends_it) {
    const auto send = [](QObject& to, QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(&to, &event);
    };
    // Closing the view comes last, since it leaves `view` null.
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"a move without the button, as after a release that went elsewhere",
         [this] {
             hover({30, 20});
         }},
        {"Escape",
         [this] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(view.get(), &escape);
         }},
        {"another tool", [] { toolbox().select_tool(tool_id::dig); }},
        {"a command", [] { test::run_command("tools.brush_size.10"); }},
        {"the window losing the focus", [&] { send(*view, QEvent::WindowDeactivate); }},
        {"a modal dialog", [&] { send(*view, QEvent::WindowBlocked); }},
        {"the view closing", [this] { view.reset(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // Repeated in each round because an ending may have changed the tool or the brush size.
        start_raising(3);
        // Also gives a fresh journal, so that the stroke is edit number one.
        shape_ground([](int, int) { return 0.0f; });
        press({20, 20});
        move_to({22, 20});
        move_to({26, 20});
        end();
        test::settle();

        EXPECT_FALSE(pointer_input().down());
        ASSERT_EQ(edits_done(), 1);
        // The two points are the two moves; the press adds none. Three across, the dabs at columns
        // 22 and 26 do not meet, so the highest post is 1.
        EXPECT_EQ(last_edit().description, "Raise Tool (2 points)");
        EXPECT_EQ(test::slabs_unlike_a_scan(document.hf), "");
        EXPECT_EQ(document.hf.current_max(), 1);
        if (view) {
            const long stroked = changed_posts();
            // The user may still hold the button after the stroke has ended. Such a late move and
            // release must not paint or start a new stroke.
            test::send_move(view->map().surface(), pixel_at({40, 40}), Qt::LeftButton);
            release({40, 40});
            EXPECT_EQ(changed_posts(), stroked) << "the press is over";
        }
        document.undo();
        EXPECT_EQ(changed_posts(), 0);
        EXPECT_EQ(test::slabs_unlike_a_scan(document.hf), "");
    }
}

TEST_F(brush_engine, mouse_strokes_pass_the_undo_test_at_any_zoom) {
    shape_ground(test::rough);
    start(tool_id::clone);
    // Chosen once: the source has to last through the new zooms and the fresh ground of each
    // round.
    click({10, 10}, Qt::LeftButton, Qt::ControlModifier);
    for (const map_zoom zoom : {map_zoom{1, 1}, map_zoom{4, 1}, map_zoom{1, 4}}) {
        zoom_map(zoom);
        for (const tool_id id : {tool_id::dig, tool_id::raise, tool_id::tween, tool_id::crater, tool_id::flatten,
                                 tool_id::blur, tool_id::smudge, tool_id::clone, tool_id::ramp}) {
            SCOPED_TRACE(start(id).name() + " at " + zoom.text());
            shape_ground(test::rough);
            // Puts an edit before the drag, so Undo has to stop at the state after this click and
            // not at the bare ground.
            click({0, 0});
            const doc_state before = document;
            drag({{30, 30}, {-8, 20}, {-4, -4}, {3, 9}, {60, 56}});
            const doc_state after = document;
            // Without a change, the comparisons after Undo and Redo would pass and prove nothing.
            EXPECT_NE(test::differences(before, after), "");
            document.undo();
            EXPECT_EQ(test::differences(document, before), "");
            document.redo();
            EXPECT_EQ(test::differences(document, after), "");
        }
    }
}

}  // namespace
