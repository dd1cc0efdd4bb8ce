// Pad: enlarges the heightfield without resampling it. The old posts keep their spacing and take one of nine places in
// the new grid, and the new posts get the secondary user elevation.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "document/doc.h"
#include "document/edits/whole_hf_edit.h"
#include "document/hf_memory_size.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/pictures.h"

namespace mesaform {
namespace {

using quorin::ground_axis;

// The largest number of posts along either side of the new grid, itself allowed.
constexpr int longest_side = 32767;
constexpr int centre = 4;  // of the nine places, north-west first, row by row

// What the user asks for, in the dialog or on a macro line.
struct pad_request {
    ground_measure width;  // the new size, or with `relative` what is added
    ground_measure breadth;
    // A place is row * 3 + column: 0 is the north-west corner, 5 the middle of the east side and 8
    // the south-east corner. Dividing by 3 gives the row back, and the remainder gives the column.
    int alignment = centre;
    bool relative = false;
    bool include_coordsys = true;
};

// Apart from none, the reasons come in pairs, one for each side, so that the dialog can mark the
// field at fault.
enum class pad_failure { none, negative_width, negative_breadth, narrower, shallower, too_wide, too_deep };

// Both sides are 0 when failure is set, so a caller must look at failure before it uses them.
struct pad_size {
    int width = 0;
    int breadth = 0;
    pad_failure failure = pad_failure::none;
};

// Turns one typed measure into posts along one axis. The result stays in 64 bits, because the
// limits are not checked until compute_new_size has it.
std::int64_t pixels_along(const quorin::heightfield_coordsys& cs, const ground_measure& measure, ground_axis along,
                          int posts) {
    // A scale that the system lacks is passed on as 0: metres without ground coordinates, and
    // degrees on anything but a DEM system.
    const double metres_per_pixel = cs.has_ground_coordinates() ? cs.metres_per_pixel(along) : 0;
    const quorin::dem_coordsys* dem = quorin::as_dem(cs);
    const double degrees_per_pixel = dem ? dem->degrees_per_pixel(along) : 0;
    return measure.to_pixels(metres_per_pixel, degrees_per_pixel, static_cast<std::uint32_t>(posts));
}

// From the grid's present size, measured in its coordinate system. Throws the conversion's error for a unit that the
// system cannot measure in.
pad_size compute_new_size(const quorin::heightfield_coordsys& cs, quorin::int_size present,
                          const pad_request& request) {
    std::int64_t width = pixels_along(cs, request.width, ground_axis::x, present.width);
    std::int64_t breadth = pixels_along(cs, request.breadth, ground_axis::z, present.height);
    const auto failed = [](pad_failure why) { return pad_size{0, 0, why}; };
    // Negative input is refused before the sum below, where a relative amount of -10 on 100 posts
    // would otherwise look like a plain size of 90. The width is tested first, so when both sides
    // are negative the width is the one reported.
    if (width < 0) return failed(pad_failure::negative_width);
    if (breadth < 0) return failed(pad_failure::negative_breadth);
    if (request.relative) {
        // An amount that is too large on its own must stay too large, and not overflow the sum.
        width = std::min<std::int64_t>(width, longest_side) + present.width;
        // With 100 posts, an amount of 40000 is cut to 32767 and gives 32867, which the limit
        // below still refuses.
        breadth = std::min<std::int64_t>(breadth, longest_side) + present.height;
    } else if (width < present.width) {
        // An absolute size may equal the present one, so that one side can grow alone. Zero is not
        // negative but ends here, since it is less than the present width.
        return failed(pad_failure::narrower);
    } else if (breadth < present.height) {
        return failed(pad_failure::shallower);
    }
    if (width > longest_side) return failed(pad_failure::too_wide);
    if (breadth > longest_side) return failed(pad_failure::too_deep);
    return {static_cast<int>(width), static_cast<int>(breadth)};
}

// The default answers for both sides that are too long. It would also answer for none, so callers
// rule that out first.
const char* failure_text(pad_failure failure) {
    switch (failure) {
        case pad_failure::negative_width: return "Please specify a positive width.";
        case pad_failure::negative_breadth: return "Please specify a positive breadth.";
        case pad_failure::narrower: return "Please specify a larger width.";
        case pad_failure::shallower: return "Please specify a larger breadth.";
        default: return "The heightfield's surface area is too large.";
    }
}

// Must name each failure that concerns the width, since the dialog blames the breadth field for
// the rest.
bool is_about_width(pad_failure failure) {
    return failure == pad_failure::negative_width || failure == pad_failure::narrower ||
           failure == pad_failure::too_wide;
}

// Where the old grid's first post lands: along each axis at the start, in the middle or at the end.
int offset_for(int place, int new_size, int old_size) {
    // An odd number of new posts cannot be halved evenly, and the extra one goes after the old
    // grid: from 10 posts to 15 the middle offset is 2, which leaves 2 new posts before and 3
    // after. The end offset is 5.
    return place == 0 ? 0 : place == 1 ? (new_size - old_size) / 2 : new_size - old_size;
}

// The padding is settled before perform runs, by set_params, which the dialog's command calls
// directly and a macro reaches through read_macro_args.
class pad_hf_edit : public whole_hf_edit {
public:
    pad_hf_edit() : whole_hf_edit({"Pad heightfield", "Pad heightfield"}) {}

