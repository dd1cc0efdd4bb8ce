// Replacing a file through a new one beside it, so that the old one stays until the end and nothing else stays.
#include "foundation/files/safe_save.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/dir.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// While it lives, no file takes more than a few bytes.
class nearly_full_disk {
public:
    nearly_full_disk() : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit limit{8, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~nearly_full_disk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    void (*handler_)(int);
    rlimit before_{};
};

TEST(safe_save, the_old_file_stays_until_the_commit) {
    const test::scratch_folder folder;
    const std::string path = folder.write("a.ter", "old");
    diskfile file;
    {
        safe_save abandoned(file, path);
        file.puts("half");
        file.flush();
        EXPECT_EQ(folder.read("a.ter"), "old");
    }
    EXPECT_THROW((nearly_full_disk(), write_whole_file(path, "more than there is room for")), cant_write_file);
    EXPECT_EQ(folder.read("a.ter"), "old");

    safe_save save(file, path);
    file.puts("new");
    save.commit();
    EXPECT_EQ(folder.read("a.ter"), "new");
    EXPECT_EQ(dir(folder.path()).size(), 1u);
}

TEST(safe_save, keeps_links_and_permissions) {
    const test::scratch_folder folder;
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(folder.write("real/a.ter", "old"), permissions);
    fs::create_symlink("real/a.ter", folder.path("link.ter"));

    write_whole_file(folder.path("link.ter"), "new");

    EXPECT_TRUE(fs::is_symlink(folder.path("link.ter")));
    EXPECT_EQ(folder.read("real/a.ter"), "new");
    EXPECT_EQ(fs::status(folder.path("real/a.ter")).permissions(), permissions);
}

// Where the old file's group cannot be given to the new one, as here where the writer's user namespace knows no such
// group, the group that the new file has instead gets no more than all others do.
TEST(safe_save, a_group_that_cannot_be_kept_gets_no_more_than_others) {
    const test::scratch_folder folder;
    const std::string path = folder.write("a.ter", "old");
    constexpr gid_t foreign_group = 4321;
    ASSERT_EQ(::chown(path.c_str(), ::getuid(), foreign_group), 0);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read);
    const uid_t user = ::getuid();
    const gid_t group = ::getgid();
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Only the writer's own user and group are known in its namespace.
        const auto map = [](const char* file, const std::string& line) {
            diskfile map_file(pathspec(file), "wb");
            map_file.puts(line);
        };
        if (::unshare(CLONE_NEWUSER) != 0) ::_exit(2);
        map("/proc/self/setgroups", "deny");
        map("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1");
        map("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1");
        write_whole_file(path, "new");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "no user namespaces here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(folder.read("a.ter"), "new");
    struct stat written {};
    ASSERT_EQ(::stat(path.c_str(), &written), 0);
    EXPECT_EQ(written.st_gid, group);
    EXPECT_EQ(written.st_mode & ACCESSPERMS, static_cast<mode_t>(0644));
}

// A file that is new takes what the umask leaves of read and write for all, as a plain writer's would, either way.
TEST(safe_save, a_new_file_has_the_permissions_that_the_umask_gives) {
    for (const bool unnamed : {true, false}) {
        const test::scratch_folder folder;
        safe_save::unnamed_files_allowed = unnamed;
        const mode_t before = ::umask(027);
        write_whole_file(folder.path("a.ter"), "new");
        ::umask(before);
        safe_save::unnamed_files_allowed = true;
        EXPECT_EQ(fs::status(folder.path("a.ter")).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << (unnamed ? "unnamed" : "named");
    }
}

TEST(safe_save, refuses_what_a_plain_writer_would_be_refused) {
    const test::scratch_folder folder;
    const diskfile held(folder.write("busy", "old"), "rb");
    for (const char* name : {"busy", "no/folder", "."})
        EXPECT_THAT([&] { write_whole_file(folder.path(name), "new"); },
                    testing::Throws<cant_create_file>(testing::Property(&bad_fid::path, folder.path(name))));
    EXPECT_EQ(folder.read("busy"), "old");
    EXPECT_THROW(write_whole_file("/dev/full", "new"), cant_write_file);
}

std::vector<std::string> names_in(const test::scratch_folder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    return names;
}

// The process of this id has ended.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string temporary_of(pid_t process, int number = 0) {
    return ".mesaform-" + std::to_string(process) + "-" + std::to_string(number) + ".tmp";
}

