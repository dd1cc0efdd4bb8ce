// Raw blocks and single objects from the program's memory manager. A buffer is better owned by a tracked_array.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace quorin {

// count × size. Throws memory_full_exception if no such size exists.
std::size_t checked_byte_count(std::size_t count, std::size_t size);

// These throw memory_full_exception when the user's limit or the system refuses, and fatal_memory_exception for a
// block that is not one of theirs. Either way the old block stays as it was.
void* _malloc(std::size_t size, std::string_view tag);
void* _calloc(std::size_t count, std::size_t size, std::string_view tag);
void* _realloc(void* block, std::size_t size, std::string_view tag);
void _free(const void* block);
std::size_t tracked_block_size(const void* block);

template <class T>
struct tracked_delete {
    void operator()(T* object) const {
        object->~T();
        _free(object);
    }
};

template <class T>
using tracked_ptr = std::unique_ptr<T, tracked_delete<T>>;

// An object that counts towards the memory in use.
template <class T, class... Arguments>
tracked_ptr<T> make_tracked(std::string_view tag, Arguments&&... arguments) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    void* const storage = _malloc(sizeof(T), tag);
    try {
        return tracked_ptr<T>(new (storage) T(std::forward<Arguments>(arguments)...));
    } catch (...) {
        _free(storage);
        throw;
    }
}

}  // namespace quorin
