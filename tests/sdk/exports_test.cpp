// The exports that every SDK module has, called as the program calls them, against a registry of test plug-ins.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>

#include "fake_host.h"
#include "foundation/errors/exceptions.h"
#include "sdk/core/plugin.h"
#include "sdk/core/plugin_dll.h"

using namespace mesaform::sdk;

// As the program binds them.
extern "C" {
// With C linkage the parameter types are not part of a symbol's name, so the linker cannot notice
// a declaration here that differs from the definition. Keep these in step with the exports by
// hand.
MSF_ERRCODE MesaformPIDLL_Init(const MSF_HOST_TABLE*, int32_t*);
void MesaformPIDLL_Shutdown();
MSF_ERRCODE MesaformPlugin_Register(uint32_t, MSF_REGISTRATION*);
MSF_ERRCODE MesaformPlugin_Init(uint32_t);
MSF_ERRCODE MesaformPlugin_About(uint32_t, int32_t, void*, uint32_t);
MSF_ERRCODE MesaformPlugin_UI(uint32_t, int32_t*);
MSF_ERRCODE MesaformPlugin_Run(uint32_t);
MSF_ERRCODE MesaformPlugin_ToolEvent(MSF_TOOL_EVENT*);
MSF_ERRCODE MesaformPlugin_StartReadSession(uint32_t, const char*, void**);
MSF_ERRCODE MesaformPlugin_StartWriteSession(uint32_t, const char*, void**);
MSF_ERRCODE MesaformPlugin_WriteHeader(uint32_t, MSF_HF_SESSION*, void*);
MSF_ERRCODE MesaformPlugin_UI_Write(uint32_t, MSF_HF_SESSION*, void*, int32_t*);
}

namespace {

// Selects how the probe's Run ends; a test sets it just before calling the export.
enum class run_action { succeed, throw_text, throw_long_text, throw_code, throw_other, read_document };

// The exports create the registry and the plug-ins themselves, so tests can reach them only
// through this shared state. Plug-in indices start at 1, which is why objects_made has one slot
// more than the maximum.
struct registry_state {
    int32_t count = 5;
    int registries_made = 0;
    int objects_made[MSF_MAX_PLUGINS_PER_MODULE + 1] = {};
    run_action action = run_action::succeed;
};
registry_state state;

class probe : public plugin {
public:
    explicit probe(uint32_t index) : plugin(index, MSF_KIND_SELECTOR, 1, 2) {}

    // Answers two codes and leaves the others untouched, which lets the tests see what the exports
    // do with an unanswered question.
    void About(about_answer& answer) override {
        if (answer.code() == MSF_ABOUT_NAME) answer.text("Left Half");
        if (answer.code() == MSF_ABOUT_SETTINGS_SIZE) answer.integer(8);
    }

