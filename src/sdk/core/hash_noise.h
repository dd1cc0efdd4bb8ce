// Value noise from a hashed lattice, smooth between the lattice points, and its fractal sum.
#pragma once

#include <cstdint>

namespace mesaform::sdk {

struct hash_noise {
    // In (-1, 1], from a hash of the point.
    static double lattice(int32_t x, int32_t y);
    // The cubic through the four lattice values of column x around y.
    static double column(int32_t x, double y);
    // The cubic through the four columns around x. At a lattice point it is the lattice value.
    static double noise(double x, double y);
};

using noise_function = double (*)(double x, double y);

// Each octave multiplies the position by the frequencies, which then grow by their factors, so the scales compound.
double fractal_sum(double x, double y, noise_function noise, int octaves, double frequency_x, double frequency_y,
                   double frequency_factor_x, double frequency_factor_y, double amplitude, double amplitude_factor);

}  // namespace mesaform::sdk
