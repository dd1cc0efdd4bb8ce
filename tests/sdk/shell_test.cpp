// Handing a file to the desktop from a module.
#include "sdk/dialogs/shell.h"

#include <gmock/gmock.h>

#include <QByteArray>
#include <QDir>
#include <QTest>
#include <filesystem>
#include <string>
#include <utility>

#include "support/scratch_folder.h"

namespace {

// The desktop's opener is whatever comes first on PATH; this one says something on both streams, as a real one may.
class fake_opener : public ::testing::Test {
protected:
    fake_opener() {
        opener = folder.write("xdg-open",
                              "#!/bin/sh\necho \"opening $1\"; echo \"no method available\" >&2\n"
                              "printf '[%s]' \"$@\" >\"$0.part\"; mv \"$0.part\" \"$0.out\"\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(folder.path()) + ':' + path);
    }
    ~fake_opener() override { qputenv("PATH", path); }

    const QByteArray path = qgetenv("PATH");
    const test::scratch_folder folder;
    std::string opener;
};

TEST_F(fake_opener, a_file_goes_to_the_opener_as_one_address_and_nothing_is_printed) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool taken = mesaform::sdk::shell_open("", nullptr, "a b;$(id).txt");
    const bool opened = QTest::qWaitFor([&] { return std::filesystem::exists(opener + ".out"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(taken && opened);
    // A relative name lies in the current folder; the parameters stand for the file when there is none.
    const std::string here = QDir::currentPath().toStdString();
    EXPECT_EQ(folder.read("xdg-open.out"), "[file://" + here + "/a%20b;$(id).txt]");
    // A name that begins like an option, or holds quotes, is still a file address: nothing of it is read as an option
    // or quoting, and only what an address may not hold is escaped.
    const std::pair<const char*, std::string> names[] = {
        {"-n.txt", "[file://" + here + "/-n.txt]"},
        {"--help", "[file://" + here + "/--help]"},
        {"it's \"q\".txt", "[file://" + here + "/it's%20%22q%22.txt]"},
    };
    for (const auto& [name, expected] : names) {
        std::filesystem::remove(opener + ".out");
        ASSERT_TRUE(mesaform::sdk::shell_open("", nullptr, name)) << name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(opener + ".out"); })) << name;
        EXPECT_EQ(folder.read("xdg-open.out"), expected);
    }
    std::filesystem::remove(opener + ".out");
    ASSERT_TRUE(mesaform::sdk::shell_open("https://localhost/maps", nullptr, nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(opener + ".out"); }));
    EXPECT_EQ(folder.read("xdg-open.out"), "[https://localhost/maps]");
}

TEST_F(fake_opener, nothing_to_open_or_no_opener_is_refused) {
    EXPECT_FALSE(mesaform::sdk::shell_open(nullptr, nullptr, ""));
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(mesaform::sdk::shell_open("", nullptr, "/tmp/a.txt"));
}

}  // namespace
