// Listing, testing and removing files and folders, and scratch names.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/errors/exceptions.h"
#include "foundation/files/dir.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/file_time.h"
#include "foundation/files/folders.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// Gives each test its own scratch folder, with path() to name something in it and listed() to show
// its contents, where folders end in a slash. The tests set up files, links and times directly,
// call the functions under test, and then look at the disk again. Some of them change state that
// belongs to the whole process, such as the current folder or the app folder, and set it back
// before they end.
class file_system : public testing::Test {
protected:
    pathspec path(std::string_view name) const { return folder.path(name); }

    std::vector<std::string> listed(std::string_view pattern) const {
        std::vector<std::string> names;
        for (const auto& entry : dir(folder.path(), pattern)) names.push_back(entry.name + (entry.is_file ? "" : "/"));
        return names;
    }

    test::scratch_folder folder;
};

TEST_F(file_system, lists_by_pattern_in_a_stable_order) {
    for (const char* name : {"B.MTF", "c.mtf", "a.mtf/inner", ".hidden/inner", "plain", "[p]lain"})
        folder.write(name, "");

    EXPECT_THAT(listed("*.mtf"), ElementsAre("a.mtf/", "B.MTF", "c.mtf"));
    // Here "*.*" also matches names without a dot, while the hidden folder stays out. The order
    // ignores case, so "B.MTF" comes between "a.mtf" and "c.mtf".
    EXPECT_THAT(listed("*.*"), ElementsAre("[p]lain", "a.mtf/", "B.MTF", "c.mtf", "plain"));
    // Brackets stand for themselves and are no set of characters: the file "plain" does not match.
    EXPECT_THAT(listed("[p]l?in"), ElementsAre("[p]lain"));
    EXPECT_THROW(dir(folder.path("missing")), folder_not_found);
}

TEST_F(file_system, tells_what_a_path_names) {
    folder.write("sub/a.ter", "12345");
    folder.write("sub/deeper/b.ter", "678");
    fs::create_directory_symlink(folder.path("sub"), folder.path("sub/circle"));

    EXPECT_EQ(path("sub\\a.ter").kind(), path_kind::file);
    EXPECT_EQ(path("sub").kind(), path_kind::folder);
    // A plain name has to match in case, though the pattern "*.TER" below finds "a.ter".
    EXPECT_EQ(path("sub/A.ter").kind(), path_kind::unknown);
    EXPECT_TRUE(path("sub").exists(path_kind::file));
    EXPECT_TRUE(path("sub/*.TER").exists(path_kind::file));
    // The two files have 5 + 3 bytes. The link back to the folder is not followed, or the sum
    // would not end there.
    EXPECT_EQ(path("sub").size_on_disk(path_kind::folder), 8);

    const fs::path before = fs::current_path();
    ASSERT_TRUE(change_folder(path("sub")));
    // The current folder holds a.ter, yet a bare name is not found there; make_folders below does
    // start from the current folder.
    EXPECT_FALSE(pathspec("a.ter").exists(path_kind::file));
    EXPECT_TRUE(make_folders("x\\y"));
    EXPECT_TRUE(fs::is_directory(folder.path("sub/x/y")));
    fs::current_path(before);

    EXPECT_FALSE(pathspec("/usr/lib/../bin/x").outside_system_folders());
    EXPECT_TRUE(pathspec("/etc/sub/x").outside_system_folders());
}

TEST_F(file_system, removing_a_tree_never_follows_a_link) {
    folder.write("kept/precious", "x");
    folder.write("tree/sub/file", "x");
    fs::create_directory_symlink(folder.path("kept"), folder.path("tree/link"));
    fs::create_directory_symlink(folder.path("kept"), folder.path("link"));

    path("tree").remove();
    // With the slash at its end the path would normally lead to the link's target, but only the
    // link may go.
    EXPECT_TRUE(remove_folder_tree(folder.path("link/")));

    EXPECT_THAT(listed("*"), ElementsAre("kept/"));
    EXPECT_EQ(folder.read("kept/precious"), "x");
    // A tree that is already gone counts as removed, whereas remove() throws for it.
    EXPECT_TRUE(remove_folder_tree(path("tree")));
    EXPECT_THROW(path("tree").remove(), filesystem_exception);

    folder.write("dotted/.store/file", "x");
    // A hidden folder inside makes the removal refuse, and its file stays.
    EXPECT_FALSE(remove_folder_tree(path("dotted")));
    EXPECT_EQ(folder.read("dotted/.store/file"), "x");
}