// Each save, with or without unnamed files, removes the temporaries of processes that no longer run, and only those.
TEST(safe_save, removes_the_temporaries_of_ended_processes) {
    const pid_t ended = ended_process();
    const std::vector<std::string> kept = {temporary_of(::getpid()),  temporary_of(::getppid(), 3), temporary_of(1),
                                           temporary_of(ended) + "~", ".mesaform-x-0.tmp",          "a.ter"};
    for (const bool unnamed : {true, false}) {
        const test::scratch_folder folder;
        for (const std::string& name : kept) folder.write(name, "kept");
        folder.write(temporary_of(ended), "ended");
        folder.write(temporary_of(ended, 12), "ended");
        safe_save::unnamed_files_allowed = unnamed;
        write_whole_file(folder.path("a.ter"), "new");
        safe_save::unnamed_files_allowed = true;
        EXPECT_THAT(names_in(folder), testing::UnorderedElementsAreArray(kept)) << (unnamed ? "unnamed" : "named");
        EXPECT_EQ(folder.read("a.ter"), "new");
    }
}

// While the new file is written, the folder shows nothing of it.
TEST(safe_save, writes_a_file_without_a_name) {
    const test::scratch_folder folder;
    const std::string path = folder.write("a.ter", "old");
    diskfile file;
    safe_save save(file, path);
    file.puts("new");
    file.flush();
    EXPECT_THAT(names_in(folder), testing::ElementsAre("a.ter"));
    save.commit();
    EXPECT_EQ(folder.read("a.ter"), "new");
    EXPECT_THAT(names_in(folder), testing::ElementsAre("a.ter"));
}

