// Saving a large document that does not get to its end: the process dies halfway, or the disk fills.
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/safe_save.h"
#include "sample_edits.h"
#include "support/message_recorder.h"
#include "support/scratch_folder.h"

namespace {

using namespace mesaform;
using namespace test;

constexpr int side = 4096;
constexpr rlim_t grid_bytes = sizeof(float) * side * side;

// Files beside the document, other than the document itself.
std::vector<std::string> others_in(const scratch_folder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename() != "large.ter") names.push_back(entry.path().filename().string());
    }
    return names;
}

// Keeps the size of every file that this process writes below `bytes` for as long as it lives.
class file_size_limit {
public:
    file_size_limit(rlim_t bytes, void (*on_exceeding)(int)) : handler_(std::signal(SIGXFSZ, on_exceeding)) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limit{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~file_size_limit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit before_{};
    void (*handler_)(int);
};

void stop_here(int) {
    ::raise(SIGSTOP);
}

class large_save : public testing::Test {
protected:
    // A document of side x side posts, each with an elevation of its own, saved once.
    large_save() {
        resample(side, side)(document);
        std::span<float> posts = document.hf.elevations();
        for (std::size_t index = 0; index < posts.size(); ++index) posts[index] = static_cast<float>(index % 65521);
        document.hf.update_range(quorin::whole_grid);
        document.save_as(path);
        saved.assign(posts.begin(), posts.end());
        elevate(7)(document);
    }
    ~large_save() override { quorin::safe_save::unnamed_files_allowed = true; }

    void expect_the_saved_document() {
        doc reopened;
        reopened.open(path);
        ASSERT_EQ(reopened.hf.size(), (quorin::int_size{side, side}));
        EXPECT_TRUE(std::ranges::equal(reopened.hf.elevations(), saved));
    }

    scratch_folder folder;
    const std::string path = folder.path("large.ter");
    message_recorder boxes;
    doc document;
    std::vector<float> saved;
};

// Whatever the moment a save is killed at, the folder holds the old document or the new one, whole, and nothing else.
TEST_F(large_save, a_killed_save_leaves_the_old_or_the_new_file_and_nothing_else) {
    const std::vector<float> edited(document.hf.elevations().begin(), document.hf.elevations().end());
    // First the moments when a given part of the grid is on the disk, then moments after the start of a save.
    for (const rlim_t written : {rlim_t{0}, grid_bytes / 4, grid_bytes / 2, grid_bytes - 1}) {
        const pid_t saver = ::fork();
        ASSERT_NE(saver, -1);
        if (saver == 0) {
            const file_size_limit stopped_there(written, stop_here);
            document.save_as(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, WUNTRACED), saver);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the save ran to its end";
        EXPECT_THAT(others_in(folder), testing::IsEmpty()) << written << " bytes written";
        ::kill(saver, SIGKILL);
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        EXPECT_THAT(others_in(folder), testing::IsEmpty()) << written << " bytes written";
        expect_the_saved_document();
    }
    for (const int milliseconds : {0, 30, 60, 100, 150, 300}) {
        const pid_t saver = ::fork();
        ASSERT_NE(saver, -1);
        if (saver == 0) {
            document.save_as(path);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        EXPECT_THAT(others_in(folder), testing::IsEmpty()) << "killed after " << milliseconds << " ms";
        doc reopened;
        reopened.open(path);
        EXPECT_TRUE(std::ranges::equal(reopened.hf.elevations(), saved) ||
                    std::ranges::equal(reopened.hf.elevations(), edited))
            << "killed after " << milliseconds << " ms";
    }
}

// Where the file system knows no unnamed files, a killed save leaves a temporary, which the next save takes away.
TEST_F(large_save, the_next_save_removes_what_a_killed_one_left) {
    quorin::safe_save::unnamed_files_allowed = false;
    const pid_t saver = ::fork();
    ASSERT_NE(saver, -1);
    if (saver == 0) {
        const file_size_limit halfway(grid_bytes / 2, stop_here);
        document.save_as(path);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, WUNTRACED), saver);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the save ran to its end";
    const std::string killed_temporary = ".mesaform-" + std::to_string(saver) + "-0.tmp";
    EXPECT_EQ(std::filesystem::file_size(folder.path(killed_temporary)), grid_bytes / 2);
    ::kill(saver, SIGKILL);
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    expect_the_saved_document();

    // A temporary of this process's own name is passed by, and left: it may be another save's.
    const std::string own_name = ".mesaform-" + std::to_string(::getpid()) + "-0.tmp";
    folder.write(own_name, "left over");
    document.save_as(path);
    doc reopened;
    reopened.open(path);
    EXPECT_TRUE(std::ranges::equal(reopened.hf.elevations(), document.hf.elevations()));
    EXPECT_THAT(others_in(folder), testing::ElementsAre(own_name));
}

// A disk that fills halfway makes the save fail, and takes away what it wrote.
TEST_F(large_save, a_full_disk_fails_the_save_and_leaves_the_old_file) {
    {
        const file_size_limit nearly_full(grid_bytes / 2, SIG_IGN);
        EXPECT_THROW(document.save_as(path), quorin::cant_write_file);
    }
    EXPECT_TRUE(document.is_modified());
    EXPECT_THAT(others_in(folder), testing::IsEmpty());
    expect_the_saved_document();
}

}  // namespace
