/*
 * Passes raw block requests on to the single memory_manager instance, with the caller's tag where
 * memory is requested.
 */
#include "foundation/memory/allocator.h"

#include "foundation/errors/exceptions.h"
#include "foundation/memory/memory_manager.h"

namespace quorin {

std::size_t checked_byte_count(std::size_t count, std::size_t size) {
    std::size_t bytes = 0;
    // A product that wrapped round would yield a block far too small: with a 64-bit size_t, 2^61
    // elements of 8 bytes would come to 0.
    if (__builtin_mul_overflow(count, size, &bytes)) throw memory_full_exception();
    return bytes;
}

void* _malloc(std::size_t size, std::string_view tag) {
    return memory_manager::instance().allocate(size, tag);
}

void* _calloc(std::size_t count, std::size_t size, std::string_view tag) {
    return memory_manager::instance().allocate_zeroed(checked_byte_count(count, size), tag);
}

void* _realloc(void* block, std::size_t size, std::string_view tag) {
    return memory_manager::instance().reallocate(block, size, tag);
}

void _free(const void* block) {
    memory_manager::instance().deallocate(block);
}

std::size_t tracked_block_size(const void* block) {
    return memory_manager::instance().block_size(block);
}

}  // namespace quorin
