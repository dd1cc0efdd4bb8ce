#include "images/textures/shared_bitmap_system.h"

#include <algorithm>

#include "foundation/errors/catch_ladder.h"
#include "foundation/files/diskfile.h"
#include "images/bitmaps/bitmap.h"
#include "images/io/whole_bitmap_io.h"

namespace quorin {
namespace {

// One more use of a bitmap, for the length of a scope.
class bitmap_hold {
public:
    bitmap_hold(shared_bitmap_system& store, const bitmap* image) : store_(store), image_(image) { store.share(image); }
    ~bitmap_hold() { store_.release(image_); }
    bitmap_hold(const bitmap_hold&) = delete;
    bitmap_hold& operator=(const bitmap_hold&) = delete;

private:
    shared_bitmap_system& store_;
    const bitmap* image_;
};

}  // namespace

shared_bitmap_system::shared_bitmap_system() = default;
shared_bitmap_system::~shared_bitmap_system() = default;

bitmap* shared_bitmap_system::find(const pathspec& path) const {
    for (const auto& [image, outdated] : entries_)
        if (!outdated && image->source().path() == path) return image.get();
    return nullptr;
}

bitmap* shared_bitmap_system::acquire(const io_ref& file, progress_reporter* progress) {
    bitmap* image = find(file.path());
    if (!image) image = entries_.emplace_back(entry{read_bitmap(file, progress, image_read_callback)}).image.get();
    ++image->refcount;
    return image;
}

void shared_bitmap_system::share(const bitmap* image) {
    if (const auto held = entry_of(image); held != entries_.end()) ++held->image->refcount;
}

void shared_bitmap_system::release(const bitmap* image) {
    if (const auto held = entry_of(image); held != entries_.end() && --held->image->refcount <= 0) entries_.erase(held);
}

void shared_bitmap_system::release_all() {
    entries_.clear();
}

void shared_bitmap_system::forget_textures() {
    for (const entry& held : entries_) held.image->release_texture();
}

void shared_bitmap_system::report(diskfile& log) const {
    log.printf("Shared bitmap system has %zu bitmaps loaded.\r\n", entries_.size());
    for (const entry& held : entries_) log.puts(held.image->describe() + "\r\n");
}

void shared_bitmap_system::check_sources() {
    // Listeners add and remove entries, so each file is looked up afresh. Asking once also keeps a missing file, which
    // counts as changed every time, from being reported without end.
    std::vector<pathspec> files;
    for (const entry& held : entries_)
        if (!held.outdated) files.push_back(held.image->source().path());

    for (const pathspec& file : files) {
        bitmap* image = find(file);
        bitmap_change change{image};
        if (image && image->source_changed(change.error)) notify(shared_bitmap_event::source_changed, &change);
    }
}

void shared_bitmap_system::reload(const bitmap_change& change, const replace_function& tell_owners) {
    const auto old = entry_of(change.image);
    if (old == entries_.end()) return;
    old->outdated = true;
    const bitmap_hold old_hold(*this, change.image);

    bitmap* replacement = change.error ? nullptr : try_to_acquire(change.image->source());
    const bitmap_hold new_hold(*this, replacement);
    release(replacement);
    tell_owners(change.image, replacement);
}

std::vector<shared_bitmap_system::entry>::iterator shared_bitmap_system::entry_of(const bitmap* image) {
    return std::ranges::find(entries_, image, [](const entry& held) -> const bitmap* { return held.image.get(); });
}

// A file that is still being written reads as damaged: the user is told, and its owners go without it.
bitmap* shared_bitmap_system::try_to_acquire(const io_ref& file) {
    bitmap* image = nullptr;
    run_guarded([&] { image = acquire(file); });
    return image;
}

shared_bitmap_system& shared_bitmaps() {
    static auto* const system = new shared_bitmap_system;  // outlives every owner
    return *system;
}

}  // namespace quorin