    void Run() override {
        switch (state.action) {
            case run_action::succeed: return;
            case run_action::throw_text: throw quorin::string_error{"boom"};
            case run_action::throw_long_text: throw quorin::string_error{std::string(1500, 'x')};
            // Throws the bare result code, which the export must pass on unchanged, unlike the
            // exception types around it.
            case run_action::throw_code: throw MSF_OUTSIDE_HEIGHTFIELD;
            case run_action::throw_other: throw quorin::code_error{5};
            case run_action::read_document: document().elevation(0, 0); return;
        }
    }
};

// Overrides only what reading needs.
class read_only_format : public format_plugin {
public:
    explicit read_only_format(uint32_t index) : format_plugin(index, MSF_KIND_HEIGHTFIELD_FORMAT, 1, 4) {}
    void About(about_answer&) override {}
    // Any value other than null would do as the session; the test only checks that it arrives.
    void StartReadSession(const char*, void** session_word) override { *session_word = this; }
};

class skipping_tool : public tool_plugin {
public:
    explicit skipping_tool(uint32_t index) : tool_plugin(index, MSF_KIND_TOOL, 1, 0) {}
    void About(about_answer&) override {}
    void Run() override {}
    // Gives hovering a result of its own, so a test can tell that the tool's answer comes back
    // through the export.
    int32_t ToolEvent(MSF_TOOL_EVENT& event) override {
        return event.code == MSF_TOOL_HOVER ? int32_t{MSF_TOOL_EVENT_NOT_FOR_REPLAY} : int32_t{MSF_OK};
    }
};

class test_dll : public plugin_dll {
public:
    // Read from the shared state at each call, so a test can change the count after init.
    int32_t count() const override { return state.count; }
    std::unique_ptr<plugin> create(uint32_t index) override {
        // Counts the attempt before the index is looked at, so a creation that throws is counted
        // too. The subscript relies on the exports turning away indices beyond the maximum.
        ++state.objects_made[index];
        switch (index) {
            case 4: return std::make_unique<read_only_format>(index);
            case 5: return std::make_unique<skipping_tool>(index);
            case 7: throw quorin::code_error{7};  // the module's count is wrong
            default:
                // Reports an index that should have been refused before it got here, instead of
                // handing out a probe for it.
                if (index > static_cast<uint32_t>(state.count)) throw quorin::code_error{static_cast<int>(index)};
                return std::make_unique<probe>(index);
        }
    }
};

class exports : public testing::Test {
protected:
    // Starts each test from the same point: init binds this test's own host table, shutdown
    // destroys plug-in objects left by an earlier test, and the counters are cleared after both.
    // The table stays bound after the shutdown, so tests can call other exports at once.
    exports() {
        state.count = 5;
        state.action = run_action::succeed;
        std::memset(state.objects_made, 0, sizeof state.objects_made);
        int32_t count = 0;
        EXPECT_EQ(MesaformPIDLL_Init(&host.table, &count), MSF_OK);
        MesaformPIDLL_Shutdown();
        std::memset(state.objects_made, 0, sizeof state.objects_made);
    }
    // Runs while the host member still exists, so plug-ins are destroyed before the table they
    // were given.
    ~exports() override { MesaformPIDLL_Shutdown(); }

    test::fake_host host{4, 3};
};

}  // namespace

// The SDK asks the module for its registry through this function; counting the calls shows whether
// init got that far.
std::unique_ptr<plugin_dll> mesaform::sdk::make_plugin_dll() {
    ++state.registries_made;
    return std::make_unique<test_dll>();
}

TEST_F(exports, init_checks_the_table_size_before_anything_else) {
    // This counter is not reset between tests, so only its change can be checked.
    const int made = state.registries_made;
    int32_t count = -7;
    for (const uint32_t size : {300u, 308u}) {
        host.table.size = size;
        EXPECT_EQ(MesaformPIDLL_Init(&host.table, &count), MSF_NOT_AVAILABLE) << size;
    }
    // A refused init must leave the caller's count as it was.
    EXPECT_EQ(count, -7);
    EXPECT_EQ(MesaformPIDLL_Init(nullptr, &count), MSF_NOT_AVAILABLE);
    EXPECT_EQ(state.registries_made, made);

    host.table.size = 312;  // all that level 13 needs
    EXPECT_EQ(MesaformPIDLL_Init(&host.table, &count), MSF_OK);
    EXPECT_EQ(count, 5);
    // Init reports the count without making a single plug-in.
    EXPECT_THAT(state.objects_made, testing::Each(0));
}

TEST_F(exports, an_index_outside_the_module_reaches_no_plugin) {
    // Indices run from 1 to the count of 5, so 0 and 6 are the nearest ones outside.
    EXPECT_EQ(MesaformPlugin_Run(0), MSF_BAD_INDEX);
    EXPECT_EQ(MesaformPlugin_Run(6), MSF_BAD_INDEX);
    MSF_TOOL_EVENT event{};
    event.plugin_index = 0;
    EXPECT_EQ(MesaformPlugin_ToolEvent(&event), MSF_BAD_INDEX);
    EXPECT_THAT(state.objects_made, testing::Each(0));

    // Objects are made on first use, one index at a time.
    char name[64];
    // The size leaves out the terminating zero: 63 characters for a buffer of 64.
    EXPECT_EQ(MesaformPlugin_About(2, MSF_ABOUT_NAME, name, 63), MSF_OK);
    EXPECT_EQ(state.objects_made[2], 1);
    EXPECT_EQ(state.objects_made[1], 0);
}