    // The size must come from a compute_new_size that did not fail, as it is not checked again.
    // The description quotes the measures as they were typed, units included, while the padding
    // holds posts.
    void set_params(const doc_state& state, const pad_request& request, const pad_size& size) {
        description = quorin::format_text("Pad heightfield %s %s by %s", request.relative ? "by" : "to",
                                          request.width.text.c_str(), request.breadth.text.c_str());
        padding_.width = size.width;
        padding_.breadth = size.breadth;
        // The fill elevation is taken now and kept in the edit, so perform does not depend on the
        // setting staying the same.
        padding_.fill_value = secondary_elevation_in(state);
        // Place 5, for example, gives column 2 and row 1: the old grid goes to the east end and
        // the middle of the breadth.
        padding_.column_offset = offset_for(request.alignment % 3, size.width, state.hf.width());
        padding_.row_offset = offset_for(request.alignment / 3, size.breadth, state.hf.breadth());
        include_coordsys_ = request.include_coordsys;
    }

    // The macro places the old grid in the north-west corner unless it says otherwise.
    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        pad_request request;
        // An absolute size is tried first. In its absence the amounts after "by" are read as
        // growth.
        if (!args.find_arg("to", false)) {
            args.find_arg("by", true);
            request.relative = true;
        }
        const ground_point_measure size = read_ground_point_measure(args, state);
        request.width = size.x;
        request.breadth = size.z;
        const int column = get_enum<int>(args, "alignment_x", "west middle east", 0);
        const int row = get_enum<int>(args, "alignment_z", "north middle south", 0);
        // The words are listed in the order of the rows and columns, so their positions combine
        // into the same numbering that the dialog uses. Reordering them would move the grid.
        request.alignment = row * 3 + column;
        request.include_coordsys = get_boolean(args, "include_coordsys", true);

        const pad_size new_size = compute_new_size(*state.coordsys(), state.hf.size(), request);
        // A macro gets one message for all the failures found here. A unit that does not convert
        // throws its own error from compute_new_size instead.
        if (new_size.failure != pad_failure::none) {
            throw quorin::general_error("invalid sizing arguments for 'pad' command");
        }
        set_params(state, request, new_size);
    }

