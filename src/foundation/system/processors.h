// How many processors there are, and what they can do.
#pragma once

#include <string>

namespace quorin {

int active_processor_count();  // those that this thread may run on
int total_processor_count();

namespace cpu_feature {
inline constexpr unsigned mmx = 1;
inline constexpr unsigned amd_3dnow = 2;  // the two 3DNow! sets are extinct, and never reported
inline constexpr unsigned amd_3dnow_extensions = 4;
inline constexpr unsigned sse = 8;
inline constexpr unsigned sse2 = 16;
}  // namespace cpu_feature

unsigned cpu_features();

// Whether the processor has registers of eight floats (AVX2), for the few loops that are also compiled for them with
// [[gnu::target("avx2")]]. Those take the same steps on more lanes at once, so their results keep their bits.
bool has_wide_vectors();

// While it lives, has_wide_vectors() answers false, so that the plain copies of those loops run even where the
// processor has the wide registers. Tests use it to show that both copies give the same bits.
class plain_vectors_only {
public:
    plain_vectors_only();
    ~plain_vectors_only();
    plain_vectors_only(const plain_vectors_only&) = delete;
    plain_vectors_only& operator=(const plain_vectors_only&) = delete;

private:
    bool previous_;
};

std::string cpu_feature_text(unsigned features = cpu_features());  // such as "MMX SSE SSE2"

}  // namespace quorin
