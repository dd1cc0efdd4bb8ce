// The test modules, loaded as the program loads them and called through their exports with a small host: what they
// register, and that they run.
#include <gmock/gmock.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fake_host.h"
#include "plugin_calls.h"
#include "support/scratch_folder.h"

namespace {

// Owns one dlopen handle for the length of a scope, so that leaving the scope unloads the module.
class module {
public:
    // RTLD_NOW resolves the module's symbols at once, so a missing one fails here and not at some
    // later call. RTLD_LOCAL keeps its names to itself, which matters because the modules export
    // the same ones.
    explicit module(const std::string& name)
        : handle_(::dlopen((std::string(MESAFORM_TEST_PLUGINS) + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL)) {
        // An ASSERT would not compile in a constructor, as it returns from the function, so a
        // failed load is reported and the test goes on with a null handle.
        EXPECT_NE(handle_, nullptr) << ::dlerror();
    }
    ~module() {
        if (handle_) ::dlclose(handle_);
    }
    // A copy would close the same handle twice.
    module(const module&) = delete;
    module& operator=(const module&) = delete;

    // The caller states the function type and nothing checks it against the export. A name that
    // the module lacks gives null.
    template <class Function>
    Function bind(const char* name) const {
        return reinterpret_cast<Function>(::dlsym(handle_, name));
    }

private:
    void* handle_;
};

// Comparison and printing are there for the matchers: equality goes field by field, and a mismatch
// prints as a name, a version and a kind.
struct registered {
    std::string name;
    int32_t kind;
    int32_t major;
    int32_t minor;
    bool operator==(const registered&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const registered& r) {
        return out << r.name << " " << r.major << "." << r.minor << " (" << r.kind << ")";
    }
};

std::vector<registered> registrations(const module& loaded, int32_t count) {
    const auto register_plugin = loaded.bind<MSF_REGISTER_FN>(MSF_EXPORT_REGISTER);
    const auto about = loaded.bind<MSF_ABOUT_FN>(MSF_EXPORT_ABOUT);
    std::vector<registered> found;
    // Plug-in numbers start at 1, not 0, and run up to the count that the module's init gave.
    for (int32_t index = 1; index <= count; ++index) {
        MSF_REGISTRATION record{MSF_REGISTRATION_SIZE, index, 0, 0, 0};
        EXPECT_EQ(register_plugin(static_cast<uint32_t>(index), &record), MSF_OK);
        // One byte more than the length passed on, and zeroed, so a name that fills the whole
        // length is still terminated.
        char name[MSF_ABOUT_NAME_LENGTH + 1] = {};
        EXPECT_EQ(about(static_cast<uint32_t>(index), MSF_ABOUT_NAME, name, MSF_ABOUT_NAME_LENGTH), MSF_OK);
        found.push_back({name, record.kind, record.major_version, record.minor_version});
    }
    return found;
}

}  // namespace

TEST(module_loading, the_test_kit_holds_one_plugin_of_each_kind) {
    // Has to come before the module is opened, because loading is itself one of the counted calls.
    plugin_calls_reset();
    // Declared outside the block below, so the table outlives the module that was given its
    // address.
    test::fake_host host(64, 64);
    {
        const module testkit("testkit.mtf");
        EXPECT_EQ(plugin_calls_count("testkit", "load"), 1);
        int32_t count = 0;
        ASSERT_EQ(testkit.bind<MSF_PIDLL_INIT_FN>(MSF_EXPORT_PIDLL_INIT)(&host.table, &count), MSF_OK);
        EXPECT_EQ(plugin_calls_count("testkit", "init"), 1);
        // The order is checked too, because the place in this list is the number used in later
        // calls: Add One is 1, Ramp import 5, Test grid 10 and Mishap 11.
        EXPECT_THAT(
            registrations(testkit, count),
            testing::ElementsAre(
                registered{"Add One", MSF_KIND_FILTER, 1, 0}, registered{"Bump...", MSF_KIND_FILTER, 1, 0},
                registered{"Gauge Report", MSF_KIND_REPORTER, 1, 0}, registered{"Sum output", MSF_KIND_OUTPUTTER, 1, 0},
                registered{"Ramp import", MSF_KIND_INPUTTER, 1, 0}, registered{"Left Half", MSF_KIND_SELECTOR, 1, 2},
                registered{"Peek", MSF_KIND_VIEWER, 1, 0}, registered{"Etch", MSF_KIND_TOOL, 1, 0},
                registered{"Stamp", MSF_KIND_TOOL, 1, 0}, registered{"Test grid", MSF_KIND_HEIGHTFIELD_FORMAT, 1, 4},
                registered{"Mishap", MSF_KIND_FILTER, 1, 0}, registered{"Flat Render", MSF_KIND_RENDERER, 1, 0}));

        // Add One makes its block, adds its amount, and says so in its settings.
        const auto run = testkit.bind<MSF_RUN_FN>(MSF_EXPORT_RUN);
        EXPECT_EQ(run(1), MSF_OK);
        EXPECT_THAT(host.document.posts, testing::Each(1.0f));
        // The amount 1 as a four-byte integer, lowest byte first. The host hands the block out
        // zeroed, so the 1 was written by the plug-in.
        EXPECT_EQ(host.settings, (std::vector<std::byte>{std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}}));
        EXPECT_EQ(host.document.modify_count, 0);

        // Mishap fails half way through: rows 0 to 31 hold its 7, while row 32 still has the 1
        // from Add One. The two posts checked are neighbours in storage, on either side of that
        // border.
        EXPECT_EQ(run(11), MSF_FAILED);
        EXPECT_EQ(host.error_text, "boom");
        EXPECT_EQ(host.document.at(63, 31), 7);
        EXPECT_EQ(host.document.at(0, 32), 1);

        // Puts back what a run that failed half way may have left, so the next plug-in starts on a
        // closed document of zeros.
        host.document.modify_count = 0;
        host.document.posts.assign(host.document.posts.size(), 0);
        EXPECT_EQ(run(5), MSF_OK);
        EXPECT_EQ(host.document.at(3, 2), 23);

        testkit.bind<MSF_PIDLL_SHUTDOWN_FN>(MSF_EXPORT_PIDLL_SHUTDOWN)();
        EXPECT_EQ(plugin_calls_count("testkit", "shutdown"), 1);
        // Shutdown and unloading are separate steps: the code stays loaded until the block ends
        // and dlclose runs.
        EXPECT_EQ(plugin_calls_count("testkit", "unload"), 0);
    }
    EXPECT_EQ(plugin_calls_count("testkit", "unload"), 1);
}