    // An extent runs from the first post to the last, so the spacing stays when the extents grow with the grid.
    void perform(doc_state& state) override {
        // This refers to the state's own system, and both axes are measured from it, so
        // set_coordsys must wait until the end.
        const quorin::heightfield_coordsys& old_system = *state.coordsys();
        const auto padded = old_system.clone();
        // A system without ground coordinates has no origin or extent to adjust, so its clone is
        // passed on as it is.
        if (padded->has_ground_coordinates()) {
            padded->set_raster_size({padding_.width, padding_.breadth});
            place_axis(old_system, *padded, ground_axis::x, padding_.column_offset, padding_.width);
            place_axis(old_system, *padded, ground_axis::z, padding_.row_offset, padding_.breadth);
        }
        state.hf.pad(padding_);
        state.selection.reset_to_heightfield();
        state.set_coordsys(*padded);
    }

private:
    // Without the coordinate system, the old extents are spread over the new grid.
    void place_axis(const quorin::heightfield_coordsys& old_system, quorin::heightfield_coordsys& padded,
                    ground_axis along, int offset, int new_size) const {
        const double spacing = old_system.spacing(along);
        // The origin moves back by the posts added before the old grid. With spacing 10, origin 0
        // and an offset of 50, the new origin is -500, and the old first post, now at index 50, is
        // still at 0.
        const double origin = old_system.origin(along) - (include_coordsys_ ? spacing * offset : 0);
        padded.set_origin(along, origin);
        // There is one interval fewer than there are posts: 201 posts at spacing 10 span 2000, not
        // 2010.
        padded.set_extent(along, include_coordsys_ ? spacing * (new_size - 1) : old_system.extent(along));
        padded.set_origin(along, origin);  // on an axis anchored at its end, the new extent has moved it
    }

    quorin::hf_pad_params padding_;
    bool include_coordsys_ = true;
};

// The nine places of the old grid in the new one, with arrows to where it grows.
class placement_grid : public QWidget {
public:
    static constexpr int cell_side = 32;
    static constexpr int inset = 2;

    // The callback runs after the user picks a place by mouse or key. The fixed size comes to 3 *
    // 32 + 2 * 2 = 100 pixels a side, which leaves 96 for the grid, so the cells divide evenly.
    explicit placement_grid(std::function<void()> on_pick) : on_pick_(std::move(on_pick)) {
        setFixedSize(3 * cell_side + 2 * inset, 3 * cell_side + 2 * inset);
        for (int k = 0; k < 9; ++k) {
            // The picture numbers follow the numbering of the places, so each arrow points from
            // the centre towards its own place. The centre's pixmap stays empty, and paintEvent
            // skips it.
            if (k != centre) arrows_[k] = quorin::load_icon(quorin::format_text("arrow_%d", k), devicePixelRatioF());
        }
        setCursor(Qt::PointingHandCursor);
        // Lets the grid take the keyboard focus by Tab as well as by click, which keyPressEvent
        // depends on.
        setFocusPolicy(Qt::StrongFocus);
    }

