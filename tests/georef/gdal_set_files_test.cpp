// GDAL's drivers write the files of a set through our handler, as they would write plain files in a fresh folder.
#include <cpl_vsi.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/files/safe_save.h"
#include "georef/gdal_setup.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

std::string read_back(VSILFILE* file, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(VSIFReadL(bytes.data(), 1, count, file));
    return bytes;
}

std::ptrdiff_t open_descriptors() {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

TEST(gdal_set_files, reads_seeks_and_writes_as_a_plain_file_does_and_names_nothing_before_the_commit) {
    start_gdal();
    const test::scratch_folder folder;
    const std::string target = folder.write("a.bt", "old");
    const std::ptrdiff_t descriptors = open_descriptors();
    safe_save set(target);
    const std::string path = set.path().native();
    ASSERT_TRUE(path.starts_with(safe_save::set_prefix));

    VSIStatBufL status{};
    EXPECT_NE(VSIStatL(path.c_str(), &status), 0) << "a file that the set has not made";
    EXPECT_EQ(VSIFOpenL(path.c_str(), "rb"), nullptr);
    EXPECT_EQ(VSIFOpenL(path.c_str(), "r+b"), nullptr);

    VSILFILE* file = VSIFOpenL(path.c_str(), "w+b");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(VSIFWriteL("abcdef", 1, 6, file), 6u);
    EXPECT_EQ(VSIFSeekL(file, 2, SEEK_SET), 0);
    EXPECT_EQ(read_back(file, 3), "cde");
    EXPECT_EQ(VSIFTellL(file), 5u);
    EXPECT_EQ(read_back(file, 4), "f");
    EXPECT_TRUE(VSIFEofL(file));
    EXPECT_EQ(VSIFSeekL(file, 0, SEEK_END), 0);
    EXPECT_EQ(VSIFTellL(file), 6u);
    EXPECT_FALSE(VSIFEofL(file));
    EXPECT_EQ(VSIFTruncateL(file, 3), 0);
    EXPECT_EQ(VSIFCloseL(file), 0);

    file = VSIFOpenL(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(VSIFWriteL("xy", 1, 2, file), 2u);
    EXPECT_EQ(VSIFCloseL(file), 0);
    file = VSIFOpenL((path + ".aux.xml").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(VSIFWriteL("<aux/>", 1, 6, file), 6u);
    EXPECT_EQ(VSIFCloseL(file), 0);

    ASSERT_EQ(VSIStatL(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 5);
    EXPECT_EQ(fs::directory_iterator(folder.path())->path().filename(), "a.bt");
    EXPECT_EQ(folder.read("a.bt"), "old");

    set.commit();
    EXPECT_EQ(folder.read("a.bt"), "abcxy");
    EXPECT_EQ(folder.read("a.bt.aux.xml"), "<aux/>");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    EXPECT_EQ(open_descriptors(), descriptors);
}

// While it lives, the process can open this many more descriptors and no others.
class descriptors_left {
public:
    explicit descriptors_left(int count) {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        const int lowest_free = ::dup(0);
        ::close(lowest_free);
        const rlimit limit{static_cast<rlim_t>(lowest_free + count), before_.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~descriptors_left() { ::setrlimit(RLIMIT_NOFILE, &before_); }
    descriptors_left(const descriptors_left&) = delete;
    descriptors_left& operator=(const descriptors_left&) = delete;

private:
    rlimit before_{};
};

// A file that the set makes but the driver cannot then open is no file of the set, so that the commit keeps the old
// file of that name rather than put an empty one in its place. One that the set had stays as it was.
TEST(gdal_set_files, a_new_file_that_cannot_be_opened_stays_out_of_the_set) {
    start_gdal();
    const test::scratch_folder folder;
    const std::string target = folder.write("a.bt", "old");
    folder.write("a.prj", "old projection");
    safe_save set(target);
    const std::string path = set.path().native();
    const std::string side = set.path().with_extension("prj").native();
    VSILFILE* file = VSIFOpenL(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(VSIFWriteL("new", 1, 3, file), 3u);
    EXPECT_EQ(VSIFCloseL(file), 0);

    {
        const descriptors_left none(0);
        EXPECT_EQ(VSIFOpenL(path.c_str(), "r+b"), nullptr);
    }
    {
        // Enough to make the file, but not to open it.
        const descriptors_left one(1);
        EXPECT_EQ(VSIFOpenL(side.c_str(), "wb"), nullptr);
    }
    VSIStatBufL status{};
    EXPECT_NE(VSIStatL(side.c_str(), &status), 0);
    ASSERT_EQ(VSIStatL(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 3);

    set.commit();
    EXPECT_EQ(folder.read("a.bt"), "new");
    EXPECT_EQ(folder.read("a.prj"), "old projection");
}

// Removing or renaming a file of a set is refused, and never reaches a file in the working folder whose path is the
// set path's tail.
TEST(gdal_set_files, removing_a_file_reaches_no_other) {
    start_gdal();
    const test::scratch_folder folder;
    safe_save set(folder.path("a.bt"));
    const std::string path = set.path().native();
    VSILFILE* file = VSIFOpenL(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(VSIFCloseL(file), 0);

    const std::string tail = path.substr(safe_save::set_prefix.size());
    const std::string bystander = folder.write("work/" + tail, "keep me");
    const fs::path before = fs::current_path();
    fs::current_path(folder.path("work"));
    EXPECT_NE(VSIUnlink(path.c_str()), 0);
    EXPECT_NE(VSIRename(path.c_str(), (path + ".old").c_str()), 0);
    fs::current_path(before);
    EXPECT_EQ(folder.read("work/" + tail), "keep me");
    EXPECT_FALSE(fs::exists(bystander + ".old"));
}

}  // namespace
}  // namespace quorin