TEST(module_loading, test_grids_are_written_and_read_through_the_format_exports) {
    test::fake_host host(1, 1);
    test::scratch_folder folder;
    const std::string path = folder.path("ramp.tgd");
    const module testkit("testkit.mtf");
    int32_t count = 0;
    ASSERT_EQ(testkit.bind<MSF_PIDLL_INIT_FN>(MSF_EXPORT_PIDLL_INIT)(&host.table, &count), MSF_OK);
    // Test grid's number in the order of registration.
    constexpr uint32_t grid = 10;

    // The start call stores the module's own handle in the session, and the later calls pass the
    // session back. When writing, the caller fills in the width and breadth; when reading, the
    // header call does.
    MSF_HF_SESSION session{};
    const float scale = 2;
    ASSERT_EQ(testkit.bind<MSF_START_SESSION_FN>(MSF_EXPORT_START_WRITE_SESSION)(grid, path.c_str(), &session.session),
              MSF_OK);
    session.width = 3;
    session.breadth = 2;
    EXPECT_EQ(testkit.bind<MSF_HEADER_FN>(MSF_EXPORT_WRITE_HEADER)(grid, &session, nullptr), MSF_OK);
    for (int32_t row = 0; row < 2; ++row) {
        // The samples go in as doubles while the file holds floats, so the module has to convert
        // as well as scale. Each tile is one row of columns 0 to 2.
        double samples[3] = {row * 10.0, row * 10.0 + 1, row * 10.0 + 2};
        MSF_TILE tile{8, 0, row, 2, row, samples, sizeof samples, nullptr, nullptr, nullptr};
        EXPECT_EQ(
            testkit.bind<MSF_TILE_FN>(MSF_EXPORT_WRITE_NEXT_TILE)(grid, &session, &tile, const_cast<float*>(&scale)),
            MSF_OK);
    }
    EXPECT_EQ(testkit.bind<MSF_STOP_SESSION_FN>(MSF_EXPORT_STOP_WRITE_SESSION)(grid, &session), MSF_OK);
    // Each sample times the scale of 2: row 1 goes in as 10, 11, 12 and comes out as 20, 22, 24.
    const float posts[6] = {0, 2, 4, 20, 22, 24};
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. The width 3 and breadth 2 follow the four letters as four-byte integers, lowest byte
    // first.
    std::string expected("TGD1\x03\0\0\0\x02\0\0\0", 12);
    expected.append(reinterpret_cast<const char*>(posts), sizeof posts);
    EXPECT_EQ(folder.read("ramp.tgd"), expected);

    MSF_HF_SESSION reading{};
    const float offset = 0.5f;
    ASSERT_EQ(testkit.bind<MSF_START_SESSION_FN>(MSF_EXPORT_START_READ_SESSION)(grid, path.c_str(), &reading.session),
              MSF_OK);
    EXPECT_EQ(testkit.bind<MSF_HEADER_FN>(MSF_EXPORT_READ_HEADER)(grid, &reading, nullptr), MSF_OK);
    EXPECT_EQ(reading.width, 3);
    EXPECT_EQ(reading.breadth, 2);
    EXPECT_EQ(reading.sample_type, MSF_SAMPLE_FLOAT32);
    std::vector<float> read;
    float row_samples[3] = {};
    MSF_TILE tile{};
    for (int row = 0; row < 2; ++row) {
        // The module says which tile comes next, and only then does the caller supply the buffer
        // to be filled, so this call has to come before the read.
        EXPECT_EQ(testkit.bind<MSF_TILE_FN>(MSF_EXPORT_DEFINE_NEXT_TILE_READ)(grid, &reading, &tile, nullptr), MSF_OK);
        tile.buffer = row_samples;
        tile.buffer_size = sizeof row_samples;
        EXPECT_EQ(testkit.bind<MSF_TILE_FN>(MSF_EXPORT_READ_TILE)(grid, &reading, &tile, const_cast<float*>(&offset)),
                  MSF_OK);
        read.insert(read.end(), row_samples, row_samples + 3);
    }
    // The stored values with the offset of 0.5 added to each.
    EXPECT_THAT(read, testing::ElementsAre(0.5f, 2.5f, 4.5f, 20.5f, 22.5f, 24.5f));
    EXPECT_EQ(testkit.bind<MSF_STOP_SESSION_FN>(MSF_EXPORT_STOP_READ_SESSION)(grid, &reading), MSF_OK);

    // Four letters with a wrong last one and nothing after them. The start must fail, explain
    // itself in the host's error text and leave the session pointer null.
    folder.write("other.tgd", "TGD2");
    void* refused = nullptr;
    EXPECT_EQ(testkit.bind<MSF_START_SESSION_FN>(MSF_EXPORT_START_READ_SESSION)(grid, folder.path("other.tgd").c_str(),
                                                                                &refused),
              MSF_FAILED);
    EXPECT_EQ(host.error_text, "not a Test grid file");
    EXPECT_EQ(refused, nullptr);
}