    int alignment() const { return alignment_; }
    // Repaints but does not call on_pick_, so when the form sets the value it is not reported back
    // as a choice by the user.
    void set_alignment(int alignment) {
        alignment_ = alignment;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect grid = rect().adjusted(inset, inset, -inset, -inset);
        const int cell_width = grid.width() / 3;
        const int cell_height = grid.height() / 3;
        // The last column and row run to the grid's edge and take up any pixels left over by the
        // division. The inner right and bottom are one past the cell, while QRect includes its
        // corner points, hence the 1 taken off at the end.
        const auto cell = [&](int column, int row) {
            const int left = grid.left() + column * cell_width;
            const int top = grid.top() + row * cell_height;
            const int right = column == 2 ? grid.right() + 1 : left + cell_width;
            const int bottom = row == 2 ? grid.bottom() + 1 : top + cell_height;
            return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
        };
        painter.fillRect(grid, QColor(240, 240, 240));
        const int column = alignment_ % 3;
        const int row = alignment_ / 3;
        painter.fillRect(cell(column, row), QColor(192, 192, 192));
        for (int k = 0; k < 9; ++k) {
            // The nine pictures are laid out around the chosen cell, and those that fall outside
            // the grid are dropped. With the old grid in the north-west, only 5, 7 and 8 remain:
            // the east, south and south-east arrows.
            const int c = column + k % 3 - 1;
            const int r = row + k / 3 - 1;
            if (k == centre || c < 0 || c > 2 || r < 0 || r > 2) continue;
            painter.drawPixmap(cell(c, r).topLeft(), arrows_[k]);
        }
        painter.setPen(Qt::black);
        for (int third = 1; third < 3; ++third) {
            const int x = grid.left() + third * cell_width;
            const int y = grid.top() + third * cell_height;
            painter.drawLine(x, grid.top(), x, grid.bottom());
            painter.drawLine(grid.left(), y, grid.right(), y);
        }
        if (hasFocus()) {
            // The pen is two pixels wide, so the rectangle is drawn inside the cell to stay clear
            // of the grid lines.
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(cell(column, row).adjusted(2, 2, -2, -2));
        }
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        // Dark lines above and to the left, with light ones below and to the right, make the frame
        // look sunken.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const QRect grid = rect().adjusted(inset, inset, -inset, -inset);
        const QPoint at = event->position().toPoint();
        if (event->button() != Qt::LeftButton || !grid.contains(at)) return QWidget::mouseReleaseEvent(event);
        // Must use the same inset and cell size as paintEvent, or a click would choose a cell
        // other than the one under the pointer. At x = 70 this gives (70 - 2) / 32 = 2, the east
        // column. The cap gives any leftover pixels to the last cell.
        const int column = std::min(2, (at.x() - grid.left()) / (grid.width() / 3));
        const int row = std::min(2, (at.y() - grid.top()) / (grid.height() / 3));
        set_alignment(row * 3 + column);
        on_pick_();
    }

    // The arrow keys move the old grid from cell to cell.
    void keyPressEvent(QKeyEvent* event) override {
        int column = alignment_ % 3;
        int row = alignment_ / 3;
        switch (event->key()) {
            case Qt::Key_Left: column = std::max(0, column - 1); break;
            case Qt::Key_Right: column = std::min(2, column + 1); break;
            case Qt::Key_Up: row = std::max(0, row - 1); break;
            case Qt::Key_Down: row = std::min(2, row + 1); break;
            // Other keys go to the base class, which ignores them, so that the dialog around the
            // grid still gets them.
            default: return QWidget::keyPressEvent(event);
        }
        set_alignment(row * 3 + column);
        on_pick_();
    }