TEST_F(file_system, scratch_names_are_unused_and_private) {
    const pathspec usual = temp_folder();
    fs::remove_all(usual.str());
    // The usual name now leads to another folder, so temp_folder() has to choose a different one
    // that only its owner can enter.
    fs::create_directory_symlink(folder.path(), usual.str());  // somebody has laid a trap
    EXPECT_NE(temp_folder(), usual);
    EXPECT_EQ(fs::symlink_status(temp_folder().str()).permissions(), fs::perms::owner_all);

    pathspec first, second;
    first.make_temp_name("tmp");
    // The name counts as used only once the file exists; this makes the second name differ.
    first.create(path_kind::file);
    second.make_temp_name("tmp");
    EXPECT_NE(first, second);
    EXPECT_THAT(second.str(), testing::MatchesRegex(temp_folder().str() + "/tmpfid_[0-9]+\\.tmp"));

    folder.write("~0.dem", "");
    EXPECT_EQ(make_numbered_name(folder.path(), "dem"), path("~1.dem"));
    EXPECT_THROW(make_numbered_name("/etc"), filesystem_exception);
}

TEST_F(file_system, copying_harms_no_file_that_it_did_not_write) {
    // The length needs more than a small buffer, and the zero byte shows that the copy does not
    // stop at the end of a string.
    const std::string bytes = std::string(300'000, 'a') + '\0' + 'z';
    const pathspec source = folder.write("source", bytes);
    copy_file(source, path("copy"));
    EXPECT_EQ(folder.read("copy"), bytes);

    // Both names lead to the same file, so emptying the destination first would destroy the
    // source.
    fs::create_hard_link(source.str(), folder.path("alias"));
    copy_file(source, path("alias"));
    EXPECT_EQ(folder.read("source"), bytes);

    const diskfile held(folder.write("busy", "old"), "rb");
    EXPECT_THROW(copy_file(source, path("busy")), filesystem_exception);
    EXPECT_EQ(folder.read("busy"), "old");
    EXPECT_THROW(copy_file(path("missing"), path("copy")), file_not_found);
    EXPECT_THROW(copy_file(source, "/etc/copy"), filesystem_exception);
}

TEST_F(file_system, notices_each_write_once) {
    const pathspec file = folder.write("a.ter", "");
    test::shell_output("touch -d @0 " + file.str());
    // The text holds the high and low 32 bits in decimal: 0x019DB1DE is 27111902 and 0xD53E8000 is
    // 3577643008. The count is in steps of 100 ns since 1601.
    EXPECT_EQ(file_time(file).write_time_text(), "27111902_3577643008");  // 0x019DB1DE'D53E8000

    file_monitor monitor;
    bool error = false;
    ASSERT_TRUE(monitor.set_file(file));
    EXPECT_FALSE(monitor.has_changed(error));
    // This is 100 ns later, a single step of the count, and still has to be noticed.
    test::shell_output("touch -d @0.0000001 " + file.str());
    EXPECT_TRUE(monitor.has_changed(error));
    EXPECT_FALSE(monitor.has_changed(error));
    EXPECT_FALSE(error);

    file.remove();
    EXPECT_TRUE(monitor.has_changed(error));
    // A missing file is reported at each call and not just once, with the error flag set.
    EXPECT_TRUE(monitor.has_changed(error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(monitor.set_file(file));
}

TEST_F(file_system, the_users_files_come_before_the_shipped_ones) {
    EXPECT_TRUE(folder_exists(installed_app_folder()));
    set_app_folder(folder.path());
    const pathspec shipped = folder.write("lists/sizes.txt", "shipped");
    EXPECT_EQ(user_or_app_file("lists/sizes.txt"), shipped);

    user_file("lists/sizes.txt").create(path_kind::file);
    EXPECT_EQ(user_or_app_file("lists/sizes.txt").str(),
              std::getenv("XDG_DATA_HOME") + std::string("/mesaform/lists/sizes.txt"));

    // This reader holds its lock while read_whole_file reads the same file, which must not be
    // refused.
    const diskfile one_reader(shipped, "rb");
    EXPECT_EQ(read_whole_file(shipped), "shipped");
    // The scratch folder goes away after the test, so the app folder must not keep pointing to it.
    set_app_folder({});
}

}  // namespace
}  // namespace quorin
