// Small heightfields and masks for tests. Link grid_test_support to use them.
//
//     test::grid grid({{1, 2}, {3, 4}});
//     EXPECT_EQ(test::rows_of(grid), (test::rows{{1, 2}, {3, 4}}));
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"

namespace test {

using rows = std::vector<std::vector<float>>;
using mask_rows = std::vector<std::vector<std::uint16_t>>;

// Mask values: a post wholly selected, half selected, and a fifth selected.
inline constexpr std::uint16_t full = 65535;
inline constexpr std::uint16_t half = 32768;
inline constexpr std::uint16_t fifth = 13107;

using picture = std::vector<std::string>;  // '#' for a non-zero value, '.' for 0
using elevation_function = std::function<float(int column, int row)>;

// These set size and posts, whatever the limits, and update the range.
void set_posts(quorin::heightfield& grid, const rows& posts);
void set_posts(quorin::heightfield& grid, int width, int breadth, const elevation_function& elevation);
rows rows_of(const quorin::heightfield& grid);

// Empty when the slabs and the range of `grid` are, to the bit, what a scan of every post gives; else a line for each
// slab that differs, and for the range.
std::string slabs_unlike_a_scan(const quorin::heightfield& grid);

// An elevation_function from 0 to 100 without any pattern.
float rough(int column, int row);

// Sets size and values, and updates the selection.
void set_values(quorin::mask_map16& mask, const mask_rows& values);
mask_rows values_of(const quorin::intensity_map16& mask);
picture picture_of(const quorin::intensity_map& map);

// A heightfield that is filled as it is made, and has a mask to select with.
class grid : public quorin::heightfield {
public:
    explicit grid(const rows& posts) { set_posts(*this, posts); }
    grid(int width, int breadth, const elevation_function& elevation) { set_posts(*this, width, breadth, elevation); }

    void select(const mask_rows& weights);

private:
    quorin::mask_map16 mask_;
};

// Notes the codes that a notifier sends. It must not outlive the notifier.
class event_recorder : public quorin::listener {
public:
    explicit event_recorder(quorin::notifier& source) : source_(source) { source.add_listener(this); }
    ~event_recorder() override { source_.remove_listener(this); }

    std::vector<int> codes;
    std::function<void(int code, void* param)> on_event;  // for a closer look

private:
    void on_notify(int code, void* param) override;

    quorin::notifier& source_;
};

// What an event_recorder should have noted.
template <quorin::notification_event... Event>
std::vector<int> codes_of(Event... events) {
    return {quorin::event_code(events)...};
}

}  // namespace test
