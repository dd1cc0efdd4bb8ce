// The binding behind the host service table, called through the table as a module calls it: whose blocks and
// scratch heightfields are whose, what a call leaves open, what is kept of an exception, which kinds may change the
// document, and what follows the views and documents that come and go.
#include <gmock/gmock.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/progress_reporter.h"
#include "pluginhost/services/host_binding.h"
#include "pluginhost/services/lent_map_painter.h"
#include "probe_fixture.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "tools/tool_settings_panel.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace {

using mesaform::host;
using mesaform::host_call_scope;
using mesaform::host_table;

// Two plug-ins of the filter kind, each bound to a different module, so that a test can ask what
// one may do with the other's blocks and slots. The document, the view, open_view and the recorded
// user messages are not declared here and come from the base fixture.
class host_binding : public test::view_fixture {
protected:
    // Just the addresses of these two integers matter: they stand in for two loaded modules, and
    // blocks_of and free_blocks_of are given the same addresses. Their values are not read.
    int module_a = 0;
    int module_b = 0;
    test::probe_client a{MSF_KIND_FILTER};
    test::probe_client b{MSF_KIND_FILTER};

    host_binding() {
        // Ownership of a block goes by the client's module, so the two clients need different
        // addresses here. With the same one, the refusals to b in the memory test could not be
        // told from a's rights.
        a.module = &module_a;
        b.module = &module_b;
    }
};

// ---- Memory ----

TEST_F(host_binding, a_plugin_frees_and_resizes_only_the_blocks_it_allocated) {
    // Both pointers are declared outside the braces because they must outlive a's call: the blocks
    // stay allocated when its scope ends, and b then tries its hand on one of them.
    void* block = nullptr;
    void* untagged = nullptr;
    {
        // While a scope lives, calls through host_table() are made on behalf of the client given
        // to it. The second argument is the progress reporter, here none.
        host_call_scope scope(&document, nullptr, a);
        block = host_table().alloc_block(16, "leak");
        untagged = host_table().alloc_block(8, "");
    }
    auto& manager = quorin::memory_manager::instance();
    // The first character of the tag carries 0x80 as a marker: 'l' is 0x6C, and 0x6C | 0x80 =
    // 0xEC. The literal is split because a hex escape takes as many hex digits as follow, and the
    // 'e' and 'a' of "eak" would be read as part of it.
    EXPECT_EQ(manager.find(block).tag,
              "\xEC"
              "eak");  // "l" with the marker bit
    // The marker bit alone makes 0x80, so a block whose tag has no letters can still be counted
    // and listed as a plug-in's.
    EXPECT_EQ(manager.find(untagged).tag, "\x80");
    // The listing takes the marker off again, so the tag reads as the plug-in wrote it, and the
    // size is the 16 bytes asked for.
    EXPECT_THAT(manager.list_marked(quorin::plugin_block_marker), testing::HasSubstr("Tag: \"leak\". Size: 16"));
    {
        host_call_scope scope(&document, nullptr, b);
        // A refused free or resize must leave the block as it was. The count of two for module A
        // below would drop to one if either call had gone through.
        EXPECT_EQ(host_table().free_block(block), MSF_HOST_REFUSED);
        EXPECT_EQ(host_table().realloc_block(block, 64, "x"), nullptr);
    }
    EXPECT_EQ(host().blocks_of(&module_a).size(), 2u);
    EXPECT_TRUE(host().blocks_of(&module_b).empty());

    // The check after module A's release finds both and frees them, and nothing of another module's.
    host().free_blocks_of(&module_a);
    EXPECT_TRUE(host().blocks_of(&module_a).empty());
    // The count covers the whole memory manager, a single shared instance, so a marked block left
    // by another test in the same process would show up here too.
    EXPECT_EQ(manager.count_marked(quorin::plugin_block_marker), 0u);
}

TEST_F(host_binding, a_resized_block_stays_a_plugin_block) {
    host_call_scope scope(&document, nullptr, a);
    // Resizing may move the block, so the pointer from alloc_block is passed straight on and not
    // kept. The tag given to realloc_block has no effect: the block keeps "grows", where 'g' is
    // 0x67 and 0x67 | 0x80 = 0xE7.
    void* block = host_table().realloc_block(host_table().alloc_block(4, "grows"), 4096, "ignored");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(quorin::memory_manager::instance().find(block).tag,
              "\xE7"
              "rows");
    // The record of the block must follow the resize. Were it still listed under its old address
    // or with 4 bytes, the free below or the report of leaks would go wrong.
    EXPECT_EQ(host().blocks_of(&module_a).front().second.size, 4096u);
    EXPECT_EQ(host_table().free_block(block), MSF_OK);
}

