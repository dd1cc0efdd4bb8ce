/*
 * Lets the user place a raster on the ground and turns the typed numbers into two axes given from
 * their north and west edges. The constructor passes the given axes through from_start, and
 * add_axis then fills one pair of boxes and choices per axis. On saving, check reads the boxes
 * through read_number in the chosen unit, undoes a far-edge choice with from_far_edge, tests the
 * result and stores it. Each box keeps its exact number beside the text, so untouched values
 * survive rounding and a change of unit.
 */
#include "edits/georef/ground_extents_dialog.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "georef/measures/measurement_string.h"

namespace mesaform {
namespace {

namespace m = quorin::measurement;
using quorin::axis_style;
using quorin::digital_axis;

constexpr int decimals_shown = 6;
// Both limits are compared with absolute values, so they bound west and south as well.
constexpr double longitude_limit = 180;
constexpr double latitude_limit = 89;

// A double-headed arrow beside an axis's group, drawn pixel by pixel from its pattern.
class arrow_picture : public QWidget {
public:
    // At least one row is needed, and all must be equally long, because the first alone sets the
    // width. Only the pointers are kept, so the strings have to outlive the widget, as literals
    // do.
    explicit arrow_picture(std::vector<const char*> rows) : rows_(std::move(rows)) {
        setFixedSize(static_cast<int>(std::string_view(rows_[0]).size()), static_cast<int>(rows_.size()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Black on the usual light face; the text colour keeps the arrow visible under a dark theme.
        painter.setPen(palette().color(QPalette::WindowText));
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
            for (int c = 0; rows_[r][c] != 0; ++c)
                if (rows_[r][c] == 'x') painter.drawPoint(c, r);
    }

private:
    std::vector<const char*> rows_;
};

const std::vector<const char*> vertical_arrow = {"...x...", "..xxx..", ".xxxxx.", "xxxxxxx", "...x...",
                                                 "...x...", "...x...", "...x...", "...x...", "xxxxxxx",
                                                 ".xxxxx.", "..xxx..", "...x..."};
const std::vector<const char*> horizontal_arrow = {"...x......x...", "..xx......xx..", ".xxx......xxx.",
                                                   "xxxxxxxxxxxxxx", ".xxx......xxx.", "..xx......xx..",
                                                   "...x......x..."};

// The same axis, starting from its first pixel: an edge given at the far end becomes the start.
digital_axis from_start(digital_axis axis, int pixels) {
    if (axis.fixedend == 0) return axis;
    if (axis.style == axis_style::start_and_end) {
        axis.fixedend = 0;
        return axis;
    }
    const double start = axis.start(pixels);
    axis.v1 = axis.v0;
    axis.v0 = start;
    axis.fixedend = 0;
    return axis;
}

// What the dialog's rows mean for an axis whose given edge is the far one: v0 is that edge, v1 the second number.
digital_axis from_far_edge(digital_axis axis, int pixels) {
    if (axis.fixedend == 0) return axis;
    axis.fixedend = 0;
    if (axis.style == axis_style::start_and_end) {
        // The far edge came first in the rows: east 500 and west 300 are swapped into start 300
        // and end 500.
        std::swap(axis.v0, axis.v1);
    } else {
        // The start lies one extent before the given edge: an east edge at 500 with a width of 200
        // gives 500 - 200 = 300.
        axis.v0 -= axis.extent(pixels);
    }
    return axis;
}

}  // namespace

ground_extents_dialog::ground_extents_dialog(std::span<const std::string_view> unit_labels, const m::unit& unit,
                                             const std::array<digital_axis, 2>& given, int raster_width,
                                             int raster_breadth)
    : CRuggedDialog("Ground Extents", "coordsys/doc_cs/ground_extents.htm"),
      unit(&unit),
      shown_unit_(&unit),
      raster_width_(raster_width),
      raster_breadth_(raster_breadth) {
    axes = {from_start(given[north_south], raster_breadth), from_start(given[west_east], raster_width)};
    quorin::choices names;
    for (const std::string_view label : unit_labels) {
        const m::unit& offered = m::find_unit(label);
        // The size before push_back is the index this unit is about to get. If no label matches,
        // the index stays 0 and the first unit is preselected.
        if (offered == unit) unit_index_ = static_cast<int>(units_.size());
        units_.push_back(&offered);
        names.emplace_back(offered.plural);
    }
    form().add_choice("&Units:", unit_index_, std::move(names), {.log_name = "units"});
    add_axis(west_east, "West-east axis", {"West", "East"}, "width");
    add_axis(north_south, "North-south axis", {"North", "South"}, "breadth");
    form().on_save([this] { check(*units_[static_cast<std::size_t>(unit_index_)]); });
}

void ground_extents_dialog::add_axis(int which, const char* title, std::array<const char*, 2> ends,
                                     const char* size_word) {
    const auto w = static_cast<std::size_t>(which);
    digital_axis& axis = axes[w];
    ends_[w] = 0;
    styles_[w] = static_cast<int>(axis.style);
    // Boxes come in pairs, so north-south uses 0 and 1, west-east 2 and 3; check relies on the
    // same layout.
    number_box& edge = boxes_[2 * w];
    number_box& second = boxes_[2 * w + 1];
    show_number(edge, axis.v0);
    show_number(second, axis.v1);

    auto& group = form().add_group(title);
    auto& body = group.add_row();
    body.add_widget("", new arrow_picture(which == west_east ? horizontal_arrow : vertical_arrow));
    auto& lines = body.add_section();
    const std::string short_title = which == west_east ? "west-east" : "north-south";
    auto& first = lines.add_row();
    auto& end = first.add_choice("", ends_[w], {ends[0], ends[1]}, {.log_name = short_title + " end"})
                    .named(std::string(title) + " edge");
    edge.field = &first.add_text(which == west_east ? "edge &located at" : "edge l&ocated at", edge.text,
                                 {.width = 18, .log_name = short_title + " edge"});
    auto& next = lines.add_row();
    // Only the first entry depends on the chosen edge: it names the opposite one, so West gives
    // "East edge located at". check casts the entry's position to axis_style, so the order of the
    // three must match that enum's values.
    const auto style_entries = [ends, size_word](int chosen_end) {
        const std::string word = size_word;
        return quorin::choices{quorin::format_text("%s edge located at", ends[chosen_end == 0 ? 1 : 0]),
                               "Heightfield " + word + " is", "Pixel " + word + " is"};
    };
    auto& style = next.add_choice("", styles_[w], style_entries(0), {.log_name = short_title + " meaning"})
                      .named(std::string(title) + " meaning");
    second.field = &next.add_text("", second.text, {.width = 18, .log_name = short_title + " size"})
                        .named(std::string(title) + " second number");
    end.on_change([&end, &style, style_entries] { style.set_choices(style_entries(end.index())); });
}

void ground_extents_dialog::show_number(number_box& box, double value) {
    box.exact = value;
    box.text = quorin::format_number(value, decimals_shown) + " " + unit->abbreviation;
    box.shown = box.text;
}

double ground_extents_dialog::read_number(number_box& box, const m::unit& chosen) const {
    // Unchanged text stands for the exact number, not its rounding, and still counts in the
    // opening unit: 1000 m left alone while kilometres are picked becomes 1.
    if (box.text == box.shown) return m::convert(box.exact, *shown_unit_, chosen);
    const m::string typed(box.text);
    m::unit_category category{};
    double total = 0;
    if (const auto refused = quorin::refusal_of([&] {
            category = typed.category();
            total = typed.total();
        })) {
        box.field->fail(*refused);
    }
    if (category != chosen.category)
        box.field->fail("Different measurement categories cannot be used together (e.g., degrees with meters).");
    // The division expresses the total in the chosen unit: a total of 1500 m with a factor of 1000
    // for kilometres gives 1.5.
    return total / chosen.factor;
}

void ground_extents_dialog::check(const m::unit& chosen) {
    std::array<digital_axis, 2> read = axes;
    const std::array<int, 2> pixels = {raster_breadth_, raster_width_};
    for (const int which : {west_east, north_south}) {
        const auto w = static_cast<std::size_t>(which);
        digital_axis rows = read[w];
        rows.style = static_cast<axis_style>(styles_[w]);
        rows.fixedend = ends_[w];
        rows.v0 = read_number(boxes_[2 * w], chosen);
        rows.v1 = read_number(boxes_[2 * w + 1], chosen);
        read[w] = from_far_edge(rows, pixels[w]);
        // A zero extent comes from equal edges, such as 500 and 500, or from a size of 0. Refusing
        // it here leaves the direction tests below with a clear sign.
        if (read[w].extent(pixels[w]) == 0)
            boxes_[2 * w + 1].field->fail(which == west_east
                                              ? "Please specify a non-zero west-east extent distance."
                                              : "Please specify a non-zero north-south extent distance.");
    }
    if (chosen.category == m::unit_category::angle) {
        const digital_axis& x = read[west_east];
        const digital_axis& z = read[north_south];
        const quorin::text_field& x_field = *boxes_[2 * west_east + 1].field;
        const quorin::text_field& z_field = *boxes_[2 * north_south + 1].field;
        const double west = x.start(raster_width_);
        const double north = z.start(raster_breadth_);
        // Columns run eastwards, so longitude must grow. A raster from 170 to -170 across the date
        // line has extent -340 and is refused here; given as 170 with a width of 20 it ends at 190
        // and fails the limit instead.
        if (x.spacing(raster_width_) < 0) x_field.fail("Please specify a positive east-west extent direction.");
        if (std::abs(west) > longitude_limit) x_field.fail("The longitude of the west side is above 180 degrees.");
        if (std::abs(west + x.extent(raster_width_)) > longitude_limit)
            x_field.fail("The longitude of the east side is above 180 degrees.");
        // Rows run southwards, so latitude must fall and a breadth has to be entered as negative:
        // north 45 with -5 ends at 40.
        if (z.spacing(raster_breadth_) > 0) z_field.fail("Please specify a negative north-south extent direction.");
        if (std::abs(north) > latitude_limit) z_field.fail("The latitude of the north side is above 89 degrees.");
        if (std::abs(north + z.extent(raster_breadth_)) > latitude_limit)
            z_field.fail("The latitude of the south side is above 89 degrees.");
    }
    // Stored together and after the tests, since the numbers mean nothing without their unit.
    // shown_unit_ keeps the opening unit, which box.exact still refers to.
    axes = read;
    unit = &chosen;
}

}  // namespace mesaform
