// The files of a view and of its look, written over old ones onto a disk that fills up part way: the write fails with
// the file's name and the system's reason, and the old file stays as it was, alone in its folder.
#include <gmock/gmock.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "settings/styles/view_aspects.h"
#include "support/full_disk.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/files/view_file.h"

namespace {

using namespace mesaform;
namespace fs = std::filesystem;

using file_set = std::map<std::string, std::string>;  // names and bytes

file_set files_in(const std::string& folder) {
    file_set found;
    for (const auto& entry : fs::directory_iterator(folder))
        found[entry.path().filename()] = quorin::read_whole_file(entry.path().string());
    return found;
}

struct failed_writes : test::view_fixture {
    test::scratch_folder folder;

    // Writes version 0, then version 1 over it onto disks that are full at points of the new file.
    void check(const std::string& name, const std::function<void(const std::string& path, int version)>& write) {
        const test::scratch_folder expected;
        write(expected.path(name), 1);
        const std::size_t size = fs::file_size(expected.path(name));

        const std::string path = folder.path(name);
        write(path, 0);
        const file_set old_set = files_in(folder.path());
        ASSERT_NE(old_set.at(name), quorin::read_whole_file(expected.path(name)));
        for (const std::size_t limit : {std::size_t{0}, size / 2, size - 1}) {
            SCOPED_TRACE("full at " + std::to_string(limit) + " bytes");
            std::string failure;
            try {
                const test::full_disk cramped(limit);
                write(path, 1);
            } catch (const quorin::exception& error) {
                failure = error.what();
            }
            EXPECT_EQ(failure, "can't write to file \"" + path + "\": File too large");
            EXPECT_TRUE(files_in(folder.path()) == old_set) << "the old file changed, or something was left beside it";
        }
    }
};

TEST_F(failed_writes, a_view_file_or_a_render_style_file_that_fills_the_disk_leaves_the_old_one) {
    open_view();
    check("saved.mvw", [&](const std::string& path, int version) {
        view->light_color = {1, 0.25f * static_cast<float>(version), 0};
        write_view_file(*view, path);
    });
    check("style.mrs", [](const std::string& path, int version) {
        view_aspects style;
        style.general.wireframe.linewidth = 1.0f + static_cast<float>(version);
        style.objects.shown.water = version == 1;
        style.exchange_file(path, true);
    });
}

}  // namespace