std::size_t open_descriptors() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A file of a set is written as the writer's file system handler writes it where the files have no names, else by
// its path in the set's hidden folder.
void write_in_set(const pathspec& path, const std::string& bytes) {
    const int descriptor = safe_save::set_file(path.native(), true);
    if (descriptor < 0) return diskfile(path, "wb").puts(bytes);
    ASSERT_EQ(::pwrite(descriptor, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
}

// A writer that names its files itself writes them under path() and beside it; the commit gives all of them their
// names, and without one the old files stay and nothing else does. Each new file keeps the permissions of the old one
// that it replaces, which the umask would not give it. Where files may have no names, none is seen in the folder before
// the commit, a file that the set has not made is not there, and no descriptor stays open.
TEST(safe_save, replaces_a_set_of_files_that_a_writer_names_itself) {
    const auto main_permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const auto side_permissions = fs::perms::owner_read | fs::perms::owner_write;
    const mode_t umask_before = ::umask(022);
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        safe_save::unnamed_files_allowed = unnamed;
        const test::scratch_folder folder;
        const std::string path = folder.write("a.bt", "old");
        fs::permissions(path, main_permissions);
        fs::permissions(folder.write("a.prj", "old projection"), side_permissions);
        const auto write_set = [](const safe_save& set, const std::string& main, const std::string& side) {
            write_in_set(set.path(), main);
            write_in_set(set.path().with_extension("prj"), side);
        };
        const std::size_t descriptors = open_descriptors();
        std::string abandoned_path;
        {
            const safe_save abandoned(path);
            abandoned_path = abandoned.path().native();
            EXPECT_NE(abandoned_path, path);
            EXPECT_EQ(abandoned.path().file_name(), "a.bt");
            write_set(abandoned, "half", "half");
            EXPECT_EQ(folder.read("a.bt"), "old");
            if (unnamed) {
                EXPECT_THAT(names_in(folder), testing::UnorderedElementsAre("a.bt", "a.prj"));
                EXPECT_EQ(safe_save::set_file(abandoned.path().with_extension("aux").native(), false), -1);
                EXPECT_EQ(errno, ENOENT);
            }
        }
        EXPECT_THAT(names_in(folder), testing::UnorderedElementsAre("a.bt", "a.prj"));
        EXPECT_EQ(safe_save::set_file(abandoned_path, false), -1) << "a set outlived its safe_save";

        safe_save set(path);
        write_set(set, "new", "new projection");
        EXPECT_EQ(folder.read("a.prj"), "old projection");
        set.commit();
        safe_save::unnamed_files_allowed = true;
        EXPECT_EQ(folder.read("a.bt"), "new");
        EXPECT_EQ(folder.read("a.prj"), "new projection");
        EXPECT_EQ(fs::status(path).permissions(), main_permissions);
        EXPECT_EQ(fs::status(folder.path("a.prj")).permissions(), side_permissions);
        EXPECT_THAT(names_in(folder), testing::UnorderedElementsAre("a.bt", "a.prj"));
        EXPECT_EQ(open_descriptors(), descriptors);
    }
    ::umask(umask_before);
}

// A folder that a writer makes in place of an old one is no more open than the old one was, whatever the umask gives.
TEST(safe_save, a_folder_that_replaces_an_old_one_keeps_its_permissions) {
    const test::scratch_folder folder;
    folder.write("grid/notes.txt", "the user's own");
    const auto permissions = fs::perms::owner_all;
    fs::permissions(folder.path("grid"), permissions);
    const mode_t umask_before = ::umask(022);
    safe_save set(folder.path("grid"), safe_save::set_paths::real);
    fs::create_directory(set.path().native());
    ::umask(umask_before);
    write_in_set(set.path().native() + "/grid.tgd", "new");
    set.commit();
    EXPECT_EQ(folder.read("grid/grid.tgd"), "new");
    EXPECT_EQ(fs::status(folder.path("grid")).permissions(), permissions);
}

// A main file that can be given no name fails the commit before any side file is renamed: the old set stays whole,
// and nothing is left beside it.
TEST(safe_save, a_name_that_cannot_be_given_leaves_the_old_set) {
    const test::scratch_folder folder;
    const std::string path = folder.write("a.bt", "old");
    folder.write("a.prj", "old projection");
    safe_save set(path);
    write_in_set(set.path().with_extension("prj"), "new projection");
    const int main = safe_save::set_file(set.path().native(), true);
    ASSERT_GE(main, 0);
    // An unnamed file opened to stay so can never be linked.
    const int unlinkable = ::open(folder.path().c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(unlinkable, 0);
    ASSERT_EQ(::dup2(unlinkable, main), main);
    ::close(unlinkable);
    ASSERT_EQ(::pwrite(main, "new", 3, 0), 3);

    EXPECT_THROW(set.commit(), cant_write_file);
    EXPECT_EQ(folder.read("a.bt"), "old");
    EXPECT_EQ(folder.read("a.prj"), "old projection");
    EXPECT_THAT(names_in(folder), testing::UnorderedElementsAre("a.bt", "a.prj"));
}

// The folder of a set that a killed writer left goes with the next save into the folder; that of a live writer stays.
TEST(safe_save, removes_the_folders_of_sets_that_ended_processes_left) {
    const test::scratch_folder folder;
    folder.write(temporary_of(ended_process()) + "/a.bt", "half");
    folder.write(temporary_of(1) + "/a.bt", "being written");
    write_whole_file(folder.path("b.ter"), "new");
    EXPECT_THAT(names_in(folder), testing::UnorderedElementsAre(temporary_of(1), "b.ter"));
}

// A writer killed in a folder that no save visits again leaves its hidden names there only until the next start, which
// keeps those of writers that still run.
TEST(safe_save, the_next_start_removes_what_killed_writers_left_where_no_save_goes_again) {
    const test::private_home home;
    const test::scratch_folder folder;
    const test::scratch_folder other;
    const std::string old = folder.write("a.tgd", "old");
    const pid_t writer = ::fork();
    if (writer == 0) {
        const safe_save set(old, safe_save::set_paths::real);
        std::FILE* stream = std::fopen(set.path().c_str(), "wb");
        if (stream) std::fputs("half", stream);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_THAT(names_in(folder), testing::UnorderedElementsAre("a.tgd", temporary_of(writer)));
    {
        const safe_save running(other.path("b.tgd"), safe_save::set_paths::real);
        remove_abandoned_saves();
        EXPECT_THAT(names_in(folder), testing::ElementsAre("a.tgd"));
        EXPECT_EQ(folder.read("a.tgd"), "old");
        EXPECT_THAT(names_in(other), testing::ElementsAre(temporary_of(::getpid())));
    }
    remove_abandoned_saves();  // with nothing left to look for, the list goes too
    EXPECT_FALSE(fs::exists(user_folder().str() + "/unfinished-saves"));
}

// Another instance that still runs keeps its folders listed, though it holds no hidden name there now: a kill in its
// next save there still leaves a name that the next start finds.
TEST(safe_save, the_list_keeps_the_folders_of_processes_that_still_run) {
    const test::private_home home;
    const test::scratch_folder folder;
    const std::string old = folder.write("a.tgd", "old");
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        { const safe_save once(old, safe_save::set_paths::real); }
        char byte = 0;
        [[maybe_unused]] ssize_t moved = ::write(ready[1], &byte, 1);
        moved = ::read(go[0], &byte, 1);
        const safe_save set(old, safe_save::set_paths::real);
        ::kill(::getpid(), SIGKILL);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    remove_abandoned_saves();  // another instance starts while the writer runs
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ::waitpid(writer, &status, 0);
    for (const int end : {ready[0], ready[1], go[0], go[1]}) ::close(end);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_THAT(names_in(folder), testing::UnorderedElementsAre("a.tgd", temporary_of(writer)));
    remove_abandoned_saves();
    EXPECT_THAT(names_in(folder), testing::ElementsAre("a.tgd"));
    EXPECT_FALSE(fs::exists(user_folder().str() + "/unfinished-saves"));
}

}  // namespace
}  // namespace quorin
