/*
 * Asks the system for processor counts and tells which vector instructions may be used. Wide
 * vectors need both a processor check, made once, and a process-wide switch that
 * plain_vectors_only holds on while it lives.
 */
#include "foundation/system/processors.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

std::atomic<bool> plain_only = false;

}  // namespace

int active_processor_count() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return total_processor_count();
    return CPU_COUNT(&allowed);
}

int total_processor_count() {
    // sysconf returns -1 when it fails, which becomes 1 here.
    return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_CONF)));
}

unsigned cpu_features() {
#ifdef __x86_64__
    return cpu_feature::mmx | cpu_feature::sse | cpu_feature::sse2;  // all belong to the 64-bit instruction set
#else
    return 0;
#endif
}

bool has_wide_vectors() {
#ifdef __x86_64__
    static const bool has = __builtin_cpu_supports("avx2");
    // The switch is read on every call, so it takes effect although the check is cached.
    return has && !plain_only.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

// Keeping the old value lets guards nest: an inner one leaves the switch on when it ends.
plain_vectors_only::plain_vectors_only() : previous_(plain_only.exchange(true)) {}

plain_vectors_only::~plain_vectors_only() {
    plain_only = previous_;
}

std::string cpu_feature_text(unsigned features) {
    static constexpr std::pair<unsigned, const char*> names[] = {
        {cpu_feature::mmx, "MMX "},
        {cpu_feature::amd_3dnow, "3DNow! "},
        {cpu_feature::amd_3dnow_extensions, "3DNow!Ext "},
        {cpu_feature::sse, "SSE "},
        {cpu_feature::sse2, "SSE2 "},
    };
    std::string text;
    for (const auto& [feature, name] : names) {
        if (features & feature) text += name;
    }
    // Each name brings its own space, and the last is cut off.
    return trim(text);
}

}  // namespace quorin
