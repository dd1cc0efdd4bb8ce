#include "foundation/files/byte_order.h"

namespace quorin {
namespace {

template <std::size_t Size>
void swap_items(std::byte* item, std::size_t count) {
    for (; count > 0; --count, item += Size) std::reverse(item, item + Size);
}

}  // namespace

void swap_array(void* data, std::size_t count, int bits) {
    auto* bytes = static_cast<std::byte*>(data);
    switch (bits) {
        case 16: return swap_items<2>(bytes, count);
        case 32: return swap_items<4>(bytes, count);
        case 64: return swap_items<8>(bytes, count);
    }
}

}  // namespace quorin
