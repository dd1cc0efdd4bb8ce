/*
 * Selects connected ground around a seed and grows a selection outward from its outline. A
 * region_filler works through a stack of pending stretches and leaves the verdict on each post to
 * an auto_select_specializer, which gets its reference from begin before it is asked. The marks
 * that the filler writes are also its record of where it has been, so a full cell stops it. In
 * replace mode auto_select fills the mask itself, in the other modes a map apart; grow runs one
 * filler from many seeds over the same mask.
 */
#include "document/selection/auto_select.h"

#include <algorithm>
#include <vector>

#include "document/selection/hf_selection.h"

using namespace quorin;

namespace mesaform {
namespace {

// Fills a four-connected region a run of a row at a time. A cell of `marks` is open while it is 0, and is made full as
// it is reached.
template <class Marks>
class region_filler {
public:
    region_filler(Marks& marks, const int_rect& bounds, auto_select_specializer& specializer,
                  const auto_select_params& params)
        : marks_(marks), bounds_(bounds), specializer_(specializer), params_(params) {}

    // `on_run` hears of each run, as a rectangle of one row.
    template <class OnRun>
    void fill_around(int_point seed, OnRun on_run) {
        // The seed only sets the reference, and the search starts from its four neighbours. Its
        // own cell is not filled here, so a run that comes back across it can still take it in.
        specializer_.begin(seed);
        const int_rect cell = int_rect::between(seed, seed);
        add_stretch(cell.translated(-1, 0));
        add_stretch(cell.translated(1, 0));
        add_stretches_beside(cell);
        while (!pending_.empty()) {
            const int_rect stretch = pending_.back();
            pending_.pop_back();
            fill_runs_through(stretch, on_run);
        }
    }

    void fill_around(int_point seed) {
        fill_around(seed, [](const int_rect&) {});
    }

private:
    void add_stretch(const int_rect& stretch) {
        if (bounds_.contains(stretch)) pending_.push_back(stretch);
    }

    void add_stretches_beside(const int_rect& run) {
        add_stretch(run.translated(0, -1));
        add_stretch(run.translated(0, 1));
    }

    template <class OnRun>
    void fill_runs_through(const int_rect& stretch, OnRun& on_run) {
        const int y = stretch.top;
        const auto marks = marks_.row(y);
        for (int x = stretch.left; x <= stretch.right; ++x) {
            if (marks[x] != 0) continue;
            const int length = run_length({x, y}, 1, bounds_.right - x + 1);
            if (length == 0) continue;

            // Further along the stretch, the post to the left has been refused already.
            const int before = x == stretch.left ? run_length({x - 1, y}, -1, x - bounds_.left) : 0;
            // For a stretch from 10 to 14 where posts 7 to 12 are accepted, `before` and `length`
            // are both 3, so the run is 7 to 12. The loop then goes on at 14, as 13 has just ended
            // the run.
            const int_rect run{x - before, y, x + length - 1, y};
            std::ranges::fill(marks_.row(y, run), Marks::full_value);
            on_run(run);
            add_stretches_beside(run);
            x += length;
        }
    }

    // Goes in growing blocks, so that a short run costs little however much is open beyond it.
    int run_length(int_point first, int step, int room) const {
        const auto marks = marks_.row(first.y);
        int length = 0;
        // A run of 10 with room for 20 takes a block of 4, then 6 out of a block of 8, and stops.
        // A full cell ends a block before the specializer is asked, so `taken` falls short of
        // `most` for it just as for a refused post.
        for (int block = 4; length < room; block *= 2) {
            const int x = first.x + step * length;
            const int most = std::min(block, room - length);
            int open = 0;
            while (open < most && marks[x + step * open] == 0) ++open;
            const int taken = specializer_.count_accepted({x, first.y}, step, open, params_.kind(), params_.tolerance);
            length += taken;
            if (taken < most) break;
        }
        return length;
    }

    Marks& marks_;
    int_rect bounds_;
    auto_select_specializer& specializer_;
    auto_select_params params_;
    std::vector<int_rect> pending_;  // stretches of a row that touch the region
};

}  // namespace

int auto_select_specializer::count_accepted(int_point first, int step, int most, search_kind kind,
                                            double tolerance) const {
    int count = 0;
    while (count < most && accept({first.x + step * count, first.y}, kind, tolerance)) ++count;
    return count;
}

void hf_auto_select_specializer::begin(int_point seed) {
    reference_ = source_.elevation(origin_.x + seed.x, origin_.y + seed.y);
}

bool hf_auto_select_specializer::accept(int_point post, search_kind kind, double tolerance) const {
    // The general count_accepted calls accept, and accept calls count_accepted here. The override
    // below breaks that circle, so it must not fall back on accept.
    return count_accepted(post, 1, 1, kind, tolerance) == 1;
}

int hf_auto_select_specializer::count_accepted(int_point first, int step, int most, search_kind kind,
                                               double tolerance) const {
    if (kind == search_kind::neither) return 0;
    // Both limits are inclusive: with a tolerance of 5 and a seed at 100, `above` accepts 100 to
    // 105 and `below` 95 to 100.
    const double lowest = kind == search_kind::above ? 0 : -tolerance;
    const double highest = kind == search_kind::below ? 0 : tolerance;
    const std::span<const float> posts = source_.row(origin_.y + first.y);
    int count = 0;
    for (int x = origin_.x + first.x; count < most; x += step, ++count) {
        const float rise = posts[x] - reference_;
        // Negated, so that a NaN, which fails both comparisons, ends the run too.
        if (!(rise >= lowest && rise <= highest)) break;
    }
    return count;
}

void hf_selection::auto_select(const auto_select_request& request) {
    if (!ground_.extents().contains(request.seed)) return;
    if (mode() == selection_mode::replace) {
        if (is_selected(request.seed.x - placement_.offset.x, request.seed.y - placement_.offset.y)) return;
        if (!request.keep_existing) clear();
        const int_rect area = readable_part(ground_.extents());
        return region_filler(*this, area, request.specializer, request.params).fill_around(request.seed);
    }

    // What is selected already is no barrier here, so the region is traced apart from the mask.
    intensity_map8 reached;
    reached.allocate(width(), height());
    const std::uint16_t value = mode() == selection_mode::add ? full_value : 0;
    region_filler(reached, readable_part(ground_.extents()), request.specializer, request.params)
        .fill_around(request.seed, [&](const int_rect& run) { std::ranges::fill(row(run.top, run), value); });
}

void hf_selection::grow(const auto_select_params& params, progress_reporter* progress) {
    if (!has_selection()) return;
    intensity_map1 edge;
    // The outline is taken before anything is filled, so posts that the loop adds do not become
    // seeds themselves.
    const outline_summary traced = trace_outline(edge);

    hf_auto_select_specializer specializer(linked_heightfield(), placement_.source);
    region_filler filler(*this, extents(), specializer, params);
    std::size_t done = 0;
    for (int y = traced.bounds.top; y <= traced.bounds.bottom; ++y) {
        for (int x = traced.bounds.left; x <= traced.bounds.right; ++x) {
            if (!edge.get_bit(x, y)) continue;
            // An outline post that was only partly selected becomes full as well. What earlier
            // seeds have reached is full by now and bars the way for this one.
            set_value(x, y, full_value);
            filler.fill_around({x, y});
            report_progress(progress, static_cast<float>(++done) / static_cast<float>(traced.count));
        }
    }
}

}  // namespace mesaform
