#include "images/bitmaps/pixel_levels.h"

namespace quorin {

// The wider registers take the same steps on more levels at once, so every byte comes out the same. The thread
// sanitizer instruments the choosing function, which the loader runs before the sanitizer's runtime is set up.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
[[gnu::target_clones("avx2", "default")]]
#endif
void clamp_to_bytes(std::span<const float> levels, std::span<std::uint8_t> bytes) {
    for (std::size_t index = 0; index < levels.size(); ++index) bytes[index] = clamped_byte(levels[index]);
}

}  // namespace quorin