// The scope has no document, since opening help needs none. This kind of failure differs from
// those under Exceptions: the user is told at once, the module gets a code, and nothing is kept to
// be thrown when the call is over.
TEST_F(host_binding, help_opens_what_the_plugin_names_and_a_failure_to_is_told_and_answered_not_thrown) {
    host_call_scope scope(nullptr, nullptr, a);
    EXPECT_EQ(host_table().open_help(MSF_HELP_WEB_PAGE), MSF_OK);
    EXPECT_EQ(a.support_urls_opened, 1);
    EXPECT_TRUE(user.texts().empty());
    EXPECT_EQ(host_table().open_help(MSF_HELP_DOCUMENTATION), MSF_FAILED);  // it has none
    // ElementsAre asks for exactly this one message, so the web page that opened before it must
    // have added none.
    EXPECT_THAT(user.texts(), testing::ElementsAre("Error occurred: the plug-in does not have a documentation file"));
    EXPECT_EQ(host_table().open_help(2), MSF_OUT_OF_RANGE);
    EXPECT_NO_THROW(scope.rethrow_kept());
}

// ---- Exceptions ----

class stopping_reporter : public quorin::progress_reporter {
public:
    // Stands for a user who cancels at the first report, whatever the fraction. The exception
    // starts below the table entry and has to be caught there, because it must not travel through
    // the module's own C frames.
    void report(float /*fraction*/) override { throw quorin::user_cancelled_process(); }
};

TEST_F(host_binding, what_an_entry_caught_is_thrown_again_once_the_module_has_returned) {
    stopping_reporter escape;
    host_call_scope scope(&document, &escape, a);
    // set_progress catches what the reporter throws, keeps it in the current scope and gives the
    // module a plain code.
    EXPECT_EQ(host_table().set_progress(0.5f), MSF_FAILED);
    // The null text makes a second entry fail while the cancellation is still kept. A module that
    // carries on after a failure must not replace the first cause with a later one, or a cancelled
    // run would be reported as an error.
    EXPECT_EQ(host_table().get_unit_name(MSF_UNIT_CODE('m', 0, 0, 0), 1, nullptr), MSF_FAILED);
    EXPECT_THROW(scope.rethrow_kept(), quorin::user_cancelled_process);  // the first one kept
    // Rethrowing also empties the scope, so a second call throws nothing and one failure is not
    // handled twice.
    EXPECT_NO_THROW(scope.rethrow_kept());
}

TEST_F(host_binding, a_call_inside_another_leaves_the_outer_ones_exception_to_it) {
    stopping_reporter escape;
    host_call_scope outer(&document, &escape, a);
    EXPECT_EQ(host_table().set_progress(0.5f), MSF_FAILED);
    {
        // The inner scope starts with nothing kept, although the outer call has already failed.
        // Otherwise b would be blamed for the cancellation in a's call, and the outer caller would
        // no longer see it.
        host_call_scope inner(&document, nullptr, b);
        EXPECT_NO_THROW(inner.rethrow_kept());
    }
    // The end of the inner scope puts the outer client back, so further calls count as a's again.
    EXPECT_EQ(host().client, &a);
    EXPECT_THROW(outer.rethrow_kept(), quorin::user_cancelled_process);
}

TEST_F(host_binding, memory_beyond_the_users_limit_gives_null_and_ends_the_run_as_full) {
    // 1024 x 1024 KB is a limit of 1 GiB, which both requests below exceed.
    quorin::memory_manager::instance().set_limit_kb(1024 * 1024);
    host_call_scope scope(&document, nullptr, a);
    // The product of count and size must be formed in 64 bits: (2^32 - 1) squared is just under
    // 2^64, while in 32 bits it would wrap to 1 and a one-byte block would be handed out for the
    // huge request.
    EXPECT_EQ(host_table().alloc_zeroed_block(0xFFFFFFFFu, 0xFFFFFFFFu, "huge"), nullptr);
    EXPECT_EQ(host_table().alloc_block(0xFFFFFFFFu, "huge"), nullptr);
    // The manager is shared by the whole process, so the 1 GiB limit must not stay for later
    // tests. The checks above are EXPECT and not ASSERT, so this line is reached even when one of
    // them fails.
    quorin::memory_manager::instance().set_limit_kb(0);
    // A request that was refused leaves no entry in the list of blocks; otherwise a later release
    // would try to free a null address.
    EXPECT_TRUE(host().blocks.empty());
    EXPECT_THROW(scope.rethrow_kept(), quorin::memory_full_exception);
}

