// The one way to use the cores: a rectangle is cut into strips that are worked on at the same time.
//
//     for_each_row(area, progress, [&](int z) { smooth_row(source, z, result.row(z)); });
//
//     for_each_row_strip(area, [&](const work_strip& strip) {
//         std::vector<float> scratch(width);
//         for (int z = strip.rect.top; z <= strip.rect.bottom && !strip.cancelled(); ++z) {
//             ...
//             strip.report_row(progress, z);
//         }
//     });
//
// A strip writes only its own cells, and no result may depend on how many strips there are. Strip 0 runs on the
// calling thread, and alone reports progress. When a strip throws, the others see cancelled(), and the exception
// reaches the caller after all have ended. Runs may be nested: the inner one stays on its thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "foundation/geometry/int_rect.h"

namespace quorin {

class progress_reporter;

inline constexpr int max_strips = 32;

enum class strip_direction { columns, rows };

struct work_strip {
    int_rect rect;  // inclusive
    int index = 0;  // below max_strips, so an array of that size can collect a result from each strip
    int count = 1;
    const std::atomic<bool>* stop = nullptr;

    // Becomes strip `part` of `parts` equal ones; the last takes the remainder.
    void set_part(int part, int parts, const int_rect& whole, strip_direction direction = strip_direction::columns);

    // Another strip has thrown, so whatever this one still does is in vain.
    bool cancelled() const { return stop && stop->load(std::memory_order_relaxed); }

    // Any strip may call these; they do nothing but on strip 0.
    void report(progress_reporter* progress, float fraction) const;
    void report_row(progress_reporter* progress, int finished_row) const;
};

using strip_function = std::function<void(const work_strip&)>;

// No more than the active processors, max_strips, or the columns (or rows) there are. 0 for an empty rectangle.
int count_strips(const int_rect& area, strip_direction direction = strip_direction::columns);

// As many of those as the work is worth; see for_each_row_strip.
int count_worthwhile_strips(const int_rect& area, strip_direction direction, int cell_cost);

// Runs exactly `count` strips, however small the rectangle.
void run_strip_workers(const int_rect& area, int count, strip_direction direction, const strip_function& work);

// Runs exactly `count` strips that take the items 0 to `items` - 1 one at a time from a shared counter until none is
// left, which evens out unequal items and unequal cores. Each item is done once, by whichever strip takes it; a strip
// stops taking them once another has thrown. Strip 0, the calling thread's, first does `first`, when there is one. The
// strips' rectangles say nothing about the items.
using item_function = std::function<void(const work_strip& strip, std::size_t item)>;
void run_item_workers(int count, std::size_t items, const item_function& work, const std::function<void()>& first = {});

// Items that are taken in stages, one stage after the other from the same counter: the items of a stage that waits
// are begun only once every item of the stage just before it has ended, while the strips that finish early go on to
// the next stages rather than wait for the slowest item of all. A stage that does not wait may run beside the one
// before it, so independent work fills the time that another's uneven items leave. With a window, item i of a stage
// that waits needs only the items from i - behind to i + ahead of the stage before, those that there are: rows that
// read their neighbours' results begin as soon as those are done. A stage that does not wait has no use for a window.
// No item waits for one taken after it, so the strips never wait for each other in a circle; an item that throws
// ends the run once the items being worked on have ended, and none begins after it.
struct item_window {
    std::size_t behind = 0;
    std::size_t ahead = 0;
};
struct item_stage {
    std::size_t items = 0;
    item_function work;
    bool waits = true;
    std::optional<item_window> window = {};
};
void run_item_stages(int count, std::span<const item_stage> stages, const std::function<void()>& first = {});

// These choose the count, and keep work that is too small to share on the calling thread. `cell_cost` is roughly how
// many times more a cell takes than an addition does. Rows are the faster cut wherever the algorithm allows both.
void for_each_row_strip(const int_rect& area, const strip_function& work, int cell_cost = 1);
void for_each_column_strip(const int_rect& area, const strip_function& work, int cell_cost = 1);

// For rows that do not depend on each other. They are handed out a few at a time, which evens out unequal rows and
// unequal cores; progress and cancelling are taken care of.
void for_each_row(const int_rect& area, progress_reporter* progress, const std::function<void(int row)>& work,
                  int cell_cost = 1);

// While it lives, every rectangle that has room for them is cut into this many strips, whatever its size and the
// machine. Tests use it to show that a result does not depend on the count.
class forced_strip_count {
public:
    explicit forced_strip_count(int count);
    ~forced_strip_count();
    forced_strip_count(const forced_strip_count&) = delete;
    forced_strip_count& operator=(const forced_strip_count&) = delete;

private:
    int previous_;
};

}  // namespace quorin
