// Opening a terrain file made by another program in the running program.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/running_app.h"

namespace mesaform {
namespace {

using opening = test::running_app;

void put_int16(std::string& bytes, int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put_float(std::string& bytes, float value) {
    char stored[4];
    std::memcpy(stored, &value, 4);  // the file is little-endian, as this machine is
    bytes.append(stored, 4);
}

// A Terragen terrain of 3 x 2 posts spaced 1 m, whose real elevations are 10 to 60 m: with a height scale of 16384
// each stored level is a quarter of a metre.
std::string terragen_terrain() {
    std::string bytes = "TERRAGENTERRAIN ";
    bytes += "SIZE";
    put_int16(bytes, 1);
    put_int16(bytes, 0);
    bytes += "XPTS";
    put_int16(bytes, 3);
    put_int16(bytes, 0);
    bytes += "YPTS";
    put_int16(bytes, 2);
    put_int16(bytes, 0);
    bytes += "SCAL";
    for (int axis = 0; axis < 3; ++axis) put_float(bytes, 1.0f);  // metres a unit, across and up
    bytes += "ALTW";
    put_int16(bytes, 16384);
    put_int16(bytes, 0);
    for (const int metres : {10, 20, 30, 40, 50, 60}) put_int16(bytes, metres * 4);
    return bytes + "EOF ";
}

// File > Open reads a terrain that another program wrote, through the heightfield formats that start-up installs.
TEST_F(opening, a_terrain_file_made_elsewhere_opens_at_its_elevations) {
    folder.write("hills.ter", terragen_terrain());
    user.expect_file(folder.path("hills.ter"));
    user.will_answer(quorin::answer::yes);  // to the warning that saving writes our own format
    test::run_command("file.open");
    settle();

    ASSERT_EQ(open_documents().size(), 1u) << testing::PrintToString(user.texts());
    EXPECT_THAT(user.texts(), testing::ElementsAre(testing::HasSubstr("is a Terragen terrain")));
    const doc& terrain = *get_active_document();
    ASSERT_EQ(terrain.hf.width(), 3);
    ASSERT_EQ(terrain.hf.breadth(), 2);
    ASSERT_NE(terrain.elevation_mapping(), nullptr);
    std::vector<double> real;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            real.push_back(terrain.elevation_mapping()->to_real(terrain.hf.elevation(column, row)));
        }
    }
    // Rows run north to south or south to north; either way each row keeps its posts.
    const std::vector<double> north_first{10, 20, 30, 40, 50, 60};
    const std::vector<double> south_first{40, 50, 60, 10, 20, 30};
    const auto near = [](const std::vector<double>& expected) {
        std::vector<testing::Matcher<double>> posts;
        for (const double value : expected) posts.push_back(testing::DoubleNear(value, 0.01));
        return testing::ElementsAreArray(posts);
    };
    EXPECT_THAT(real, testing::AnyOf(near(north_first), near(south_first)));
}

}  // namespace
}  // namespace mesaform