TEST(module_loading, the_plain_shaders_paint_red_and_tilt) {
    test::fake_host host(1, 1);
    const module shaders("shaders/plainshade.mtf");
    int32_t count = 0;
    host.table.size = 300;  // level 12 is enough for them
    ASSERT_EQ(shaders.bind<MSF_PIDLL_INIT_FN>(MSF_EXPORT_PIDLL_INIT)(&host.table, &count), MSF_OK);
    EXPECT_THAT(registrations(shaders, count), testing::ElementsAre(registered{"Red", MSF_KIND_COLORIZER, 1, 0},
                                                                    registered{"Tilt...", MSF_KIND_BUMPMAPPER, 1, 0}));

    MSF_SHADER_SAMPLE sample{};
    // Starts as pure blue, so the check sees red raised as well as blue taken away.
    sample.color = {0, 0, 1};
    EXPECT_EQ(shaders.bind<MSF_SHADER_PROC_FN>("MesaformPlugin_ShaderProc1")(&sample), MSF_OK);
    EXPECT_EQ(sample.color.red, 1);
    EXPECT_EQ(sample.color.blue, 0);

    float tilt = 0;
    EXPECT_EQ(shaders.bind<MSF_INIT_SETTINGS_FN>(MSF_EXPORT_INIT_SETTINGS)(2, &tilt), MSF_OK);
    EXPECT_EQ(tilt, 45);
    // The settings are the angle written just above. At 45 degrees both parts of the normal are
    // the square root of 0.5, about 0.707.
    sample.settings = &tilt;
    EXPECT_EQ(shaders.bind<MSF_SHADER_PROC_FN>("MesaformPlugin_ShaderProc2")(&sample), MSF_OK);
    EXPECT_NEAR(sample.normal.x, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(sample.normal.y, std::sqrt(0.5), 1e-6);
    EXPECT_EQ(sample.normal_replaced, 0);

    MSF_SHADER_INSTANCE instance{};
    // Sets six bytes to 1, beginning with this field. A 0 found afterwards was thus written by the
    // module and is not left over from the initializer.
    std::memset(&instance.wants_light_direction, 1, 6);
    EXPECT_EQ(shaders.bind<MSF_SHADER_START_FN>(MSF_EXPORT_SHADER_START)(1, &instance), MSF_OK);
    EXPECT_EQ(instance.wants_light_direction + instance.wants_surface_coordinates, 0);
    EXPECT_EQ(instance.wants_surface_coordinates_too, 1);

    // Four bytes less than the 300 that sufficed above, and init has to refuse, although the
    // module is already loaded and was set up once.
    host.table.size = 296;
    EXPECT_EQ(shaders.bind<MSF_PIDLL_INIT_FN>(MSF_EXPORT_PIDLL_INIT)(&host.table, &count), MSF_NOT_AVAILABLE);
}
