// Bitmaps that many owners share.
#include "images/textures/shared_bitmap_system.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "images/textures/painted_bitmaps.h"
#include "images/textures/texdrape.h"
#include "support/message_recorder.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

// Listens to a store of shared bitmaps and records each report of a changed source file. If told
// is set, it answers the report by reloading, and passes the old and the fresh bitmap to that one
// owner. The tests alter the file on disk and then call check_sources(), since that call is what
// sends the reports.
struct shared_bitmaps_test : testing::Test, listener {
    shared_bitmaps_test() { store.add_listener(this); }

    void on_notify(int code, void* param) override {
        ASSERT_EQ(code, event_code(shared_bitmap_event::source_changed));
        const auto& change = *static_cast<const bitmap_change*>(param);
        errors.push_back(change.error);
        if (told) store.reload(change, [&](const bitmap* old, bitmap* fresh) { told->replace_bitmap(old, fresh); });
    }

    void touch() const {
        const std::string& path = file.path().str();
        // Moves the time by whole seconds, so the change shows even where the file system keeps
        // coarse times or the test runs fast.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    }

    test::scratch_folder folder;
    image_input_ref file = test::saved(*test::ramps(), folder.path("a.tga"));
    shared_bitmap_system store;
    std::vector<bool> errors;
    texdrape* told = nullptr;
};

TEST_F(shared_bitmaps_test, a_file_is_kept_once_until_its_last_owner_lets_go) {
    bitmap* image = store.acquire(file);
    EXPECT_EQ(store.acquire(file), image);
    // Names differing only in case are different files, so this must not find the bitmap already
    // loaded.
    EXPECT_THROW(store.acquire(image_input_ref(folder.path("A.tga"))), cant_open_file);

    diskfile log(folder.path("log"), "wb");
    store.report(log);
    log.close();
    EXPECT_EQ(folder.read("log"), "Shared bitmap system has 1 bitmaps loaded.\r\n    File: " + file.path().str() +
                                      ";\r\n    Refcount: 2; Depth: 24-bit; Dimensions: 6 x 6\r\n");

    store.release(image);
    // find() does not add an owner: the next release still drops the last one.
    EXPECT_EQ(store.find(file.path()), image);
    store.release(image);
    EXPECT_EQ(store.find(file.path()), nullptr);
}

TEST_F(shared_bitmaps_test, a_change_is_reported_once) {
    store.acquire(file);
    store.check_sources();
    touch();
    store.check_sources();
    // A second look at the same change stays silent, even though nobody reloaded the bitmap.
    store.check_sources();
    file.path().remove();
    store.check_sources();
    EXPECT_THAT(errors, testing::ElementsAre(false, true));
}

TEST_F(shared_bitmaps_test, an_owner_that_is_not_told_of_a_reload_keeps_the_old_bitmap) {
    texdrape map(store);
    map.load(file);
    // The copy owns the same bitmap, which makes two owners. Only map is named in told, so only
    // map moves to the fresh one and each bitmap ends with a count of 1.
    const texdrape untold = map;
    told = &map;

    test::saved(*test::ramps(3, 3), file.path().str());
    touch();
    store.check_sources();
    EXPECT_EQ(map.image()->width(), 3);
    EXPECT_EQ(map.image()->refcount, 1);
    EXPECT_EQ(untold.image()->width(), 6);
    EXPECT_EQ(untold.image()->refcount, 1);

    const test::message_recorder user;
    // Too short to be a picture, so the reload fails: the user sees a message, and map loses its
    // image. No touch() is needed, but the new time may be earlier than the one touch() set, so a
    // change in either direction must count.
    folder.write("a.tga", "cut");
    store.check_sources();
    EXPECT_THAT(user.texts(), testing::ElementsAre(testing::StartsWith("Error occurred: ")));
    EXPECT_EQ(map.image(), nullptr);
    EXPECT_EQ(store.find(file.path()), nullptr);
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace quorin