// ---- Slots ----

TEST_F(host_binding, scratch_heightfields_are_their_plugins_and_go_with_the_next_binding) {
    // The baseline for the last line: once both scratch heightfields are gone, the total must be
    // back at this figure, or a slot was dropped without deleting its heightfield.
    const std::size_t before = quorin::memory_manager::instance().total_bytes();
    int32_t slot = 0;
    {
        host_call_scope scope(&document, nullptr, a);
        slot = host_table().new_scratch_heightfield(300, 200);
        // Scratch slots start at 2, since slot 1 is the document's heightfield.
        EXPECT_EQ(slot, 2);
    }
    {
        // A plug-in that comes in between sees no such slot, and the table's reset deletes what it drops.
        host().client = &b;
        // The client was changed by hand, without a new scope, so a's heightfield is still in its
        // slot at this point. That makes the two refusals a check of ownership and not just of an
        // empty slot.
        int32_t width = 0, breadth = 0;
        EXPECT_EQ(host_table().get_heightfield_size(slot, &width, &breadth), MSF_BAD_SLOT);
        EXPECT_EQ(host_table().free_scratch_heightfield(slot), MSF_BAD_SLOT);
        host_call_scope scope(&document, nullptr, b);
        // The new scope resets the slots, which is why b gets number 2 as well and not 3.
        EXPECT_EQ(host_table().new_scratch_heightfield(2, 2), 2);
    }
    // Frees b's 2 x 2 heightfield, which would otherwise wait for the next binding. If the reset
    // had merely forgotten a's 300 x 200 one, the total below would still be too high.
    host().free_scratch_slots();
    EXPECT_EQ(quorin::memory_manager::instance().total_bytes(), before);
}

TEST_F(host_binding, what_a_plugin_leaves_open_is_closed_when_its_call_ends) {
    {
        host_call_scope scope(&document, nullptr, a);
        ASSERT_EQ(host_table().begin_modify(1), MSF_OK);
        MSF_HF_INFO info;
        MSF_HF_LIMITS limits;
        float* posts = nullptr;
        ASSERT_EQ(host_table().get_heightfield_info(1, &info, &limits, &posts), MSF_OK);
        // The array is laid out row by row with 64 posts to a row, so index 5 x 64 + 5 = 325 is
        // the post (5, 5). A write through the pointer passes no entry, so the host cannot notice
        // it when it happens.
        posts[5 * 64 + 5] = 9;  // straight into the array, and no end_modify
    }
    EXPECT_EQ(host().hf_slots[1].modify_count, 0);
    // The scope's end does more than reset the count: it also brings the elevation range up to
    // date, as the direct write of 9 could not do so itself.
    EXPECT_EQ(document.hf.current_max(), 9);

    // The next plug-in must bracket its writes itself.
    host_call_scope scope(&document, nullptr, a);
    // Had the earlier begin_modify stayed in force, this write would succeed outside a bracket of
    // its own.
    EXPECT_EQ(host_table().set_elevation(1, 0, 0, 1), MSF_NOT_MODIFYING);
}

TEST_F(host_binding, only_the_journalled_kinds_may_change_the_document) {
    // The table holds the answer to begin_modify on slot 1 for each kind. A new kind that journals
    // its changes belongs among the MSF_OK rows.
    const struct {
        MSF_PLUGIN_KIND kind;
        MSF_ERRCODE answer;
    } cases[] = {
        {MSF_KIND_FILTER, MSF_OK},
        {MSF_KIND_INPUTTER, MSF_OK},
        {MSF_KIND_TOOL, MSF_NOT_FOR_THIS_KIND},  // only inside its stroke's edit, below
        {MSF_KIND_OUTPUTTER, MSF_NOT_FOR_THIS_KIND},
        {MSF_KIND_REPORTER, MSF_NOT_FOR_THIS_KIND},
        {MSF_KIND_SELECTOR, MSF_NOT_FOR_THIS_KIND},
        {MSF_KIND_RENDERER, MSF_NOT_FOR_THIS_KIND},
        {MSF_KIND_VIEWER, MSF_NOT_FOR_THIS_KIND},
    };
    for (const auto& [kind, answer] : cases) {
        test::probe_client plugin(kind);
        host_call_scope scope(&document, nullptr, plugin);
        EXPECT_EQ(host_table().begin_modify(1), answer) << kind;
        // For a refused kind, end_modify names the kind and not the lack of an open begin_modify,
        // so the kind is checked first.
        EXPECT_EQ(host_table().end_modify(1), answer == MSF_OK ? MSF_OK : MSF_NOT_FOR_THIS_KIND) << kind;
        // A kind that may not change the document may still use its own heightfields.
        const int32_t slot = host_table().new_scratch_heightfield(2, 2);
        // The bracket on the scratch slot is left open on purpose of no other check; the scope
        // that ends with this pass closes it.
        EXPECT_EQ(host_table().begin_modify(slot), MSF_OK) << kind;
    }

    // A tool changes the document in the events that its stroke's edit records, and in no other.
    test::probe_client tool(MSF_KIND_TOOL);
    // The same tool and the same drag event serve both passes, so the stroke_edit argument alone
    // decides between MSF_OK and the refusal.
    MSF_TOOL_EVENT event{};
    event.code = MSF_TOOL_LEFT_DRAG;
    for (const auto& [edit, answer] : {std::pair(mesaform::stroke_edit::inside, MSF_OK),
                                       std::pair(mesaform::stroke_edit::outside, MSF_NOT_FOR_THIS_KIND)}) {
        const mesaform::tool_event_scope scope(&document, tool, event, edit);
        EXPECT_EQ(host_table().begin_modify(1), answer);
        EXPECT_EQ(host_table().end_modify(1), answer);
    }
}

