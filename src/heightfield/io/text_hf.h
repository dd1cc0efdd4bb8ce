// A heightfield written as text, the way a spreadsheet copies it: a tab between cells, a line for each row.
//
// Two tabs in a row make an empty cell. The text ends at the first thing that is no number, a blank included; a value
// written as no finite number ("nan", "inf") throws general_error instead, wherever it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

class heightfield;
class intensity_map16;

// Takes size and posts from a text_hf, dividing each number and holding it to the grid's elevation limits; damaged
// input throws before anything changes. `given` selects the posts that the text has. Where the reading stopped before
// the end of the text, a warning says where.
void load_text(heightfield& grid, std::string_view text, double divisor, intensity_map16& given);

// Where the reading of a text stopped before its end, with more than blanks and line ends after it. Row and column
// count from 1; `what` says in the user's words what stands there.
struct text_hf_stop {
    int row = 0;
    int column = 0;
    std::string what;

    // Such as: reading the text stopped at row 1, column 2, at a blank: ...
    std::string message() const;
};

// The text is not copied: it must outlive the reader and its iterators.
class text_hf {
public:
    explicit text_hf(std::string_view text);

    std::string_view text() const { return text_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::optional<text_hf_stop>& stop() const { return stop_; }

    // What the iterators made from now on multiply each number by.
    double scale() const { return scale_; }
    void set_scale(double scale) { scale_ = scale; }

private:
    std::string_view text_;
    double scale_ = 1;
    int width_ = 0;
    int height_ = 0;
    std::optional<text_hf_stop> stop_;
};

class text_hf_iterator {
public:
    explicit text_hf_iterator(const text_hf& reader) : rest_(reader.text()), scale_(reader.scale()) {}

    // Goes to the next cell; false once there is none.
    bool next();

    int column() const { return column_; }
    int row() const { return row_; }
    bool is_empty() const { return empty_; }
    double value() const { return value_; }  // an empty cell keeps that of the one before

    // After next() answered false: where the reading stopped, if that was before the end of the text.
    std::optional<text_hf_stop> stop() const;

private:
    bool skip(std::string_view expected);
    bool read_number();

    std::string_view rest_;
    std::string_view stopped_at_;  // the text from the token that was no number
    double scale_;
    int column_ = -1;
    int row_ = 0;
    double value_ = 0;
    bool empty_ = true;
};

}  // namespace quorin
