/*
 * Packs a rectangle of 16-bit samples into repeat and literal runs, and writes them back. One
 * packer serves both measuring and storing: it passes finished runs to a sink, which either counts
 * bytes or collects words. Expanding reads the runs in the same row order through a cursor over
 * the target's cells. The runs hold no coordinates, so packing and expanding must clip to the same
 * rectangle.
 */
#include "heightfield/masks/compressed_intensity_map.h"

#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "heightfield/masks/intensity_map.h"

namespace quorin {
namespace {

using word = std::uint16_t;

constexpr word repeat_flag = 0x8000;
// The length less one must fit in the 15 bits below the flag; the longest repeat has the control
// word 0xFFFF.
constexpr std::size_t longest_run = 32768;
// Two equal values take two words as a repeat or inside a literal, and splitting a literal around
// them would cost a further control word.
constexpr std::size_t shortest_repeat = 3;

// What the undo budget is charged for the object itself.
constexpr std::size_t own_bytes = 120;

int_rect part_inside(const intensity_map16& map, const int_rect& area) {
    const int_rect inside = area.intersected(map.extents());
    return map.is_valid() && inside.has_cells() ? inside : int_rect::none();
}

// Cuts a stream of values into runs, and hands on the words of each.
class run_packer {
public:
    using sink = std::function<void(std::span<const word>)>;

    explicit run_packer(sink emit) : emit_(std::move(emit)) {}

    void pack(const intensity_map16& map, const int_rect& area) {
        // Pending values are carried from row to row, so the last run is closed only after the
        // loop. At most one kind is pending at a time.
        for (int y = area.top; y <= area.bottom; ++y) {
            std::span<const word> rest = map.row(y, area);
            while (!rest.empty()) rest = rest.subspan(repeats_ ? extend_repeat(rest) : extend_literal(rest));
        }
        end_repeat();
        end_literal();
    }

private:
    // These two give how many of the values they have taken.
    std::size_t extend_repeat(std::span<const word> values) {
        // A run that is already full leaves no candidates. Nothing is taken then, but the run is
        // closed below and the next call goes to extend_literal, so the loop in pack still
        // advances.
        const auto candidates = values.first(std::min(values.size(), longest_run - repeats_));
        const auto different = std::ranges::find_if(candidates, [this](word value) { return value != repeated_; });
        const std::size_t taken = different - candidates.begin();
        repeats_ += taken;
        // When all values were taken the repeat stays open, as the next row may continue it.
        if (taken < values.size()) end_repeat();
        return taken;
    }

    // Collects values until the last three are equal, then moves those three into a repeat. For 7
    // 5 5 5 the literal goes out as 0 7, and a repeat of 5 begins with a count of 3.
    std::size_t extend_literal(std::span<const word> values) {
        std::size_t taken = 0;
        while (taken < values.size() && !repeats_) {
            const word value = values[taken++];
            literal_.push_back(value);
            // The length test comes first because with only two values the third from the end is
            // the control word, which could happen to equal them.
            if (literal_length() >= shortest_repeat && literal_.end()[-2] == value && literal_.end()[-3] == value) {
                literal_.resize(literal_.size() - shortest_repeat);
                end_literal();
                repeated_ = value;
                repeats_ = shortest_repeat;
            } else if (literal_length() == longest_run) {
                end_literal();
            }
        }
        return taken;
    }

    void end_repeat() {
        if (!repeats_) return;
        const word run[] = {static_cast<word>(repeat_flag + repeats_ - 1), repeated_};
        emit_(run);
        repeats_ = 0;
    }

    void end_literal() {
        if (!literal_length()) return;
        // The length is known only now, so the reserved first word is filled in last. The sink
        // must copy the words, since the buffer is reused.
        literal_.front() = static_cast<word>(literal_length() - 1);
        emit_(literal_);
        literal_.resize(1);
    }

    std::size_t literal_length() const { return literal_.size() - 1; }

    sink emit_;
    std::vector<word> literal_{0};  // room for the control word, then the values
    word repeated_ = 0;
    std::size_t repeats_ = 0;
};

// Hands out the cells of a rectangle in row order.
class cell_cursor {
public:
    cell_cursor(intensity_map16& map, const int_rect& area) : map_(map), area_(area), next_row_(area.top) {}

    // At most `count` cells, all in one row; none when the rectangle is used up.
    std::span<word> take(std::size_t count) {
        // The next row is fetched only when the current one is used up, so a span never crosses a
        // row end.
        if (rest_of_row_.empty() && next_row_ <= area_.bottom) rest_of_row_ = map_.row(next_row_++, area_);
        const std::span<word> cells = rest_of_row_.first(std::min(count, rest_of_row_.size()));
        rest_of_row_ = rest_of_row_.subspan(cells.size());
        return cells;
    }

private:
    intensity_map16& map_;
    int_rect area_;
    int next_row_;
    std::span<word> rest_of_row_;
};

}  // namespace

std::size_t compressed_intensity_map16::memory_used() const {
    return tokens_.size() * sizeof(word) + own_bytes;
}

void compressed_intensity_map16::clear() {
    size_ = {};
    tokens_.clear();
}

std::size_t compressed_intensity_map16::packed_size(const intensity_map16& map, const int_rect& area) {
    clear();
    std::size_t bytes = own_bytes;
    // Nothing is stored, so asking for the size needs no room for the runs.
    run_packer([&](std::span<const word> run) { bytes += run.size_bytes(); }).pack(map, part_inside(map, area));
    return bytes;
}

std::size_t compressed_intensity_map16::compress(const intensity_map16& map, const int_rect& area) {
    clear();
    const int_rect inside = part_inside(map, area);

    // Should memory run out half way, nothing is held.
    std::deque<word> words;
    run_packer([&](std::span<const word> run) { words.insert(words.end(), run.begin(), run.end()); }).pack(map, inside);
    tokens_.swap(words);
    // The size is that of the clipped rectangle, not of `area`.
    size_ = inside.size();
    return tokens_.size() * sizeof(word);
}

void compressed_intensity_map16::expand(intensity_map16& map, const int_rect& area) const {
    cell_cursor cursor(map, part_inside(map, area));
    for (auto token = tokens_.begin(); token != tokens_.end();) {
        const word control = *token++;
        const bool repeats = control & repeat_flag;
        // Control word 0x8005 stands for 6 values. In a rectangle 4 wide, starting at a row's
        // beginning, they are written as 4 cells and then 2.
        for (std::size_t left = (control & ~repeat_flag) + 1; left > 0;) {
            const std::span<word> cells = cursor.take(left);
            if (cells.empty()) return;
            if (repeats) {
                std::ranges::fill(cells, *token);
            } else {
                const auto first = std::exchange(token, token + std::ssize(cells));
                std::copy(first, token, cells.data());
            }
            left -= cells.size();
        }
        // The repeated value stays in place while the run crosses rows, and is passed only when
        // the run is done. Literal values were passed as they were copied.
        if (repeats) ++token;
    }
}

}  // namespace quorin