// ---- The selection ----

TEST_F(host_binding, a_selector_writes_weights_held_to_0_and_1) {
    test::probe_client selector(MSF_KIND_SELECTOR);
    host_call_scope scope(&document, nullptr, selector);
    // These two calls come before begin_selection_change, and still they name the bad position and
    // the bad slot: both are checked ahead of the bracket.
    EXPECT_EQ(host_table().set_selection_weight(1, -1, 0, 1), MSF_OUTSIDE_HEIGHTFIELD);
    EXPECT_EQ(host_table().set_selection_weight(2, 0, 0, 1), MSF_BAD_SLOT);
    // No scratch slot exists here, and yet the answer differs from that of set_selection_weight
    // for the same slot 2: a change of the selection is supported on the document alone.
    EXPECT_EQ(host_table().begin_selection_change(2), MSF_UNSUPPORTED_MODE);
    ASSERT_EQ(host_table().begin_selection_change(1), MSF_OK);
    // Three neighbours in row 1 take an ordinary weight, one above the range and one that is no
    // number. All three are accepted with MSF_OK and are corrected, not refused.
    EXPECT_EQ(host_table().set_selection_weight(1, 1, 1, 0.5f), MSF_OK);
    EXPECT_EQ(host_table().set_selection_weight(1, 2, 1, 2.0f), MSF_OK);
    EXPECT_EQ(host_table().set_selection_weight(1, 3, 1, std::nanf("")), MSF_OK);
    ASSERT_EQ(host_table().end_selection_change(1), MSF_OK);

    // Weights are stored in 16 bits: 0.5 x 65535 = 32767.5, which rounds up to 32768. Cutting off
    // the fraction would give 32767.
    EXPECT_EQ(document.selection.get_value(1, 1), 32768);  // round(0.5 x 65535)
    EXPECT_EQ(document.selection.get_value(2, 1), 65535);
    // A NaN compares false with both limits, so a plain clamp could let it through to the integer
    // conversion, where its result is undefined. It must come out as 0.
    EXPECT_EQ(document.selection.get_value(3, 1), 0);
    EXPECT_TRUE(document.selection.has_selection());
    MSF_RECT bounds{};
    ASSERT_EQ(host_table().get_selection_bounds(1, &bounds), MSF_OK);
    EXPECT_EQ(bounds.left, 1);
    // The right edge is inclusive: weights above 0 stand at x = 1 and x = 2, while x = 3 got 0
    // from the NaN and does not widen the bounds.
    EXPECT_EQ(bounds.right, 2);
    // Starts at a value no weight can have, so the 0 below proves that the entry wrote it. A post
    // outside the selection reads 0 here because a selection exists.
    float weight = -1;
    ASSERT_EQ(host_table().get_selection_weight(1, 0, 0, &weight), MSF_OK);
    EXPECT_EQ(weight, 0);
    uint8_t partly = 0;
    ASSERT_EQ(host_table().has_selection(1, &partly), MSF_OK);
    EXPECT_EQ(partly, 1);
}

// ---- Documents and views that come and go ----

