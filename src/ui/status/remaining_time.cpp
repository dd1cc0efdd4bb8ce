/*
 * Keeps up to eight recent samples of progress and divides the work left by the mean of the rates
 * between neighbours.
 */
#include "ui/status/remaining_time.h"

#include <cmath>
#include <cstddef>

namespace quorin {
namespace {

constexpr double sample_spacing = 0.5;
constexpr std::size_t samples_used = 8;

}  // namespace

void remaining_time::add_sample(float fraction, double time) {
    // The spacing also keeps the times rising, so the division in estimate never meets a zero
    // interval.
    if (!samples_.empty() && time - sample_spacing <= samples_.back().time) return;
    samples_.push_back({fraction, time});
    if (samples_.size() > samples_used) samples_.pop_front();
}

std::optional<double> remaining_time::estimate(float progress) {
    double sum_of_rates = 0;
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        sum_of_rates += (samples_[i].fraction - samples_[i - 1].fraction) / (samples_[i].time - samples_[i - 1].time);
    }
    // With fewer than two samples the sum is zero, so this also guards the division by size() - 1.
    if (!(sum_of_rates > 0)) return std::nullopt;

    const double mean_rate = sum_of_rates / static_cast<double>(samples_.size() - 1);
    const double seconds = (1 - progress) / mean_rate;
    // After 10 seconds an estimate of 11 is held back, but 12 or 9 replaces it.
    const bool rises_by_one = last_remaining_ && std::round(seconds) == std::round(*last_remaining_) + 1;
    if (!rises_by_one) last_remaining_ = seconds;
    return last_remaining_;
}

}  // namespace quorin
