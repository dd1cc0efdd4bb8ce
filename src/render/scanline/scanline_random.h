// The scanline renderer's own random numbers, reseeded with 0 at each rendering so that bumps, rocks and waves come
// out the same every time: state = state x 214013 + 2531011 in 32 bits, and 15 bits of it as the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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
    float fraction() { return fraction_of(next()); }

    // Moves on by `count` draws in one step.
    template <int count>
    void discard() {
        constexpr step jump = steps(count);
        state_ = state_ * jump.multiplier + jump.increment;
    }
    // Moves on by any number of draws, in as many steps as the number has bits.
    void discard(std::uint64_t count) {
        step power{multiplier, increment};  // 2^i draws
        for (; count != 0; count >>= 1) {
            if (count & 1) state_ = state_ * power.multiplier + power.increment;
            power = {power.multiplier * power.multiplier, power.increment * power.multiplier + power.increment};
        }
    }
    // Without a branch, for a condition that goes either way at random.
    template <int count>
    void discard_if(bool condition) {
        constexpr step jump = steps(count);
        const std::uint32_t moved = state_ * jump.multiplier + jump.increment;
        state_ = condition ? moved : state_;
    }

    // The draws of `count` cells too small for bumps and rocks, for each cell `drawn(i)` holds: one for its bump if
    // `bumps`, then one for its rock if `rocks`, and `rock_draws` more when that came out at most `rock_limit(i)`.
    // Without branches, since which cells are drawn and which rocks come out is a toss-up.
    template <bool bumps, bool rocks, int rock_draws, class Drawn, class Limit>
    void draw_for_small_cells(std::size_t count, const Drawn& drawn, const Limit& rock_limit) {
        constexpr int before_rock = bumps ? 1 : 0;
        constexpr step to_rock = steps(before_rock + (rocks ? 1 : 0));
        constexpr step past_rock = steps(before_rock + 1 + rock_draws);
        std::uint32_t state = state_;
        for (std::size_t i = 0; i < count; ++i) {
            // From the state straight to after the rock's draw, and to after the rock's further ones.
            std::uint32_t moved = state * to_rock.multiplier + to_rock.increment;
            if constexpr (rocks) {
                const std::uint32_t placed = state * past_rock.multiplier + past_rock.increment;
                moved = static_cast<int>((moved >> 16) & 0x7FFFu) <= rock_limit(i) ? placed : moved;
            }
            state = drawn(i) ? moved : state;
        }
        state_ = state;
    }

    // The same for cells that are all drawn, with rocks, given each one's `rock_limit`: two cells at a time. Whether
    // the first one's rock comes out only chooses between the states that may follow, and the second one's rock draw
    // from either of them is worked out alongside, so that the cells wait for each other half as long.
    template <bool bumps, int rock_draws>
    void draw_for_drawn_small_cells(std::span<const std::int32_t> rock_limit) {
        constexpr int to_rock = (bumps ? 1 : 0) + 1;
        constexpr int past_rock = to_rock + rock_draws;
        constexpr step one = steps(to_rock);
        constexpr step placed = steps(past_rock);
        constexpr step neither = steps(2 * to_rock);
        constexpr step either = steps(to_rock + past_rock);
        constexpr step both = steps(2 * past_rock);
        const std::size_t count = rock_limit.size();
        std::uint32_t state = state_;
        std::size_t i = 0;
        for (; i + 2 <= count; i += 2) {
            const std::uint32_t first_draw = one.apply(state);
            const std::uint32_t unplaced_then_draw = neither.apply(state);
            const std::uint32_t placed_then_draw = either.apply(state);
            const std::uint32_t placed_twice = both.apply(state);
            const bool first = draw_of(first_draw) <= rock_limit[i];
            const bool second_after_unplaced = draw_of(unplaced_then_draw) <= rock_limit[i + 1];
            const bool second_after_placed = draw_of(placed_then_draw) <= rock_limit[i + 1];
            const std::uint32_t after_unplaced = second_after_unplaced ? placed_then_draw : unplaced_then_draw;
            const std::uint32_t after_placed = second_after_placed ? placed_twice : placed_then_draw;
            state = first ? after_placed : after_unplaced;
        }
        if (i < count) {
            const std::uint32_t drawn = one.apply(state);
            state = draw_of(drawn) <= rock_limit[i] ? placed.apply(state) : drawn;
        }
        state_ = state;
    }

    // Moves on by one draw, and by `count` more when that draw is below `limit`, without a branch.
    template <int count>
    void next_and_more_below(int limit) {
        constexpr step one = steps(1);
        constexpr step more = steps(1 + count);
        const std::uint32_t moved_one = state_ * one.multiplier + one.increment;
        const std::uint32_t moved_more = state_ * more.multiplier + more.increment;
        const int drawn = static_cast<int>((moved_one >> 16) & 0x7FFFu);
        state_ = drawn < limit ? moved_more : moved_one;
    }

    // The smallest draw whose fraction is not below `fraction`: `fraction() < that` is `next() < the draw`.
    static int first_draw_from(float fraction) {
        int draw = 0;
        while (draw <= largest && fraction_of(draw) < fraction) ++draw;
        return draw;
    }

    // What fraction() gives for a draw.
    static float fraction_of(int draw) { return static_cast<float>(draw) / largest; }

    // The largest draw whose fraction is at most `chance`, or -1: `chance >= fraction()` is `next() <= that`.
    static int largest_draw_within(float chance) {
        if (!(chance >= 0)) return -1;
        int draw = chance >= 1 ? largest : static_cast<int>(chance * largest);
        while (draw < largest && fraction_of(draw + 1) <= chance) ++draw;
        while (draw >= 0 && fraction_of(draw) > chance) --draw;
        return draw;
    }

private:
    static constexpr std::uint32_t multiplier = 214013u;
    static constexpr std::uint32_t increment = 2531011u;

    struct step {
        std::uint32_t multiplier;
        std::uint32_t increment;

        constexpr std::uint32_t apply(std::uint32_t state) const { return state * multiplier + increment; }
    };
    static constexpr int draw_of(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFFu); }
    static constexpr step steps(int count) {
        step total{1, 0};
        for (int i = 0; i < count; ++i)
            total = {total.multiplier * multiplier, total.increment * multiplier + increment};
        return total;
    }

    std::uint32_t state_ = 0;
};

}  // namespace mesaform
