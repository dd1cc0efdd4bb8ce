/*
 * Estimates what a grid costs on disk and in memory, and writes the amounts as text; a grid of
 * 2048 by 2048 gives 16 MB on disk and 48 MB to 68 MB in memory.
 */
#include "document/hf_memory_size.h"

#include <cstdint>
#include <limits>

#include "foundation/numbers/to_int.h"
#include "foundation/text/number_text.h"
#include "settings/prefs.h"

namespace mesaform {
namespace {

constexpr double megabyte = 1024 * 1024;
constexpr double gigabyte = 1024 * megabyte;

std::string byte_count_text(double bytes) {
    return quorin::format_byte_count(quorin::to_int<std::int64_t>(bytes + 0.5), 0, 2, ',');
}

}  // namespace

std::string memory_amount_text(double bytes) {
    if (bytes <= std::numeric_limits<std::uint32_t>::max()) return byte_count_text(bytes);
    return quorin::format_number(bytes / gigabyte, 2, ',') + " GB";
}

hf_memory_size format_hf_memory_size(int width, int breadth) {
    // The cast makes every product a double: 40,000 by 40,000 posts take 6.4 billion bytes, which
    // an int could not hold.
    const double bytes = static_cast<double>(sizeof(float)) * width * breadth;
    const double least = bytes * 3;
    const double most = bytes * 4.25;
    return {byte_count_text(bytes), memory_amount_text(least) + " to " + memory_amount_text(most),
            preferences().memory.max_safe_document_mb < least / megabyte, least};
}

}  // namespace mesaform