TEST_F(host_binding, a_document_that_closes_takes_slot_1_with_it) {
    // Held by a pointer so that it can be destroyed in the middle of the test, while the table is
    // still bound to it.
    auto other = std::make_unique<mesaform::doc>();
    // The table is filled without a scope, so nothing unbinds the document at the end of a block.
    // The document's own destruction has to do that.
    host().client = &a;
    mesaform::fill_host_table_for_document(*other, nullptr, a);
    EXPECT_EQ(host_table().set_progress, nullptr);  // no reporter, no entry
    int32_t width = 0, breadth = 0;
    // Proves that slot 1 worked before the document closed, so that the later MSF_BAD_SLOT can be
    // put down to the closing.
    ASSERT_EQ(host_table().get_heightfield_size(1, &width, &breadth), MSF_OK);
    other.reset();
    EXPECT_EQ(host().state, nullptr);
    EXPECT_EQ(host_table().get_heightfield_size(1, &width, &breadth), MSF_BAD_SLOT);
    // The selection is reached through the document as well and must not be read from the
    // destroyed one.
    float weight = 0;
    EXPECT_EQ(host_table().get_selection_weight(1, 0, 0, &weight), MSF_BAD_SLOT);
}

TEST_F(host_binding, the_shader_binding_works_on_the_active_view_and_its_document) {
    open_view();
    // The elevation is set on this document before the binding, and read back through slot 1,
    // which shows that the table reaches the same document as the view.
    mesaform::set_host_document(document);
    document.hf.set_elevation(4, 4, 3);
    mesaform::fill_host_table_for_shaders(a, nullptr);
    EXPECT_EQ(host().state, &document);
    EXPECT_EQ(host().bound_view, view.get());
    float elevation = 0;
    ASSERT_EQ(host_table().get_elevation(1, 4, 4, &elevation), MSF_OK);
    EXPECT_EQ(elevation, 3);
    MSF_SHADER_SAMPLE sample{};
    // Unlike set_progress without a reporter, this entry is present even when no render is bound,
    // and it answers with a code. A shader can therefore call it without testing for null.
    ASSERT_NE(host_table().trace_sample, nullptr);
    EXPECT_EQ(host_table().trace_sample(&sample), MSF_MISSING_HOST_OBJECT);  // no render in progress

    // Once the view is gone, the view entries have none.
    view.reset();
    // The record is given its proper size so that the refusal can come from nothing but the view
    // that has gone.
    MSF_VIEW_RECORD record{};
    record.size = MSF_VIEW_RECORD_SIZE;
    EXPECT_EQ(host_table().get_view_record(&record, nullptr), MSF_MISSING_HOST_OBJECT);
}

// ---- A render in progress ----

// Traces by calling the next shader, which the binding then serves; presents, or fails to.
class nesting_render : public mesaform::render_services {
public:
    // Held by reference, so the client must be declared before the render and outlive it.
    test::probe_client& next;

    explicit nesting_render(test::probe_client& shader) : next(shader) {}
    // Rebinds the table to the other shader and returns without putting the first one back, as a
    // nested shader call would leave it. Restoring the caller is thus up to the entry that called
    // this.
    MSF_ERRCODE trace_sample(MSF_SHADER_SAMPLE& /*sample*/) override {
        mesaform::fill_host_table_for_plugin(next);
        return MSF_OK;
    }
};

// Counts the presentations that went through. With fails set it throws before counting, so a
// failed attempt does not show in the number.
class counting_target final : public mesaform::presenting_target {
public:
    bool fails = false;
    int presented = 0;

    void present() override {
        if (fails) throw quorin::text_error("the target is gone");
        ++presented;
    }
};

TEST_F(host_binding, a_shader_works_on_as_itself_after_tracing_through_others) {
    test::probe_client next(MSF_KIND_COLORIZER);
    nesting_render render(next);
    int settings = 0;
    a.settings_block = &settings;
    mesaform::fill_host_table_for_shaders(a, &render);
    MSF_SHADER_SAMPLE sample{};
    EXPECT_EQ(host_table().trace_sample(&sample), MSF_OK);
    // Without the restoring step, the client would be `next` here, and the first shader would go
    // on with another's settings block.
    EXPECT_EQ(host().client, &a);
    EXPECT_EQ(host_table().get_settings_block(), &settings);
    // The client is a member of the fixture and outlives the local variable, so the pointer to it
    // is taken back before the test ends.
    a.settings_block = nullptr;
}

