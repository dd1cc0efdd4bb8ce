// The SDK's helpers: value noise, the API-level test and the documentation folder.
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#include "fake_host.h"
#include "foundation/errors/exceptions.h"
#include "sdk/core/hash_noise.h"
#include "sdk/core/host_folders.h"
#include "sdk/core/host_table.h"
#include "support/scratch_folder.h"

using namespace mesaform::sdk;

TEST(hash_noise, gives_the_values_of_its_formulas) {
    EXPECT_NEAR(hash_noise::lattice(0, 0), -0.2263730513, 1e-10);
    EXPECT_NEAR(hash_noise::lattice(1, 0), -0.6876987955, 1e-10);
    EXPECT_NEAR(hash_noise::noise(0.5, 0.5), -0.3767915615, 1e-10);
    // At whole coordinates nothing is left to interpolate, so noise must equal the lattice value,
    // for negative and large coordinates too.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, -2}, std::pair{-40000, 70000}})
        EXPECT_DOUBLE_EQ(hash_noise::noise(x, y), hash_noise::lattice(x, y)) << x << ", " << y;
}

TEST(hash_noise, octaves_compound_their_scales) {
    // noise(0.5, 1.5), then half of noise at (0.5 x 4, 1.5 x 4), a lattice point.
    EXPECT_NEAR(fractal_sum(0.25, 0.75, hash_noise::noise, 2, 2, 2, 2, 2, 1, 0.5), -0.1619054317, 1e-10);
    // No octaves, so nothing is summed.
    EXPECT_EQ(fractal_sum(0.25, 0.75, hash_noise::noise, 0, 2, 2, 2, 2, 1, 0.5), 0);
}

TEST(host_api_level, needs_the_entries_up_to_the_level) {
    test::fake_host host(1, 1);
    struct row {
        uint32_t size;
        int level;
        bool usable;
    };
    // The sizes come in pairs 4 bytes apart, the last that is enough and the first that is not:
    // level 13 needs 312, level 3 needs 88. Levels 14 and -1 are refused although 320 bytes would
    // cover level 13.
    for (const row& expected : {row{312, 13, true}, row{308, 13, false}, row{88, 3, true}, row{84, 3, false},
                                row{4, 0, true}, row{320, 14, false}, row{320, -1, false}}) {
        host.table.size = expected.size;
        EXPECT_EQ(check_host_api_level(expected.level), expected.usable) << expected.size << " " << expected.level;
    }
}

namespace {

// Gives -1 when nothing is thrown, which keeps that case apart from the code 0 the tests expect.
int thrown_integer(auto&& work) {
    try {
        work();
    } catch (const quorin::code_error& error) {
        return error.code;
    }
    return -1;
}

}  // namespace

TEST(host_docs_folder, is_below_the_application_folder_that_the_settings_name) {
    test::scratch_folder config;
    // Points the settings lookup at an empty folder, so the settings of whoever runs the test have
    // no effect.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    EXPECT_EQ(thrown_integer([] { host_docs_folder(); }), 0);

    // Three traps: a Dir in another section, a key that merely starts with the same letters, and
    // spaces around the equals sign, which go while the space inside the path stays.
    config.write("mesaform/mesaform.ini", "[General]\nDir=/elsewhere\n\n[Startup]\nDirty=1\nDir = /opt/mesa form\n");
    EXPECT_EQ(host_docs_folder(), "/opt/mesa form/docs");
    // The quotes and backslashes are taken off, and the closing slash is not doubled before docs.
    config.write("mesaform/mesaform.ini", "[Startup]\nDir=\"/opt/with \\\"quotes\\\"/\"\n");
    EXPECT_EQ(host_docs_folder(), "/opt/with \"quotes\"/docs");

    config.write("mesaform/mesaform.ini", "[Startup]\nDirty=1\n");
    EXPECT_EQ(thrown_integer([] { host_docs_folder(); }), 0);
    // A path of 301 characters is refused with the same code as a missing one.
    config.write("mesaform/mesaform.ini", "[Startup]\nDir=/" + std::string(300, 'a') + "\n");
    EXPECT_EQ(thrown_integer([] { host_docs_folder(); }), 0);
}
