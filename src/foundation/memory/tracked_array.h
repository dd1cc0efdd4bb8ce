// The owner of every large buffer. Its memory counts towards the user's limit: whatever allocates here may throw
// memory_full_exception. It converts to a std::span, and copies like a value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/memory/allocator.h"

namespace quorin {

// Asks for a buffer that is not cleared, for a caller that will write all of it.
inline constexpr struct uninitialised_t {
} uninitialised;

template <class T>
class tracked_array {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(std::max_align_t));

public:
    using value_type = T;

    tracked_array() = default;

    // All bytes are zero. The tag says what the block is for.
    tracked_array(std::size_t count, std::string_view tag) : tag_(tag), size_(count) {
        if (count) items_ = static_cast<T*>(_calloc(count, sizeof(T), tag));
    }

    tracked_array(std::size_t count, std::string_view tag, uninitialised_t) : tag_(tag), size_(count) {
        if (count) items_ = static_cast<T*>(_malloc(checked_byte_count(count, sizeof(T)), tag));
    }

    tracked_array(std::span<const T> items, std::string_view tag) : tracked_array(items.size(), tag, uninitialised) {
        std::copy(items.begin(), items.end(), items_);
    }

    tracked_array(const tracked_array& other) : tracked_array(other.span(), other.tag_) {}
    tracked_array(tracked_array&& other) noexcept { swap(other); }

    tracked_array& operator=(tracked_array other) noexcept {
        swap(other);
        return *this;
    }

    ~tracked_array() { _free(items_); }

    std::size_t size() const { return size_; }
    std::size_t size_bytes() const { return size_ * sizeof(T); }
    bool empty() const { return size_ == 0; }

    T* data() { return items_; }
    const T* data() const { return items_; }
    T* begin() { return items_; }
    const T* begin() const { return items_; }
    T* end() { return items_ + size_; }
    const T* end() const { return items_ + size_; }
    T& operator[](std::size_t index) { return items_[index]; }
    const T& operator[](std::size_t index) const { return items_[index]; }

    std::span<T> span() { return {items_, size_}; }
    std::span<const T> span() const { return {items_, size_}; }
    std::span<T> span(std::size_t first, std::size_t count) { return {items_ + first, count}; }
    std::span<const T> span(std::size_t first, std::size_t count) const { return {items_ + first, count}; }

    void fill(const T& value) { std::fill_n(items_, size_, value); }

    void clear() noexcept {
        _free(std::exchange(items_, nullptr));
        size_ = 0;
    }

    // Keeps the items that fit, and appends default ones. A failure leaves the array as it was.
    void resize(std::size_t count) {
        if (count == 0) return clear();
        items_ = static_cast<T*>(_realloc(items_, checked_byte_count(count, sizeof(T)), tag_));
        if (count > size_) std::fill(items_ + size_, items_ + count, T{});
        size_ = count;
    }

    // Gives up the old block before it takes a new, uninitialised one, so that the two need not fit together. A
    // failure leaves the array empty.
    void reallocate_discarding(std::size_t count, std::string_view tag) {
        clear();
        *this = tracked_array(count, tag, uninitialised);
    }

    void swap(tracked_array& other) noexcept {
        std::swap(tag_, other.tag_);
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
    }

    friend bool operator==(const tracked_array& a, const tracked_array& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::string tag_;
    T* items_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace quorin