TEST_F(host_binding, only_a_renderer_presents_a_render_in_progress) {
    test::probe_client renderer(MSF_KIND_RENDERER);
    // The target and the map stand outside the render scopes that borrow them, so that the counts
    // and the null check at the end speak of the binding and not of destroyed objects.
    counting_target target;
    const quorin::hf_uv_map map;
    {
        const mesaform::render_in_progress_scope render(&target, map);
        host_call_scope scope(&document, nullptr, b);
        // A render is in progress here, so the refusal is due to the filter's kind alone.
        EXPECT_EQ(host_table().present_render(), MSF_NOT_FOR_THIS_KIND);
    }
    host_call_scope scope(&document, nullptr, renderer);
    // The other half: the kind is right, but the earlier render has ended with its scope.
    EXPECT_EQ(host_table().present_render(), MSF_MISSING_HOST_OBJECT);
    {
        // This render begins inside an open plug-in call, and its end must unbind the target while
        // that call goes on.
        const mesaform::render_in_progress_scope render(&target, map);
        EXPECT_EQ(host_table().present_render(), MSF_OK);
        target.fails = true;
        // The exception of the target stops at the table like that of the progress reporter, and
        // the module receives MSF_FAILED.
        EXPECT_EQ(host_table().present_render(), MSF_FAILED);
    }
    EXPECT_EQ(target.presented, 1);
    // The render has ended: nothing of it is kept.
    EXPECT_EQ(host_table().present_render(), MSF_MISSING_HOST_OBJECT);
    EXPECT_EQ(host().uv_map, nullptr);
}

// ---- Previews ----

TEST_F(host_binding, a_preview_that_changes_the_document_is_drawn_in_the_panes_and_timed) {
    open_view();
    // The view is open and the record has its proper size, so these two kinds are turned away for
    // what they are.
    for (const MSF_PLUGIN_KIND refused : {MSF_KIND_INPUTTER, MSF_KIND_OUTPUTTER}) {
        test::probe_client plugin(refused);
        host_call_scope scope(&document, nullptr, plugin);
        MSF_VIEW_RECORD record{};
        record.size = MSF_VIEW_RECORD_SIZE;
        EXPECT_EQ(host_table().preview(&record, nullptr, nullptr), MSF_NOT_AVAILABLE);
    }
    for (const MSF_PLUGIN_KIND kind : {MSF_KIND_FILTER, MSF_KIND_VIEWER}) {
        test::probe_client plugin(kind);
        // Different from the 2.5 in the record, so the last check can tell whether the time was
        // taken over.
        plugin.last_run_seconds = 1;
        host_call_scope scope(&document, nullptr, plugin);
        MSF_VIEW_RECORD record{};
        record.size = MSF_VIEW_RECORD_SIZE;
        // Slot 7 holds nothing, yet the preview succeeds: as the record says that the document
        // changes, the slot is set to 1, and the two switches, which start at 0, are set to 1.
        record.slot = 7;  // overruled, as the two switches are
        record.changes_document = 1;
        record.run_seconds = 2.5f;
        ASSERT_EQ(host_table().preview(&record, nullptr, nullptr), MSF_OK) << kind;
        EXPECT_TRUE(plugin.changed_in_dialog);
        EXPECT_EQ(record.slot, 1);
        EXPECT_EQ(record.draw_into_panes, 1);
        EXPECT_EQ(record.use_view_camera_and_style, 1);
        EXPECT_EQ(record.view, view.get());
        // The filter's running time becomes the 2.5 seconds that its record gives, while the
        // viewer keeps its 1.
        EXPECT_EQ(plugin.last_run_seconds, kind == MSF_KIND_VIEWER ? 1 : 2.5f);
    }
}

// A module's own camera and style are drawn whole too: waiting input never cuts its preview short.
TEST_F(host_binding, a_preview_in_a_style_of_its_own_is_never_cut_short) {
    open_view();
    test::probe_client plugin(MSF_KIND_VIEWER);
    host_call_scope scope(&document, nullptr, plugin);
    MSF_VIEW_RECORD record{};
    record.size = MSF_VIEW_RECORD_SIZE;
    // Fills the record with the pane's camera and style first; the next line then makes the
    // preview draw from the record and not from the pane.
    ASSERT_EQ(host_table().get_view_record(&record, nullptr), MSF_OK);
    record.use_view_camera_and_style = 0;
    // Both flags are set in the pane after the record was filled, so the preview has to switch
    // them off itself for the time of the drawing.
    view->scene().aspects.objects.hf.interruptible = true;
    view->scene().aspects.objects.water.interruptible = true;
    // cut_short starts as true, so a callback that is not run cannot make the test pass.
    struct seen {
        int calls = 0;
        bool cut_short = true;
    } drawn;
    // The callback is a C function pointer, which a lambda can become only without captures. What
    // it sees therefore goes out through the second pointer.
    const MSF_PREVIEW_CALLBACK look = [](MSF_VIEW_RECORD* drawing, void* into) -> int32_t {
        const auto& style = *static_cast<const mesaform::view_aspects*>(drawing->style);
        auto& out = *static_cast<seen*>(into);
        ++out.calls;
        out.cut_short = style.objects.hf.interruptible || style.objects.water.interruptible;
        return 1;
    };
    ASSERT_EQ(host_table().preview(&record, look, &drawn), MSF_OK);
    EXPECT_GT(drawn.calls, 0);
    EXPECT_FALSE(drawn.cut_short);
    // The pane's own setting comes back afterwards.
    EXPECT_TRUE(view->scene().aspects.objects.hf.interruptible);
}

