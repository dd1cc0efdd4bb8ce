// Copying and filling blocks, and the transfer methods that the memory preferences offer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorin {

// Preferences store a method by its index. The C library picks the best instructions for the processor by itself, so
// all four copy alike.
inline constexpr int memory_transfer_method_count = 4;

int memory_transfer_method();
void set_memory_transfer_method(int index);
std::string_view memory_transfer_method_name(int index);  // empty if there is no such method
bool memory_transfer_method_available(int index);

// The blocks must not overlap. Returns the destination.
void* copy_memory(void* destination, const void* source, std::size_t byte_count);

// These work on as many whole words as fit into `byte_count`, at any alignment.
void fill_words16(void* destination, std::uint16_t value, std::size_t byte_count);
void fill_dwords(void* destination, std::uint32_t value, std::size_t byte_count);
void invert_dwords(void* destination, std::size_t byte_count);

}  // namespace quorin
