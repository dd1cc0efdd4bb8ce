// The register of large blocks. It enforces the user's memory limit, tells how much is in use, and finds what a
// plug-in forgot to free. Any thread may use it. To allocate, see tracked_array.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorin {

inline constexpr std::size_t max_block_tag_length = 47;

// Set in the first character of the tag of every block that a plug-in allocates.
inline constexpr int plugin_block_marker = 128;

struct block_record {
    const void* block = nullptr;
    std::size_t size = 0;
    std::string tag;
    std::uint64_t serial = 0;  // rises in the order of registration
};

// Whatever takes a block throws fatal_memory_exception, and changes nothing, if that block is not registered.
class memory_manager {
public:
    // The program's manager; each plug-in module has its own. It outlives every static object.
    static memory_manager& instance();

    memory_manager() = default;
    memory_manager(const memory_manager&) = delete;
    memory_manager& operator=(const memory_manager&) = delete;
    ~memory_manager();  // frees the blocks that are left

    // Only the low 24 bits count. 0 removes the limit.
    void set_limit_kb(unsigned kb);
    bool can_allocate(std::size_t size) const;
    bool can_reallocate(const void* block, std::size_t size) const;

    // These throw memory_full_exception, and change nothing, when the limit or the system refuses.
    void* allocate(std::size_t size, std::string_view tag);
    void* allocate_zeroed(std::size_t size, std::string_view tag);
    void* reallocate(void* block, std::size_t size, std::string_view tag);  // size 0 frees the block and gives null
    void deallocate(const void* block);

    // For blocks that come from malloc.
    void track(const void* block, std::size_t size, std::string_view tag);
    void untrack(const void* block);

    block_record find(const void* block) const;
    std::size_t block_size(const void* block) const;
    std::size_t total_bytes() const;
    std::size_t object_count() const;

    // A block is marked when the first character of its tag has all the bits of `mask`.
    std::size_t count_marked(int mask) const;
    std::string list_marked(int mask) const;  // a line for each, oldest first
    void free_marked(int mask);

private:
    void* adopt(void* block, std::size_t size, std::string_view tag);
    const block_record& record_of(const void* block) const;
    std::vector<block_record> marked(int mask) const;

    mutable std::recursive_mutex mutex_;
    std::unordered_map<const void*, block_record> records_;
    std::size_t total_ = 0;
    std::size_t limit_ = 0;
    std::uint64_t next_serial_ = 0;
};

}  // namespace quorin
