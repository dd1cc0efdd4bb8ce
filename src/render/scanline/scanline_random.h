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
        state_ = state_ * multiplier + increment;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

    // From 0 to 1, both included.
    float fraction() { return static_cast<float>(next()) / largest; }

    // Moves on by `count` draws in one step.
    template <int count>
    void discard() {
        constexpr step jump = steps(count);
        state_ = state_ * jump.multiplier + jump.increment;
    }
    // Without a branch, for a condition that goes either way at random.
    template <int count>
    void discard_if(bool condition) {
        constexpr step jump = steps(count);
        const std::uint32_t moved = state_ * jump.multiplier + jump.increment;
        state_ = condition ? moved : state_;
    }

private:
    static constexpr std::uint32_t multiplier = 214013u;
    static constexpr std::uint32_t increment = 2531011u;

    struct step {
        std::uint32_t multiplier;
        std::uint32_t increment;
    };
    static constexpr step steps(int count) {
        step total{1, 0};
        for (int i = 0; i < count; ++i)
            total = {total.multiplier * multiplier, total.increment * multiplier + increment};
        return total;
    }

    std::uint32_t state_ = 0;
};

}  // namespace mesaform