    // The focus frame is part of the painting, so gaining or losing the focus needs a repaint.
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    std::function<void()> on_pick_;
    std::array<QPixmap, 9> arrows_;
    int alignment_ = centre;
};

// Edits the request it is given, which must outlive it along with the coordinate system. The
// caller passes a copy, so that Cancel costs nothing.
class hf_pad_dialog : public quorin::CRuggedDialog {
public:
    hf_pad_dialog(pad_request& request, const quorin::heightfield_coordsys& coordsys, quorin::int_size present)
        : CRuggedDialog("Pad <HFT>", "modeling/altering/resolution/padding.htm") {
        set_icon("pad");
        form().add_note(
            "This command lets you enlarge the <HF> to a new size, while keeping the existing elevation data intact "
            "without resampling it.");
        auto& size = form().add_row("New &size:");
        auto& width = size.add_measure("", request.width, {.width = 12}).named("Width");
        size.add_label("x");
        auto& breadth = size.add_measure("", request.breadth, {.width = 12}).named("Breadth");
        auto& relative = form().add_check("&Relative", request.relative);
        form().add_check("&Also enlarge the coordinate system's extents", request.include_coordsys);

        // The callback needs the form item, which cannot exist until the grid does. It goes
        // through the member, which is set by the time the user can pick a place.
        auto* grid = new placement_grid([this] { placement_->changed(); });
        placement_ = &form()
                          .add_widget("Placement:", grid)
                          .named("Placement")
                          .exchanges(
                              request.alignment, [grid](int alignment) { grid->set_alignment(alignment); },
                              [grid] { return grid->alignment(); });

        // What the fields ask for now, before OK.
        const auto planned = [&coordsys, present, &width, &breadth, &relative]() -> std::optional<pad_size> {
            // Built from the live fields, because the request is not meant to change while the
            // user types. The placement and the extents are left at their defaults, since the size
            // does not depend on them.
            pad_request typed{ground_measure(width.value()), ground_measure(breadth.value())};
            typed.relative = relative.value();
            try {
                const pad_size size = compute_new_size(coordsys, present, typed);
                if (size.failure == pad_failure::none) return size;
            } catch (...) {
                // A unit that does not convert makes the size as invalid as a bad number does.
            }
            return std::nullopt;
        };
        const auto cost = [planned] {
            const std::optional<pad_size> size = planned();
            return size ? format_hf_memory_size(size->width, size->breadth) : hf_memory_size();
        };
        form().add_separator();
        form().add_readout("New res.:", [planned] {
            const std::optional<pad_size> size = planned();
            return size ? quorin::format_text("%d x %d px", size->width, size->breadth) : std::string("Invalid");
        });
        // The planned size is tested first so that a size that fails shows a word and not the text
        // of an empty cost.
        form().add_readout("File size:", [planned, cost] { return planned() ? cost().on_disk : "Invalid"; });
        form()
            .add_readout("Memory usage:", [planned, cost] { return planned() ? cost().in_memory : "Invalid"; })
            .beside()
            .add_picture("warning_small")
            .named("Warning")
            .visible_when([cost] { return cost().too_large; });

        // Repeats the check on the request itself, so the fields must have been stored there by
        // the time this runs. The failure is shown at the field it concerns.
        form().on_save([&request, &coordsys, present, &width, &breadth] {
            const pad_failure failure = compute_new_size(coordsys, present, request).failure;
            if (failure == pad_failure::none) return;
            const quorin::form_item& field = width;
            (is_about_width(failure) ? field : breadth).fail(failure_text(failure));
        });
    }

private:
    quorin::widget_item* placement_ = nullptr;
};

// False on Cancel, and when the size stays.
bool run_hf_pad_dialog(pad_request& request, const doc& document, pad_size& size) {
    // The dialog works on a copy, so the caller's request changes only after the user confirms.
    pad_request chosen = request;
    // A request without a size starts from the present one, written as a measure such as "512 px".
    if (chosen.width.text.empty()) chosen.width.text = quorin::format_text("%d px", document.hf.width());
    if (chosen.breadth.text.empty()) chosen.breadth.text = quorin::format_text("%d px", document.hf.breadth());
    if (!hf_pad_dialog(chosen, *document.coordsys(), document.hf.size()).confirmed()) return false;
    request = chosen;
    // The dialog hands back the request and not the size, so the size is computed again. It cannot
    // fail for reasons of size if the dialog's own check has passed, as the inputs are the same.
    size = compute_new_size(*document.coordsys(), document.hf.size(), request);
    return size.width != document.hf.width() || size.breadth != document.hf.breadth();
}

void on_edit_pad(doc& document) {
    // A false result ends the command before the dialog opens.
    if (!document.refuse_if_selection("pad")) return;
    pad_request request;
    pad_size size;
    if (!run_hf_pad_dialog(request, document, size)) return;
    auto edit = std::make_unique<pad_hf_edit>();
    // The edit has no size or offsets until this call, so it must come before perform_edit.
    edit->set_params(document, request, size);
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_pad_commands(quorin::command_table& table) {
    table.add({{"edit.pad", "Pa&d...", "Shift+E",
                "Enlarge the heightfield but keep existing elevation data without resizing it", on_edit_pad}});
    // The maker builds an edit without parameters, and read_macro_args supplies them from the
    // macro line.
    add_macro_keywords({{"pad", maker_of<pad_hf_edit>()}});
}

}  // namespace mesaform
