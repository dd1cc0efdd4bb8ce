// A drawing has one operator on each line, after its numbers: "10 20 l".

#include <array>
#include <optional>
#include <string>

#include "foundation/files/diskfile.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "scene/paths/bezier_shape.h"
#include "scene/paths/path_files.h"

namespace quorin {
namespace {

std::optional<std::string_view> text_after(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return line.substr(prefix.size());
}

// Empty when the line does not end in an operator of ours.
std::string_view operator_of(std::string_view line) {
    // Without a space rfind gives npos, and npos + 1 is 0, so the whole line is taken as the word.
    const std::string_view word = line.substr(line.rfind(' ') + 1);
    return word.size() == 1 || word == "Xa" || word == "XA" ? word : std::string_view();
}

// The numbers that a line begins with. Those that it lacks are 0.
class operands {
public:
    explicit operands(std::string_view line) {
        for (float& number : numbers_) {
            line = trim_view(line);
            const std::string_view word = line.substr(0, line.find(' '));
            number = static_cast<float>(parse_double(word));
            line.remove_prefix(word.size());
        }
    }

    float operator[](int index) const { return numbers_[index]; }
    FPoint point(int index) const { return {numbers_[2 * index], numbers_[2 * index + 1]}; }

private:
    std::array<float, 6> numbers_;
};

// Builds the path directly in the caller's shape. read goes through the lines until a paint
// operator ends a path; after_paint then looks one line further for a note.
class path_reader {
public:
    path_reader(bezier_shape& shape, diskfile& file) : shape_(shape), file_(file) {}

    bool read() {
        // Takes away the anchors and the closed flag; paint and note stay, so that settings made
        // before an earlier path still hold.
        shape_.clear();
        while (const auto line = file_.read_line()) {
            if (line->starts_with('%')) {
                if (!parse_comment(*line)) return false;
            } else if (const std::string_view name = operator_of(*line); !name.empty()) {
                const operands numbers(*line);
                parse_style_operator(name, numbers);
                // Xa and XA are complete here; their X must not be looked up as a path operator.
                if (name.size() > 1) continue;
                parse_path_operator(name[0], numbers);
                // A paint operator before the first anchor ends nothing, and reading goes on.
                if (!shape_.empty() && parse_paint_operator(name[0])) return true;
            }
        }
        return false;
    }

    // Newer drawings put a path's note on the line after it.
    void after_paint() {
        // A line that is no note may belong to the next path, so the position is kept to go back
        // to.
        const std::int64_t position = file_.tell();
        const std::string line = file_.read_line().value_or("");
        if (const auto text = text_after(line, "/AdobeNoteAttribute (")) {
            // Up to the first closing bracket, or the rest of the line if there is none.
            shape_.note = text->substr(0, text->find(')'));
        } else {
            file_.seek(position);
        }
    }

private:
    // False when the drawing ends here.
    bool parse_comment(std::string_view line) {
        if (line.starts_with("%!PS")) {
            shape_.note.clear();
            // Lines in the header could pass for operators, so everything up to %%EndSetup is
            // skipped. A file that ends before it has no path to give.
            return skip_header();
        }
        if (line.starts_with("%AI5_NoteMore:")) {
            const auto more = file_.read_line();
            shape_.note += more.value_or("");
            return more.has_value();
        }
        for (const char* prefix : {"%AI3_Note:", "%%Note:"}) {
            if (const auto text = text_after(line, prefix)) shape_.note = *text;
        }
        return !line.starts_with("%%PageTrailer") && !line.starts_with("%%Trailer") && !line.starts_with("%%EOF");
    }

    bool skip_header() {
        while (const auto line = file_.read_line()) {
            if (line->starts_with("%%EndSetup")) return true;
        }
        return false;
    }

    // Every colour becomes a grey: the fill's in lower case, the stroke's in upper case.
    void parse_style_operator(std::string_view name, const operands& numbers) {
        const auto set_grey = [&](float level) {
            // The last letter decides, as Xa and XA begin alike.
            const bool is_fill = name.back() == to_lower(name.back());
            (is_fill ? shape_.paint.fill_color : shape_.paint.stroke_color).set(level, level, level);
        };
        if (name == "w") shape_.paint.stroke_width = numbers[0];
        if (equals_nocase(name, "g")) set_grey(numbers[0]);
        // The fourth number is black: 0.25 gives a grey of 0.75. The other three inks are left
        // out.
        if (equals_nocase(name, "k")) set_grey(1 - numbers[3]);
        // The weights of red, green and blue add up to 1, so white stays white; pure green gives
        // 0.59.
        if (equals_nocase(name, "Xa")) set_grey(0.3f * numbers[0] + 0.59f * numbers[1] + 0.11f * numbers[2]);
    }

    // Lower case makes the anchor smooth.
    void parse_path_operator(char name, const operands& numbers) {
        if (name == 'm') shape_.move_to(numbers.point(0));
        // A segment needs an anchor to start from: those before the first m are passed over, and
        // back() below needs an item.
        if (shape_.empty()) return;

        const bool smooth = name == to_lower(name);
        const FPoint current = shape_.items().back().anchor;
        switch (to_lower(name)) {
            case 'l': return shape_.line_to(numbers.point(0), smooth);
            case 'c': return shape_.curve_to(numbers.point(0), numbers.point(1), numbers.point(2), smooth);
            // v has its first control on the current anchor, y its second on the new one.
            case 'v': return shape_.curve_to(current, numbers.point(0), numbers.point(1), smooth);
            case 'y': return shape_.curve_to(numbers.point(0), numbers.point(1), numbers.point(1), smooth);
        }
    }

    // True when the operator ends the path: fill, stroke, both or neither. Lower case closes it.
    bool parse_paint_operator(char name) {
        const char kind = to_lower(name);
        if (std::string_view("fsbn").find(kind) == std::string_view::npos) return false;
        // f fills, s strokes, b does both, and n clears both, so neither is carried over from the
        // path before.
        shape_.paint.filled = kind == 'f' || kind == 'b';
        shape_.paint.stroked = kind == 's' || kind == 'b';
        if (name == kind) shape_.close();
        return true;
    }

    bezier_shape& shape_;
    diskfile& file_;
};

}  // namespace

bool read_vector_path(bezier_shape& shape, diskfile& file) {
    path_reader reader(shape, file);
    if (!reader.read()) return false;
    reader.after_paint();
    return true;
}

}  // namespace quorin
