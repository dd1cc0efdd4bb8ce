/*
 * Hands out malloc blocks and keeps a record of each in a hash map keyed by address, with a
 * running total that is compared with the limit. New blocks pass through adopt, which registers
 * them or frees them again; track also registers blocks made elsewhere and does not check the
 * limit. One mutex guards the map, the total, the limit and the serials. It has to be recursive,
 * because methods that hold it call others that lock it again.
 */
#include "foundation/memory/memory_manager.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

// Made before every other static object and so destroyed after them: some of them hold tracked blocks.
[[gnu::init_priority(101)]] memory_manager program_manager;

// Touching a fresh grid 4 KiB at a time costs several times as much as the pass that fills it.
void ask_for_huge_pages(void* block, std::size_t size) {
    constexpr std::size_t worthwhile_size = 4 << 20;
    if (size < worthwhile_size) return;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    // madvise wants an address on a page boundary, so the start moves down and the length grows by
    // as much: a block 16 bytes into a page is advised from 16 bytes lower, with the same end. A
    // refusal is ignored, as this is only a hint.
    const std::uintptr_t into_page = address % static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    madvise(reinterpret_cast<void*>(address - into_page), size + into_page, MADV_HUGEPAGE);
}

std::string cut_tag(std::string_view tag) {
    return std::string(tag.substr(0, max_block_tag_length));
}

}  // namespace

memory_manager& memory_manager::instance() {
    return program_manager;
}

memory_manager::~memory_manager() {
    for (const auto& [block, record] : records_) std::free(const_cast<void*>(block));
}

void memory_manager::set_limit_kb(unsigned kb) {
    const std::lock_guard lock(mutex_);
    // Widening to size_t comes before the product: 4194304 KB times 1024 is 2^32, which would wrap
    // to 0 in 32 bits and so lift the limit.
    limit_ = std::size_t{kb & 0xffffff} * 1024;
}

bool memory_manager::can_allocate(std::size_t size) const {
    const std::lock_guard lock(mutex_);
    // The total can exceed the limit, since track does not check it and the limit may be lowered
    // later. Testing that first keeps the unsigned subtraction from wrapping.
    return limit_ == 0 || (total_ <= limit_ && size <= limit_ - total_);
}

bool memory_manager::can_reallocate(const void* block, std::size_t size) const {
    const std::lock_guard lock(mutex_);
    if (limit_ == 0) return true;
    const std::size_t old_size = block ? block_size(block) : 0;
    return size <= old_size || can_allocate(size - old_size);
}

void* memory_manager::allocate(std::size_t size, std::string_view tag) {
    // Held from the check to the registration, so that two threads cannot both claim the same
    // remaining room.
    const std::lock_guard lock(mutex_);
    return adopt(can_allocate(size) ? std::malloc(size) : nullptr, size, tag);
}

void* memory_manager::allocate_zeroed(std::size_t size, std::string_view tag) {
    const std::lock_guard lock(mutex_);
    return adopt(can_allocate(size) ? std::calloc(size, 1) : nullptr, size, tag);
}

void* memory_manager::reallocate(void* block, std::size_t size, std::string_view tag) {
    if (!block) return allocate(size, tag);
    if (size == 0) {
        deallocate(block);
        return nullptr;
    }

    const std::lock_guard lock(mutex_);
    const std::size_t old_size = block_size(block);
    if (!can_reallocate(block, size)) throw memory_full_exception();

    // The old record is used again, so that nothing can fail once the block has moved.
    std::string new_tag = cut_tag(tag);
    const auto old_entry = records_.find(block);
    void* const moved = std::realloc(block, size);
    if (!moved) throw memory_full_exception();
    // Moving the extracted node to its new key allocates nothing. The fresh serial makes the block
    // count as the newest.
    auto entry = records_.extract(old_entry);
    entry.key() = moved;
    entry.mapped() = {moved, size, std::move(new_tag), next_serial_++};
    records_.insert(std::move(entry));
    total_ = total_ - old_size + size;
    ask_for_huge_pages(moved, size);
    return moved;
}

void memory_manager::deallocate(const void* block) {
    if (!block) return;
    // The record goes first: an unregistered block throws before it is freed, and no other thread
    // can get the same address from malloc while the old record still stands.
    untrack(block);
    std::free(const_cast<void*>(block));
}

void memory_manager::track(const void* block, std::size_t size, std::string_view tag) {
    const std::lock_guard lock(mutex_);
    // A block that is registered already keeps its old record, and its size is not added again.
    if (records_.emplace(block, block_record{block, size, cut_tag(tag), next_serial_++}).second) total_ += size;
}

void memory_manager::untrack(const void* block) {
    const std::lock_guard lock(mutex_);
    total_ -= record_of(block).size;
    records_.erase(block);
}

// Returns a copy, since a reference could dangle once the lock is released.
block_record memory_manager::find(const void* block) const {
    const std::lock_guard lock(mutex_);
    return record_of(block);
}

std::size_t memory_manager::block_size(const void* block) const {
    const std::lock_guard lock(mutex_);
    return record_of(block).size;
}

std::size_t memory_manager::total_bytes() const {
    const std::lock_guard lock(mutex_);
    return total_;
}

std::size_t memory_manager::object_count() const {
    const std::lock_guard lock(mutex_);
    return records_.size();
}

std::size_t memory_manager::count_marked(int mask) const {
    return marked(mask).size();
}

std::string memory_manager::list_marked(int mask) const {
    std::string lines;
    for (block_record& record : marked(mask)) {
        std::string& tag = record.tag;
        // This edits a copy, so the record keeps its marker. With mask 128 a first byte of 0xC1
        // becomes 0x41, an "A"; 0x80 becomes NUL, which has to go because %s would stop there.
        if (!tag.empty()) tag[0] = static_cast<char>(tag[0] & ~mask);
        if (tag.starts_with('\0')) tag.erase(0, 1);
        lines += format_text("Tag: \"%s\". Size: %zu\r\n", tag.c_str(), record.size);
    }
    return lines;
}

void memory_manager::free_marked(int mask) {
    const std::lock_guard lock(mutex_);
    // The loop runs over copies, so erasing records does not disturb it, and the lock keeps other
    // threads from freeing one of these blocks meanwhile.
    for (const block_record& record : marked(mask)) deallocate(record.block);
}

// Registers what the system's allocator returned.
void* memory_manager::adopt(void* block, std::size_t size, std::string_view tag) {
    if (!block) throw memory_full_exception();
    ask_for_huge_pages(block, size);
    try {
        track(block, size, tag);
    } catch (const std::bad_alloc&) {
        std::free(block);
        throw memory_full_exception();
    }
    return block;
}

// The reference points into the map, so the caller must hold the lock for as long as it uses it.
const block_record& memory_manager::record_of(const void* block) const {
    const auto entry = records_.find(block);
    if (entry == records_.end()) throw fatal_memory_exception();
    return entry->second;
}

std::vector<block_record> memory_manager::marked(int mask) const {
    const std::lock_guard lock(mutex_);
    std::vector<block_record> found;
    for (const auto& [block, record] : records_) {
        // The first character of an empty tag reads as NUL, which matches only a mask of 0.
        if ((static_cast<unsigned char>(record.tag[0]) & mask) == mask) found.push_back(record);
    }
    std::ranges::sort(found, {}, &block_record::serial);
    return found;
}

}  // namespace quorin
