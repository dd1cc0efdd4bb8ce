/*
 * Keeps the chosen transfer method as an index into a fixed table, and offers block operations
 * that do not consult that choice. Setting an unknown index selects 0, so the stored one can be
 * used on the table without another check. The two fills share one template, which, like the
 * inversion, leaves a remainder shorter than a word untouched.
 */
#include "foundation/memory/copy_memory.h"

#include <array>
#include <cstring>
#include <span>

#include "foundation/system/processors.h"

namespace quorin {
namespace {

struct transfer_method {
    std::string_view name;
    unsigned needs_one_of = 0;  // processor features
};

constexpr std::array<transfer_method, memory_transfer_method_count> methods{{
    {"Default (rep movsd)"},
    {"FP registers"},
    {"MMX/SSE", cpu_feature::sse},
    {"AMD", cpu_feature::amd_3dnow | cpu_feature::sse},
}};

int chosen_method = 0;

bool is_method(int index) {
    return index >= 0 && index < memory_transfer_method_count;
}

// memcpy stores each word because the destination may be unaligned. The division rounds down: 7
// bytes of 4-byte words give one word, and the last 3 bytes stay as they were.
template <class Word>
void fill_words(void* destination, Word value, std::size_t byte_count) {
    auto* const bytes = static_cast<std::byte*>(destination);
    for (std::size_t i = 0; i < byte_count / sizeof value; ++i) {
        std::memcpy(bytes + i * sizeof value, &value, sizeof value);
    }
}

}  // namespace

int memory_transfer_method() {
    return chosen_method;
}

void set_memory_transfer_method(int index) {
    chosen_method = is_method(index) ? index : 0;
}

std::string_view memory_transfer_method_name(int index) {
    return is_method(index) ? methods[index].name : "";
}

bool memory_transfer_method_available(int index) {
    if (!is_method(index)) return false;
    const unsigned features = methods[index].needs_one_of;
    // One shared bit is enough, so an entry that lists two features is available on a processor
    // with either.
    return features == 0 || (cpu_features() & features) != 0;
}

void* copy_memory(void* destination, const void* source, std::size_t byte_count) {
    // A size of 0 returns early because memcpy must not be given null pointers even then.
    return byte_count ? std::memcpy(destination, source, byte_count) : destination;
}

void fill_words16(void* destination, std::uint16_t value, std::size_t byte_count) {
    fill_words(destination, value, byte_count);
}

void fill_dwords(void* destination, std::uint32_t value, std::size_t byte_count) {
    fill_words(destination, value, byte_count);
}

void invert_dwords(void* destination, std::size_t byte_count) {
    const std::size_t whole_words = byte_count - byte_count % sizeof(std::uint32_t);
    for (std::byte& byte : std::span(static_cast<std::byte*>(destination), whole_words)) byte = ~byte;
}

}  // namespace quorin