// ---- The map pane ----

TEST_F(host_binding, a_painter_lent_on_the_map_is_ended_with_the_call) {
    open_view();
    {
        host_call_scope scope(&document, nullptr, a);
        // The handle is a QPainter behind a void pointer. The call leaves it active on purpose,
        // and the scope must end it, because a painter still active on the pane would stand in the
        // way of its next painting.
        void* handle = nullptr;
        ASSERT_EQ(host_table().get_map_dc(0, &handle), MSF_OK);
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(static_cast<QPainter*>(handle)->isActive());
        // The module never gives it back.
    }
    EXPECT_EQ(host().map_painter, nullptr);
}

TEST_F(host_binding, draw_map_paints_what_it_hands_the_callback_and_repeats_rows) {
    open_view();
    // Elevations 0, 40, ... 360 along the diagonal give neighbouring rows different contents. They
    // are written straight into the document, without the table's brackets, so the range is
    // brought up to date by hand.
    for (int row = 0; row < 10; ++row) document.hf.set_elevation(row, row, static_cast<float>(row * 40));
    document.hf.update_range();
    host_call_scope scope(&document, nullptr, a);

    struct seen {
        int x, y;
        float red, green, blue;
    };
    std::vector<seen> pixels;
    MSF_DRAW_MAP_RECORD record{};
    record.version = MSF_DRAW_MAP_VERSION;
    record.enabled = 1;
    // Both rectangles include their last row and column: 0 to 9 is 10 heixels, 0 to 19 is 20
    // pixels, so the callback is called 20 x 20 = 400 times.
    record.source = {0, 0, 9, 9};
    record.destination = {0, 0, 19, 19};
    const MSF_DRAW_MAP_CALLBACK keep = [](MSF_DRAW_MAP_PIXEL* pixel, void* into) -> int32_t {
        static_cast<std::vector<seen>*>(into)->push_back({pixel->x, pixel->y, pixel->red, pixel->green, pixel->blue});
        return 1;
    };
    // The first pass has a callback and no painter, the second a painter and no callback.
    // Comparing them shows that what is painted is what a module is told.
    ASSERT_EQ(host_table().draw_map(&record, keep, &pixels), MSF_OK);
    ASSERT_EQ(pixels.size(), 400u);

    QImage picture(20, 20, QImage::Format_RGB888);
    // Magenta marks pixels that draw_map leaves out: they would differ from the colours the
    // callback noted.
    picture.fill(Qt::magenta);
    QPainter painter(&picture);
    record.painter = &painter;
    ASSERT_EQ(host_table().draw_map(&record, nullptr, nullptr), MSF_OK);
    // The painter must be finished before the image is read.
    painter.end();
    for (const seen& pixel : pixels) {
        const QColor painted = picture.pixelColor(pixel.x, pixel.y);
        // A colour from 0 to 1 becomes a byte by cutting off the fraction: 0.5 x 255 = 127.5 gives
        // 127. The test has to do the same, as rounding would give 128.
        EXPECT_EQ(painted.red(), static_cast<int>(pixel.red * 255)) << pixel.x << ", " << pixel.y;
        EXPECT_EQ(painted.green(), static_cast<int>(pixel.green * 255));
        EXPECT_EQ(painted.blue(), static_cast<int>(pixel.blue * 255));
    }
    // With two pixels to a heixel, pixel (0, 0) shows heixel (0, 0) at elevation 0, and pixel (2,
    // 2) shows heixel (1, 1) at 40. Equal colours would mean that a repeated row was carried on
    // too far.
    EXPECT_NE(picture.pixelColor(0, 0), picture.pixelColor(2, 2));  // the diagonal differs from row to row
}

// ---- The tool settings panel ----

