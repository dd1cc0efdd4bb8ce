// The strip runner, which spreads rows over the cores.
#include "foundation/system/strips.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <latch>
#include <thread>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/progress_reporter.h"
#include "foundation/system/clocks.h"

namespace quorin {
namespace {

using testing::Each;
using testing::ElementsAre;

// Rectangles include their right and bottom edges. Columns 0 to 9 are ten, so four strips get 10 /
// 4 = 2 each and the last gets 2 + 2 = 4, columns 6 to 9. Rows -2 to 2 are five: one each, and two
// for the last.
TEST(strips, the_last_one_takes_the_remainder) {
    const forced_strip_count four(4);
    std::vector<int_rect> parts(4);
    // Strips may run at the same time, but each writes only the slot of its own index, so the
    // vector needs no lock. An index past the forced count would throw from at().
    const auto note = [&](const work_strip& strip) { parts.at(strip.index) = strip.rect; };

    for_each_column_strip({0, 5, 9, 6}, note);
    EXPECT_THAT(parts,
                ElementsAre(int_rect{0, 5, 1, 6}, int_rect{2, 5, 3, 6}, int_rect{4, 5, 5, 6}, int_rect{6, 5, 9, 6}));
    for_each_row_strip({1, -2, 2, 2}, note);
    EXPECT_THAT(
        parts, ElementsAre(int_rect{1, -2, 2, -2}, int_rect{1, -1, 2, -1}, int_rect{1, 0, 2, 0}, int_rect{1, 1, 2, 2}));
}

TEST(strips, are_no_more_than_there_is_room_for) {
    const forced_strip_count many(64);
    // Columns 0 to 2 leave room for three strips of at least one column, whatever count is forced.
    EXPECT_EQ(count_strips({0, 0, 2, 99}), 3);
    // The 100 rows would have room for all 64 strips, so the 32 is the runner's own upper limit.
    EXPECT_EQ(count_strips({0, 0, 2, 99}, strip_direction::rows), 32);
    // A right edge below the left, or a bottom above the top, makes an empty rectangle, for which
    // the work is never called.
    for_each_column_strip({0, 0, -1, 9}, [](const work_strip&) { FAIL(); });
    for_each_row({0, 0, 9, -1}, nullptr, [](int) { FAIL(); });
}

// No count is forced here, so the runner chooses by the size of the work. The 64 by 64 rectangle
// must come as one single strip, which is also why the unguarded push_back is sound.
TEST(strips, small_work_stays_on_the_calling_thread) {
    std::vector<std::thread::id> threads;
    for_each_row_strip({0, 0, 63, 63}, [&](const work_strip&) { threads.push_back(std::this_thread::get_id()); });
    EXPECT_THAT(threads, ElementsAre(std::this_thread::get_id()));
}

TEST(strips, every_row_is_done_once_and_only_the_caller_reports) {
    for (const int count : {1, 3, 32}) {
        const forced_strip_count forced(count);
        const auto caller = std::this_thread::get_id();
        std::vector<float> fractions;
        // The callback appends to a plain vector without a lock, which holds only as long as
        // reports come from the calling thread alone, as the assertion demands.
        progress_reporter progress([&](float fraction) {
            ASSERT_EQ(std::this_thread::get_id(), caller);
            fractions.push_back(fraction);
        });
        std::vector<int> visits(1001);
        // Rows 10 to 1010 map to slots 0 to 1000. The counters are plain ints: two strips that
        // shared a row would race here, besides breaking the count of one.
        for_each_row({0, 10, 0, 1010}, &progress, [&](int row) { ++visits.at(row - 10); });
        EXPECT_THAT(visits, Each(1));
        ASSERT_FALSE(fractions.empty());
        // Sorted allows equal neighbours, so a fraction may be reported twice but may never fall
        // back.
        EXPECT_TRUE(std::ranges::is_sorted(fractions));
        EXPECT_LE(fractions.back(), 1);
    }
}

TEST(strips, share_every_item_once_however_many_there_are_of_each) {
    struct shared {
        int strips;
        std::size_t items;
    };
    // The cases cover no items at all, fewer items than strips (7 for 32), as many, and far more.
    // With no items, the caller's first step must still run.
    for (const shared cut : {shared{1, 0}, shared{4, 0}, shared{1, 5}, shared{3, 1000}, shared{32, 7}, shared{8, 8}}) {
        SCOPED_TRACE(testing::Message() << cut.strips << " strips, " << cut.items << " items");
        const auto caller = std::this_thread::get_id();
        std::vector<std::atomic<int>> visits(cut.items);
        std::vector<std::atomic<int>> strips_seen(static_cast<std::size_t>(cut.strips));
        std::atomic<bool> first_done = false;
        std::atomic<bool> item_before_first = false;
        // This runs on the calling thread, and strip 0 may take no item before it has ended. The
        // other strips are free to start earlier, so only index 0 is checked below.
        const auto first = [&] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            first_done = true;
        };
        run_item_workers(
            cut.strips, cut.items,
            [&](const work_strip& strip, std::size_t item) {
                ++strips_seen.at(static_cast<std::size_t>(strip.index));
                if (strip.index == 0 && !first_done) item_before_first = true;
                ++visits.at(item);
            },
            first);
        EXPECT_TRUE(first_done);
        EXPECT_FALSE(item_before_first);
        EXPECT_THAT(std::vector<int>(visits.begin(), visits.end()), Each(1));
        int taken = 0;
        // Which strip takes how many items is left open, and some may take none; only the sum over
        // the strips has to equal the number of items.
        for (const std::atomic<int>& seen : strips_seen) taken += seen;
        EXPECT_EQ(taken, static_cast<int>(cut.items));
    }
}

TEST(strips, stop_taking_items_once_one_has_thrown) {
    std::atomic<int> done = 0;
    // Item 0 throws without delay while each other item takes at least a millisecond, so plenty of
    // the 1000 are still untaken when the exception is noticed.
    const auto fail_at_once = [&](const work_strip&, std::size_t item) {
        if (item == 0) throw math_error();
        wait_milliseconds(1);
        ++done;
    };
    EXPECT_THROW(run_item_workers(4, 1000, fail_at_once), math_error);
    // There are 999 items besides the failing one, so a count below that shows that at least one
    // was given up.
    EXPECT_LT(done, 999);
}

// A slow item of the first stage holds its strip until the second stage, which does not wait, has ended on the others;
// the third waits for the second, also across an empty stage between them.
TEST(strips, stages_that_wait_begin_after_the_stage_before_and_the_others_run_beside_it) {
    constexpr std::size_t many = 40;
    // Slot 0 belongs to the slow item, slots 1 to 40 to the stage beside it, 41 to 80 to the third
    // stage and 81 to 120 to the last.
    std::vector<std::atomic<int>> visits(3 * many + 1);
    std::atomic<std::size_t> beside_done = 0;
    std::atomic<bool> slow_saw_beside_end = false;
    std::atomic<int> begun_too_early = 0;
    const item_function slow = [&](const work_strip&, std::size_t) {
        ++visits[0];
        // The wait is bounded, so a runner that held the second stage back until this item ended
        // would fail the test after some seconds instead of hanging it.
        for (int waited = 0; waited < 5000 && beside_done < many; ++waited) wait_milliseconds(1);
        slow_saw_beside_end = beside_done == many;
    };
    const item_function beside = [&](const work_strip&, std::size_t item) {
        ++visits[1 + item];
        wait_milliseconds(1);
        // Counted last, after the pause, so that the total reaches 40 only when every item of this
        // stage has really finished its work.
        ++beside_done;
    };
    const auto after = [&](std::size_t offset) {
        // The offset is captured by value because the parameter is gone once the outer lambda
        // returns; the counters outlive the run and are captured by reference.
        return [&, offset](const work_strip&, std::size_t item) {
            if (beside_done != many) ++begun_too_early;
            ++visits[offset + item];
        };
    };
    // A stage waits unless it says otherwise, as the last three do. Should the empty stage run an
    // item after all, it would land on slot 0 and spoil the slow item's count of one.
    const item_stage stages[] = {{.items = 1, .work = slow, .waits = false},
                                 {.items = many, .work = beside, .waits = false},
                                 {.items = many, .work = after(1 + many)},
                                 {.items = 0, .work = after(0)},
                                 {.items = many, .work = after(1 + 2 * many)}};
    // At least two strips are needed, since the slow item occupies one until the stage beside it
    // is through.
    run_item_stages(4, stages);
    EXPECT_TRUE(slow_saw_beside_end);
    EXPECT_EQ(begun_too_early, 0);
    EXPECT_THAT(std::vector<int>(visits.begin(), visits.end()), Each(1));
}

// Row k of the second stage reads rows k and k + 1 of the first: it begins once those are done, also while the last
// row of the first is held up until the second's first row has run.
TEST(strips, an_item_with_a_window_waits_only_for_the_items_that_it_needs) {
    constexpr std::size_t rows = 10;
    std::array<std::atomic<bool>, rows> first_done{};
    std::atomic<bool> second_begun = false;
    std::atomic<bool> last_saw_second = false;
    std::atomic<int> begun_too_early = 0;
    const item_stage stages[] = {{.items = rows,
                                  .work =
                                      [&](const work_strip&, std::size_t k) {
                                          // Row 9 is held until the second stage has begun, which
                                          // needs only rows 0 and 1. If the second stage waited
                                          // for the whole first, this loop would run out and
                                          // last_saw_second would stay false.
                                          if (k + 1 == rows) {
                                              for (int waited = 0; waited < 5000 && !second_begun; ++waited)
                                                  wait_milliseconds(1);
                                              last_saw_second = second_begun.load();
                                          }
                                          // Set as the last step, so the flag stands for a
                                          // finished row and not for one merely begun.
                                          first_done[k] = true;
                                      },
                                  .waits = false},
                                 {.items = rows - 1,
                                  .work =
                                      [&](const work_strip&, std::size_t k) {
                                          // The second stage has one row fewer, so k + 1 stays in
                                          // range: its last row, 8, reads rows 8 and 9.
                                          if (!first_done[k] || !first_done[k + 1]) ++begun_too_early;
                                          second_begun = true;
                                      },
                                  .window = item_window{.behind = 0, .ahead = 1}}};
    run_item_stages(3, stages);
    EXPECT_TRUE(last_saw_second);
    EXPECT_EQ(begun_too_early, 0);
}

// Items that wait for a stage in which one has thrown are woken and end the run with its exception.
TEST(strips, a_throw_before_a_stage_that_waits_ends_the_run) {
    // With one strip the throw and the waiting stage share a thread; with more, other strips may
    // already be waiting when item 5 throws, and the run must still end.
    for (const int strips : {1, 2, 8}) {
        std::atomic<int> after_done = 0;
        const item_stage stages[] = {{.items = 16,
                                      .work =
                                          [](const work_strip&, std::size_t item) {
                                              wait_milliseconds(1);
                                              if (item == 5) throw math_error();
                                          },
                                      .waits = false},
                                     {.items = 16, .work = [&](const work_strip&, std::size_t) { ++after_done; }}};
        EXPECT_THROW(run_item_stages(strips, stages), math_error) << strips;
        // The first stage never completes, so not one item of the second may begin, whichever
        // strip gets there first.
        EXPECT_EQ(after_done, 0) << strips;
    }
}

// Rows of two stages with windows, after one row of the first has thrown: a row that needs it, or a row that was given
// up for it, never begins, while rows whose needs were done before the throw may; the run ends with the exception.
TEST(strips, an_item_with_a_window_begins_only_once_its_needs_are_done_also_after_a_throw) {
    constexpr std::size_t rows = 24;
    for (const int strips : {1, 2, 3, 8}) {
        // The order in which strips take rows varies from run to run, so each strip count is tried
        // repeatedly to meet more interleavings.
        for (int repeat = 0; repeat < 20; ++repeat) {
            std::array<std::atomic<bool>, rows> first_done{};
            std::array<std::atomic<bool>, rows> second_done{};
            std::atomic<int> begun_without_needs = 0;
            const auto needs_done = [](const std::array<std::atomic<bool>, rows>& done, std::size_t from,
                                       std::size_t to) {
                // A window that reaches past the last row is cut off there: row 23 asks for rows
                // 23 and 24 and needs only 23.
                for (std::size_t k = from; k <= std::min(to, rows - 1); ++k) {
                    if (!done[k]) return false;
                }
                return true;
            };
            const item_stage stages[] = {{.items = rows,
                                          .work =
                                              [&](const work_strip&, std::size_t k) {
                                                  if (k == 9) throw math_error();
                                                  // Every third row is slower, so rows finish out of
                                                  // order and a row's neighbour may be done before the
                                                  // row itself.
                                                  if (k % 3 == 0) wait_milliseconds(1);
                                                  first_done[k] = true;
                                              },
                                          .waits = false},
                                         {.items = rows,
                                          .work =
                                              [&](const work_strip&, std::size_t k) {
                                                  if (!needs_done(first_done, k, k + 1)) ++begun_without_needs;
                                                  second_done[k] = true;
                                              },
                                          .window = item_window{.behind = 0, .ahead = 1}},
                                         {.items = rows,
                                          .work =
                                              [&](const work_strip&, std::size_t k) {
                                                  // Row 0 has no row before it, and k - 1 would wrap
                                                  // round to the largest std::size_t.
                                                  if (!needs_done(second_done, k == 0 ? 0 : k - 1, k))
                                                      ++begun_without_needs;
                                              },
                                          .window = item_window{.behind = 1, .ahead = 0}}};
            EXPECT_THROW(run_item_stages(strips, stages), math_error) << strips;
            EXPECT_EQ(begun_without_needs, 0) << strips;
            // Row 9 of the first stage never finishes. Rows 8 and 9 of the second have it in their
            // windows (8 to 9 and 9 to 10), so neither may ever run; row 7 needs only 7 and 8 and
            // may.
            EXPECT_FALSE(second_done[8] || second_done[9]) << strips;
        }
    }
}

TEST(strips, a_cancel_returns_only_after_every_worker_has_ended) {
    const forced_strip_count four(4);
    progress_reporter escape([](float) { throw user_cancelled_process(); });
    std::latch all_started(4);
    std::atomic<int> ended = 0;
    const auto work = [&](const work_strip& strip) {
        // The latch opens only when four strips have arrived, so all of them are running at once
        // before any cancel can happen.
        all_started.arrive_and_wait();
        // The report throws only on the calling thread, whose strip leaves here. The other three
        // pass on and loop until they see the cancel.
        strip.report_row(&escape, strip.rect.top);
        while (!strip.cancelled()) wait_milliseconds(1);
        // This pause makes the workers end well after the cancel, so a runner that returned
        // without joining them would be caught with fewer than three ended.
        wait_milliseconds(20);
        ++ended;
    };
    EXPECT_THROW(for_each_row_strip({0, 0, 9, 9}, work), user_cancelled_process);
    EXPECT_EQ(ended, 3);
}

TEST(strips, nest_and_go_on_working_after_a_worker_has_thrown) {
    const forced_strip_count four(4);
    const auto fail_in_a_worker = [](const work_strip& strip) {
        if (strip.index == 2) throw math_error();
    };
    // The exception is thrown in strip 2 and has to be carried over to the calling thread. The
    // runs below then show that the runner still works afterwards.
    EXPECT_THROW(for_each_row_strip({0, 0, 9, 9}, fail_in_a_worker), math_error);

    std::vector<int> visits(100);
    for (int run = 0; run < 200; ++run) {
        for_each_column_strip({0, 0, 9, 9}, [&](const work_strip& strip) {
            // Rows are spread again inside a column strip that is itself running, which must not
            // deadlock. Cells of different strips are disjoint, so plain ints suffice, and each
            // cell gains one per run, 200 in all.
            for_each_row(strip.rect, nullptr, [&](int row) {
                for (int x = strip.rect.left; x <= strip.rect.right; ++x) ++visits[row * 10 + x];
            });
        });
    }
    EXPECT_THAT(visits, Each(200));
}

}  // namespace
}  // namespace quorin
