// Keeps each image file in memory once, however many textures and shapes use it. For the UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/objects/notifier.h"
#include "images/io/channel_mapping.h"

namespace quorin {

class bitmap;
class diskfile;
class io_ref;
class pathspec;
class progress_reporter;

enum class shared_bitmap_event {
    source_changed = 7,  // the parameter is a bitmap_change
};

struct bitmap_change {
    const bitmap* image = nullptr;
    bool error = false;  // the file has gone
};

class shared_bitmap_system : public notifier {
public:
    shared_bitmap_system();
    ~shared_bitmap_system();

    bitmap* find(const pathspec& path) const;

    // Each acquire and each share is matched by one release. A bitmap that is not one of ours, or null, is ignored.
    bitmap* acquire(const io_ref& file, progress_reporter* progress = nullptr);  // throws what read_bitmap throws
    void share(const bitmap* image);
    void release(const bitmap* image);
    void release_all();  // at shutdown, whoever still holds them

    void forget_textures();
    void report(diskfile& log) const;

    // Sends shared_bitmap_event::source_changed for each bitmap whose file has been written or removed.
    void check_sources();

    // The answer to that event: reads the file again, and has `tell_owners` pass the news on to every
    // texdrape::replace_bitmap. The replacement is null when the file can't be read. An owner that is not told keeps
    // the old bitmap until it releases it.
    using replace_function = std::function<void(const bitmap* old, bitmap* replacement)>;
    void reload(const bitmap_change& change, const replace_function& tell_owners);

    channel_mapping_hook image_read_callback;

private:
    struct entry {
        std::unique_ptr<bitmap> image;
        bool outdated = false;  // no longer stands for its file
    };

    std::vector<entry>::iterator entry_of(const bitmap* image);
    bitmap* try_to_acquire(const io_ref& file);

    std::vector<entry> entries_;  // in the order in which they were read
};

// The program's one system.
shared_bitmap_system& shared_bitmaps();

}  // namespace quorin
