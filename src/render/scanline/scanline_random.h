// The scanline renderer's own random numbers, reseeded with 0 at each rendering so that bumps, rocks and waves come
// out the same every time: state = state x 214013 + 2531011 in 32 bits, and 15 bits of it as the result.
#pragma once

#include <cstdint>

namespace mesaform {

class scanline_random {
public:
    static constexpr int largest = 32767;

    void seed(std::uint32_t value) { state_ = value; }

    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

    // From 0 to 1, both included.
    float fraction() { return static_cast<float>(next()) / largest; }

private:
    std::uint32_t state_ = 0;
};

}  // namespace mesaform