TEST_F(exports, a_count_beyond_twenty_is_kept_to_twenty) {
    state.count = 25;
    int32_t count = 0;
    EXPECT_EQ(MesaformPIDLL_Init(&host.table, &count), MSF_OK);
    EXPECT_EQ(count, 20);
    // Index 20 is the last that works, although the registry still claims 25.
    EXPECT_EQ(MesaformPlugin_Run(20), MSF_OK);
    EXPECT_EQ(MesaformPlugin_Run(21), MSF_BAD_INDEX);
    EXPECT_EQ(state.objects_made[20], 1);
}

TEST_F(exports, a_shutdown_destroys_the_objects_and_the_next_use_makes_them_again) {
    EXPECT_EQ(MesaformPlugin_Init(1), MSF_OK);
    MesaformPIDLL_Shutdown();
    EXPECT_EQ(MesaformPlugin_Init(1), MSF_OK);
    // One object from before the shutdown and one from after it; a second init is not needed.
    EXPECT_EQ(state.objects_made[1], 2);
}

TEST_F(exports, register_checks_the_record_size_and_writes_kind_and_version) {
    // The first field is the record's size as the caller knows it. 16 is less than the 20 bytes
    // needed, so nothing may be written and the -1 values stay.
    MSF_REGISTRATION short_record{16, 1, -1, -1, -1};
    EXPECT_EQ(MesaformPlugin_Register(1, &short_record), MSF_RECORD_TOO_SMALL);
    EXPECT_EQ(short_record.kind, -1);
    EXPECT_EQ(short_record.major_version, -1);

    MSF_REGISTRATION record{MSF_REGISTRATION_SIZE, 1, 0, 0, 0};
    EXPECT_EQ(MesaformPlugin_Register(1, &record), MSF_OK);
    unsigned char bytes[20];
    std::memcpy(bytes, &record, sizeof bytes);
    // Comparing bytes pins the layout that both sides share: five 32-bit fields, low byte first.
    // The last three come from the probe's constructor, its kind and the version 1 and 2.
    EXPECT_THAT(bytes, testing::ElementsAre(0x14, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0));
}

TEST_F(exports, what_a_plugin_throws_becomes_the_result) {
    struct row {
        run_action action;
        MSF_ERRCODE result;
        std::string error_text;
    };
    for (const row& expected :
         {row{run_action::throw_text, MSF_FAILED, "boom"},
          row{run_action::throw_long_text, MSF_FAILED, std::string(1023, 'x')},
          row{run_action::throw_code, MSF_OUTSIDE_HEIGHTFIELD, ""}, row{run_action::throw_other, MSF_FAILED, ""}}) {
        // Cleared for each row, since the last two must leave no text at all.
        host.error_text.clear();
        state.action = expected.action;
        EXPECT_EQ(MesaformPlugin_Run(1), expected.result);
        EXPECT_EQ(host.error_text, expected.error_text);
    }
    // The same object served all four calls: an exception from Run does not cause it to be made
    // again.
    EXPECT_EQ(state.objects_made[1], 1);

    state.count = 7;
    // Now 7 is within the count, so the refusal by index does not apply; create itself throws, and
    // that must turn into a result as well.
    EXPECT_EQ(MesaformPlugin_Run(7), MSF_FAILED);
}

TEST_F(exports, a_missing_host_entry_is_a_refusal) {
    // The plug-in reaches this entry through document(), so the null is met in the middle of Run
    // and still has to come back as a result.
    host.table.get_elevation = nullptr;
    state.action = run_action::read_document;
    EXPECT_EQ(MesaformPlugin_Run(1), MSF_NOT_AVAILABLE);

    state.action = run_action::throw_text;  // without set_error_text the text goes nowhere
    host.table.set_error_text = nullptr;
    EXPECT_EQ(MesaformPlugin_Run(1), MSF_FAILED);
}