TEST_F(host_binding, a_tool_plugin_works_the_controls_of_the_panel_it_was_lent) {
    mesaform::tool_settings_panel panel;
    test::probe_client tool(MSF_KIND_TOOL);
    MSF_TOOL_EVENT event{};
    event.code = MSF_TOOL_BUILD_SETTINGS;
    // The event's argument is what lends the panel, and the scope opened with this event is what
    // makes the loan valid.
    event.argument = &panel;
    mesaform::tool_event_scope scope(&document, tool, event, mesaform::stroke_edit::outside);
    // Sends one request and returns the code together with the request, since answers come back in
    // its value. The second control is fixed as label 0, the one that placing is measured from.
    const auto control = [&](int32_t operation, int32_t index, int32_t kind, double number = 0) {
        MSF_TOOL_CONTROL_REQUEST request{};
        request.operation = operation;
        request.a_index = index;
        request.a_kind = kind;
        request.b_index = 0;
        request.b_kind = MSF_CONTROL_LABEL;
        request.value.number = number;
        const MSF_ERRCODE code = host_table().tool_panel_control(&event, &request);
        return std::pair(code, request);
    };

    // Index 3 lies beyond the controls of a kind, 5 is no kind, and 99 further down is no
    // operation. These get MSF_BAD_LENGTH, while a valid control that cannot do what is asked gets
    // MSF_FAILED.
    EXPECT_EQ(control(MSF_CONTROL_SHOW, 3, MSF_CONTROL_LABEL).first, MSF_BAD_LENGTH);
    EXPECT_EQ(control(MSF_CONTROL_SHOW, 0, 5).first, MSF_BAD_LENGTH);
    EXPECT_EQ(control(MSF_CONTROL_SET_TEXT, 0, MSF_CONTROL_EDIT_BOX).first, MSF_BAD_LENGTH);
    EXPECT_EQ(control(MSF_CONTROL_GET_VALUE, 1, MSF_CONTROL_DROP_DOWN).first, MSF_FAILED);  // nothing selected
    EXPECT_EQ(control(MSF_CONTROL_ADD_ITEM, 1, MSF_CONTROL_EDIT_BOX).first, MSF_FAILED);
    EXPECT_EQ(control(99, 0, MSF_CONTROL_LABEL).first, MSF_BAD_LENGTH);

    ASSERT_EQ(control(MSF_CONTROL_SET_WIDTH, 0, MSF_CONTROL_LABEL, 40).first, MSF_OK);
    EXPECT_EQ(panel.controls().labels[0]->width(), 40);
    // A distance of -1 asks for the default gap of 10: with the label 40 wide, the field starts at
    // the label's x + 40 + 10.
    ASSERT_EQ(control(MSF_CONTROL_PLACE_RIGHT_OF, 1, MSF_CONTROL_EDIT_BOX, -1).first, MSF_OK);
    const QLabel& label = *panel.controls().labels[0];
    EXPECT_EQ(panel.controls().fields[1]->x(), label.x() + label.width() + 10);

    // Written out by hand because the helper above passes numbers, and adding an item takes a
    // text.
    MSF_TOOL_CONTROL_REQUEST item{};
    item.operation = MSF_CONTROL_ADD_ITEM;
    item.a_index = 1;
    item.a_kind = MSF_CONTROL_DROP_DOWN;
    std::strcpy(item.value.text, "Second");
    ASSERT_EQ(host_table().tool_panel_control(&event, &item), MSF_OK);
    // The index of the added item comes back in the request's value: 0 for the first, 1 for the
    // next. The text is therefore filled in anew before the second call.
    EXPECT_EQ(item.value.number, 0);
    std::strcpy(item.value.text, "Third");
    ASSERT_EQ(host_table().tool_panel_control(&event, &item), MSF_OK);
    EXPECT_EQ(item.value.number, 1);
    // Selects "Third" by the index that adding it gave. Before there were items, the same query
    // for the value failed.
    ASSERT_EQ(control(MSF_CONTROL_SET_VALUE, 1, MSF_CONTROL_DROP_DOWN, 1).first, MSF_OK);
    const auto [code, answer] = control(MSF_CONTROL_GET_VALUE, 1, MSF_CONTROL_DROP_DOWN);
    EXPECT_EQ(code, MSF_OK);
    EXPECT_EQ(answer.value.number, 1);

    // Another panel, or the same one outside a settings event, is not the plug-in's to work.
    mesaform::tool_settings_panel other;
    // A copy that differs from the lent event in its panel alone, with the tool's scope still
    // open, so the refusal comes from the panel.
    MSF_TOOL_EVENT elsewhere = event;
    elsewhere.argument = &other;
    MSF_TOOL_CONTROL_REQUEST request{};
    EXPECT_EQ(host_table().tool_panel_control(&elsewhere, &request), MSF_NULL_POINTER);
}

}  // namespace
