// The container of all our own files: documents, preferences, views, render styles and images.
//
// A signature of four bytes and a version byte are followed by items, up to the end of the file. An item is the length
// of its name (one byte), the name, the size of its data (32 bits) and the data. A reader looks an item up by its name
// *and* its size, so it never sees items that it does not know, and can tell an item's old form from its new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/files/diskfile.h"

namespace quorin {

class chunkfile : public diskfile {
public:
    static constexpr std::size_t max_name_length = 255;

    chunkfile() = default;
    chunkfile(const pathspec& path, std::string_view mode) { open(path, mode); }

    // The version last read or written. What it means is the business of the file's owner.
    int version() const { return version_; }

    // Writing

    void write_header(std::string_view signature, int version);
    void put_item(std::string_view name, std::size_t size, const void* data, progress_reporter* progress = nullptr);
    void put_item_header(std::string_view name, std::size_t size);  // the caller writes the data
    void put_int32(std::string_view name, std::int32_t value);
    void put_bool(std::string_view name, bool value) { put_int32(name, value ? 1 : 0); }

    // A reader finds no sign of a file cut between two items, since any item may be missing. So a writer that wants a
    // cut to be noticed puts an empty item first that says an empty item will come last, and that one last. Files
    // written without the announcement open as before; readers that know neither item skip both.
    void announce_last_item() { put_item_header(last_item_announced, 0); }
    void put_last_item() { put_item_header(last_item, 0); }

    // Reading. Of two items of the same name and size the first counts. An item that the end of the file cuts short is
    // found, and reading it throws unexpected_eof.

    // Returns the version. Another signature closes the file and throws bad_filetype.
    int read_header(std::string_view signature);

    // False for a file that has been cut off inside an item.
    bool ends_with_whole_item();

    // Whether the file was cut inside an item, before its first item or, having announced its last item, before that.
    // No writer makes a file without items.
    bool is_cut_short();

    // Goes to the item's data when there is one.
    bool seek_item(std::string_view name, std::size_t size);

    // The same, but throws unexpected_eof for an item cut short: ask before allocating by a size that the file gave.
    bool seek_whole_item(std::string_view name, std::size_t size);

    bool get_item(std::string_view name, std::size_t size, void* out, progress_reporter* progress = nullptr);
    std::optional<std::string> get_bytes(std::string_view name, std::size_t size);
    std::optional<std::int32_t> get_int32(std::string_view name);
    std::int32_t get_int32_required(std::string_view name);  // throws fileitem_not_found
    std::optional<bool> get_bool(std::string_view name);     // any word but 0 is true

private:
    static constexpr std::string_view last_item_announced = "endmarked";
    static constexpr std::string_view last_item = "end";

    using item_key = std::pair<std::string, std::size_t>;

    void on_opened() override { directory_is_stale_ = true; }
    void build_directory();

    int version_ = 0;
    std::map<item_key, std::int64_t> data_offsets_;
    bool directory_is_stale_ = true;
    bool is_cut_ = false;
};

}  // namespace quorin