TEST_F(exports, about_writes_integers_whole_and_leaves_unanswered_ones_alone) {
    int32_t size = 0;
    // The size of 0 is ignored for an integer, which is written as a whole.
    EXPECT_EQ(MesaformPlugin_About(1, MSF_ABOUT_SETTINGS_SIZE, &size, 0), MSF_OK);
    EXPECT_EQ(size, 8);

    char text[8] = "xxxxxxx";
    EXPECT_EQ(MesaformPlugin_About(1, MSF_ABOUT_AUTHOR, text, 5), MSF_OK);
    // An unanswered text becomes an empty string, written as a single zero; the rest of the buffer
    // is not touched.
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(text[1], 'x');

    char name[4] = "???";
    EXPECT_EQ(MesaformPlugin_About(1, MSF_ABOUT_NAME, name, 3), MSF_OK);
    // Three characters fit, and the terminating zero goes into the fourth place.
    EXPECT_STREQ(name, "Lef");

    // The host presets the integers that it asks for; an unanswered one keeps its preset.
    for (const auto& [code, preset] :
         {std::pair{MSF_ABOUT_TOOL_TAKES_RIGHT_BUTTON, 1}, std::pair{MSF_ABOUT_ELEV_UNIT_CATEGORY, -1},
          std::pair{MSF_ABOUT_WRITE_SETTINGS_VERSION, 7}}) {
        int32_t answer = preset;
        EXPECT_EQ(MesaformPlugin_About(1, code, &answer, 1), MSF_OK);
        EXPECT_EQ(answer, preset) << code;
    }
    // A null buffer is accepted even though the size says 5.
    EXPECT_EQ(MesaformPlugin_About(1, MSF_ABOUT_AUTHOR, nullptr, 5), MSF_OK);
}

TEST_F(exports, kinds_without_an_operation_run_the_base_defaults) {
    int32_t result = 0;
    EXPECT_EQ(MesaformPlugin_UI(1, &result), MSF_OK);
    EXPECT_EQ(result, MSF_DIALOG_RUN);

    // A format that overrides only reading succeeds at every writing export, and its write dialog answers "run".
    void* session = nullptr;
    EXPECT_EQ(MesaformPlugin_StartReadSession(4, "a.tgd", &session), MSF_OK);
    EXPECT_NE(session, nullptr);
    MSF_HF_SESSION record{};
    EXPECT_EQ(MesaformPlugin_StartWriteSession(4, "b.tgd", &record.session), MSF_OK);
    EXPECT_EQ(MesaformPlugin_WriteHeader(4, &record, nullptr), MSF_OK);
    // Reset because the earlier UI call left its own answer here, which could hide a missing
    // write.
    result = 0;
    EXPECT_EQ(MesaformPlugin_UI_Write(4, &record, nullptr, &result), MSF_OK);
    EXPECT_EQ(result, 1);
    // The default write session sets no session word, so the later writing calls succeed with a
    // null one.
    EXPECT_EQ(record.session, nullptr);
}

TEST_F(exports, a_tool_answers_through_the_index_in_its_event) {
    MSF_TOOL_EVENT event{};
    event.plugin_index = 5;
    event.code = MSF_TOOL_HOVER;
    EXPECT_EQ(MesaformPlugin_ToolEvent(&event), MSF_TOOL_EVENT_NOT_FOR_REPLAY);
    event.code = MSF_TOOL_LEFT_DOWN;
    EXPECT_EQ(MesaformPlugin_ToolEvent(&event), MSF_OK);
    // A plug-in that is not a tool ignores the event and reports success, whereas a null event
    // below is an error.
    event.plugin_index = 1;  // not a tool
    EXPECT_EQ(MesaformPlugin_ToolEvent(&event), MSF_OK);
    EXPECT_EQ(MesaformPlugin_ToolEvent(nullptr), MSF_NULL_POINTER);
}
