#include "foundation/system/strips.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/processors.h"
#include "foundation/system/worker_pool.h"

namespace quorin {
namespace {

// About as many additions as can be done in the time that it takes to wake a worker.
constexpr double least_work_for_a_strip = 65536;

// Each thread takes rows about this many times.
constexpr int batches_per_strip = 64;

std::atomic<int> forced_count = 0;

std::int64_t columns_of(const int_rect& area) {
    return std::max<std::int64_t>(0, std::int64_t{area.right} - area.left + 1);
}

std::int64_t rows_of(const int_rect& area) {
    return std::max<std::int64_t>(0, std::int64_t{area.bottom} - area.top + 1);
}

void narrow_to_part(int& first, int& last, int part, int parts) {
    const int length = (last - first + 1) / parts;
    first += part * length;
    if (part != parts - 1) last = first + length - 1;
}

}  // namespace

void work_strip::set_part(int part, int parts, const int_rect& whole, strip_direction direction) {
    rect = whole;
    index = part;
    count = parts;
    if (direction == strip_direction::columns) {
        narrow_to_part(rect.left, rect.right, part, parts);
    } else {
        narrow_to_part(rect.top, rect.bottom, part, parts);
    }
}

void work_strip::report(progress_reporter* progress, float fraction) const {
    if (index == 0) report_progress(progress, fraction);
}

void work_strip::report_row(progress_reporter* progress, int finished_row) const {
    report(progress, static_cast<float>(finished_row - rect.top + 1) / static_cast<float>(rows_of(rect)));
}

int count_strips(const int_rect& area, strip_direction direction) {
    if (columns_of(area) == 0 || rows_of(area) == 0) return 0;
    const std::int64_t room = direction == strip_direction::columns ? columns_of(area) : rows_of(area);
    const int forced = forced_count;
    return static_cast<int>(std::min<std::int64_t>({room, forced ? forced : active_processor_count(), max_strips}));
}

int count_worthwhile_strips(const int_rect& area, strip_direction direction, int cell_cost) {
    if (forced_count) return count_strips(area, direction);
    const double cells = static_cast<double>(columns_of(area)) * static_cast<double>(rows_of(area));
    if (cells == 0) return 0;
    const double shares = cells * cell_cost / least_work_for_a_strip;
    if (shares < 2 || worker_pool_is_busy()) return 1;
    return static_cast<int>(std::min<double>(shares, count_strips(area, direction)));
}

void run_strip_workers(const int_rect& area, int count, strip_direction direction, const strip_function& work) {
    if (count > max_strips) throw range_error();
    if (count == 1) return work({.rect = area});

    std::atomic<bool> stop = false;
    std::array<std::exception_ptr, max_strips> failures;
    run_on_worker_pool(count, [&](int index) {
        // Strip 0 always starts, so that a cancel in its first report is never lost to a worker's failure.
        if (index != 0 && stop) return;
        work_strip strip{.rect = area, .stop = &stop};
        strip.set_part(index, count, area, direction);
        try {
            work(strip);
        } catch (...) {
            failures[index] = std::current_exception();
            stop = true;
        }
    });
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

void run_item_workers(int count, std::size_t items, const item_function& work, const std::function<void()>& first) {
    const item_stage only{.items = items, .work = work, .waits = false};
    run_item_stages(count, {&only, 1}, first);
}

void run_item_stages(int count, std::span<const item_stage> stages, const std::function<void()>& first) {
    // Where each stage's items begin in the one count over all of them, how many of each stage have ended, and which.
    std::vector<std::size_t> starts(stages.size() + 1, 0);
    for (std::size_t s = 0; s < stages.size(); ++s) starts[s + 1] = starts[s] + stages[s].items;
    const std::size_t items = starts.back();
    std::vector<std::atomic<std::size_t>> ended(stages.size());
    std::vector<std::atomic<bool>> item_ended(items);
    std::atomic<std::size_t> next{0};
    // Every item taken ends, also when it is given up or throws, and whoever waits for it is woken; one that throws is
    // known to have failed before it ends, so that no item that waits for it begins.
    std::atomic<bool> failed = false;
    const auto end = [&](std::size_t stage, std::size_t item) {
        item_ended[item] = true;
        item_ended[item].notify_all();
        ++ended[stage];
        ended[stage].notify_all();
    };
    run_strip_workers({0, 0, count - 1, 0}, count, strip_direction::columns, [&](const work_strip& strip) {
        if (first && strip.index == 0) first();
        const auto given_up = [&] { return failed || strip.cancelled(); };
        // All the items of the stages before were taken before this one, so they are being worked on and end.
        const auto wait_for_stage = [&](std::size_t stage) {
            std::atomic<std::size_t>& done = ended[stage];
            for (std::size_t now = done; now < stages[stage].items && !given_up(); now = done) done.wait(now);
        };
        const auto wait_for_item = [&](std::size_t item) {
            while (!item_ended[item] && !given_up()) item_ended[item].wait(false);
        };
        // Item `own` of `stage` needs every item of the stage before it and, as those may have waited for only some of
        // theirs, every item of the stage before that one when that one waits too, and so on back to a stage that does
        // not wait. A window narrows the first step to the items that it names; they waited for what they need in
        // turn, so nothing further back is waited for.
        const auto wait_for_needs = [&](std::size_t stage, std::size_t own) {
            for (std::size_t before = stage; stages[before].waits && before > 0 && !given_up(); --before) {
                const std::optional<item_window>& window = stages[before].window;
                const std::size_t earlier = stages[before - 1].items;
                if (before == stage && window && earlier > 0) {
                    const std::size_t from = own > window->behind ? own - window->behind : 0;
                    const std::size_t to = std::min(own + window->ahead, earlier - 1);
                    for (std::size_t needed = from; needed <= to; ++needed) wait_for_item(starts[before - 1] + needed);
                    return;
                }
                wait_for_stage(before - 1);
            }
        };
        std::size_t stage = 0;
        for (;;) {
            const std::size_t item = next++;
            if (item >= items) return;
            while (item >= starts[stage + 1]) ++stage;
            wait_for_needs(stage, item - starts[stage]);
            // An item that was given up has ended without its work, so what waited for it gives up as well: it sees
            // the failure or the cancel that the item saw, since it read the item's end after that.
            if (given_up()) {
                end(stage, item);
                return;
            }
            try {
                stages[stage].work(strip, item - starts[stage]);
            } catch (...) {
                failed = true;
                end(stage, item);
                throw;
            }
            end(stage, item);
        }
    });
}

void for_each_row_strip(const int_rect& area, const strip_function& work, int cell_cost) {
    constexpr auto direction = strip_direction::rows;
    run_strip_workers(area, count_worthwhile_strips(area, direction, cell_cost), direction, work);
}

void for_each_column_strip(const int_rect& area, const strip_function& work, int cell_cost) {
    constexpr auto direction = strip_direction::columns;
    run_strip_workers(area, count_worthwhile_strips(area, direction, cell_cost), direction, work);
}

void for_each_row(const int_rect& area, progress_reporter* progress, const std::function<void(int row)>& work,
                  int cell_cost) {
    const int count = count_worthwhile_strips(area, strip_direction::rows, cell_cost);
    if (count == 0) return;
    const std::int64_t rows = rows_of(area);
    const std::int64_t batch = std::max<std::int64_t>(1, rows / (count * batches_per_strip));
    std::atomic<std::int64_t> taken = count * batch;

    // Each strip begins with a batch of its own, so the calling thread reports however quick the others are.
    run_strip_workers(area, count, strip_direction::rows, [&](const work_strip& strip) {
        for (std::int64_t first = strip.index * batch; first < rows; first = taken.fetch_add(batch)) {
            const std::int64_t end = std::min(first + batch, rows);
            for (std::int64_t row = first; row < end; ++row) {
                if (strip.cancelled()) return;
                work(static_cast<int>(area.top + row));
            }
            strip.report(progress, static_cast<float>(end) / static_cast<float>(rows));
        }
    });
}

forced_strip_count::forced_strip_count(int count) : previous_(forced_count.exchange(count)) {}

forced_strip_count::~forced_strip_count() {
    forced_count = previous_;
}

}  // namespace quorin
