/*
 * Hashes whole-numbered points to values, joins them by cubics first along y and then along x, and
 * adds up octaves of any such noise.
 */
#include "sdk/core/hash_noise.h"

#include <cmath>

namespace mesaform::sdk {
namespace {

// Gives b at t = 0 and c at t = 1. The slopes there are c - a and d - b, so neighbouring pieces
// join without a kink.
double cubic(double a, double b, double c, double d, double t) {
    const double p = (d - c) - (a - b);
    const double q = (a - b) - p;
    const double r = c - a;
    return p * t * t * t + q * t * t + r * t + b;
}

}  // namespace

double hash_noise::lattice(int32_t x, int32_t y) {
    // Unsigned arithmetic makes negative coordinates and overflow wrap in a defined way.
    uint32_t n = static_cast<uint32_t>(x) * 97u + static_cast<uint32_t>(y) * 71u + 1u;
    n = (n << 13) ^ n;
    const uint32_t hashed = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    return 1.0 - static_cast<double>(hashed) / 1073741824.0;
}

double hash_noise::column(int32_t x, double y) {
    // floor keeps the fraction in [0, 1) below zero too: -0.25 gives base -1 and t = 0.75.
    const double base = std::floor(y);
    const auto b = static_cast<int32_t>(base);
    return cubic(lattice(x, b - 1), lattice(x, b), lattice(x, b + 1), lattice(x, b + 2), y - base);
}

double hash_noise::noise(double x, double y) {
    const double base = std::floor(x);
    const auto b = static_cast<int32_t>(base);
    return cubic(column(b - 1, y), column(b, y), column(b + 1, y), column(b + 2, y), x - base);
}

double fractal_sum(double x, double y, noise_function noise, int octaves, double frequency_x, double frequency_y,
                   double frequency_factor_x, double frequency_factor_y, double amplitude, double amplitude_factor) {
    double sum = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        // With frequency 2 and factor 2, x = 1 is sampled at 2, 8, then 64.
        x *= frequency_x;
        y *= frequency_y;
        frequency_x *= frequency_factor_x;
        frequency_y *= frequency_factor_y;
        sum += noise(x, y) * amplitude;
        amplitude *= amplitude_factor;
    }
    return sum;
}

}  // namespace mesaform::sdk
