/*
 * Lets the user choose which part of a dataset to import and how far to shrink it, showing the
 * size and memory that result. The rectangle lives in the overview window, either as dragged on
 * the picture or as typed in dataset pixels, and dataset_rect() gives it in dataset pixels in both
 * cases. Drags, typed extents, units and the downsampling fields all lead to update_texts(), which
 * recomputes the texts and refreshes the form. The caller's percentage and downsampling flag are
 * written on OK.
 */
#include "formats/dialogs/import_subarea_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "document/hf_memory_size.h"
#include "formats/io/hf_dataset.h"
#include "formats/overviews/hf_overview.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/measures/geomeasure.h"
#include "georef/measures/ground_measure.h"
#include "platform/screen/dib_image.h"
#include "settings/colormap_files.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "ui/forms/form_layout.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_rect;
using quorin::int_size;

constexpr int grip = 3;  // the handle squares are 7 pixels across
constexpr const char* percentages[] = {"90", "80", "75", "70", "66", "60", "50",
                                       "40", "33", "30", "25", "20", "10", "5"};

cursor_id cursor_for(subarea_handle handle) {
    switch (handle) {
        using enum subarea_handle;
        case top_left:
        case bottom_right: return cursor_id::size_nw_se;
        case top:
        case bottom: return cursor_id::size_north_south;
        case top_right:
        case bottom_left: return cursor_id::size_ne_sw;
        case left:
        case right: return cursor_id::size_west_east;
        case inside: return cursor_id::size_all;
        case picture: return cursor_id::crosshair;
        case outside: break;
    }
    return cursor_id::arrow;
}

// Draws the outline and eight handles, at the corners and the middles of the sides; the centre of
// the three by three grid is skipped. The right and bottom bounds lie one past the last pixel, so
// a handle at x = 10 runs from 7 to 14 and covers 7 through 13.
void draw_frame(quorin::drawing_context& dc, const int_rect& rect, int_point shift, quorin::packed_color color) {
    dc.set_pen(quorin::pen{color});
    dc.set_brush(quorin::hollow_brush);
    const int_rect moved = rect.translated(shift.x, shift.y);
    dc.rectangle(quorin::pixel_rect::covering(moved));
    const int middle_x = (moved.left + moved.right) / 2;
    const int middle_y = (moved.top + moved.bottom) / 2;
    for (const int x : {moved.left, middle_x, moved.right}) {
        for (const int y : {moved.top, middle_y, moved.bottom}) {
            if (x == middle_x && y == middle_y) continue;
            dc.rectangle({x - grip, y - grip, x + grip + 1, y + grip + 1});
        }
    }
}

// The corners and size of the rectangle, with a menu of the units in which they can be shown.
class subrect_stats_window : public QWidget {
public:
    std::function<void(QPoint)> on_context;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (on_context) on_context(event->globalPos());
    }
};

// Changes a plain ASCII letter only, where lower case lies 32 above upper case: "meters" becomes
// "Meters". Empty text and other first characters pass unchanged.
std::string capitalized(std::string text) {
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 32);
    return text;
}

std::string ground_text(double x, double y, const quorin::heightfield_coordsys& system) {
    return quorin::format_text("%.3f, %.3f %s", x, y, system.linear_unit().abbreviation);
}

}  // namespace

quorin::packed_color dialog_face_color() {
    return quorin::to_packed_color(QApplication::palette().color(QPalette::Button));
}

// ---- The overview ----

overview_browseWnd::overview_browseWnd(int_size dataset, QWidget* parent) : dib_browseWnd(parent), dataset_(dataset) {}

// A typed rectangle is returned as it was typed. Going by way of the smaller picture would round
// it, as one picture pixel can stand for several dataset pixels.
int_rect overview_browseWnd::dataset_rect() const {
    if (exact_) return exact_rect_;
    return image_to_dataset_rect(rect_, get_fitted_size(), dataset_);
}

int_rect overview_browseWnd::image_rect() const {
    // Converted afresh for the present fitted size, so a typed rectangle stays in place when the
    // window's size changes.
    if (exact_) return dataset_to_image_rect(exact_rect_, get_fitted_size(), dataset_);
    return rect_;
}

// Does not call on_change, so the caller has to bring the texts up to date itself, as fine_tune()
// does.
void overview_browseWnd::set_exact_rect(const int_rect& dataset_pixels) {
    exact_ = true;
    exact_rect_ = dataset_pixels;
    rect_ = dataset_to_image_rect(dataset_pixels, get_fitted_size(), dataset_);
    update();
}

void overview_browseWnd::draw_overlay(quorin::dib& picture) {
    // The rectangle is relative to the fitted picture, whereas the drawing covers the whole window
    // image, so the picture's corner is added.
    const int_point corner = fitted_rect().top_left();
    const int_rect rect = image_rect().translated(corner.x, corner.y);
    quorin::drawing_context dc = picture.dc();
    // Two black frames, one pixel to either side, edge the white one, which keeps it visible on
    // light and dark colours alike. The white frame must be drawn last or the black would cover
    // parts of it.
    draw_frame(dc, rect, {-1, -1}, {0, 0, 0});
    draw_frame(dc, rect, {1, 1}, {0, 0, 0});
    draw_frame(dc, rect, {0, 0}, {255, 255, 255});
}

void overview_browseWnd::on_press(int_point point) {
    if (!has_domain()) return;
    pressed_at_ = point;
    grabbed_ = hit_subarea_handle(image_rect(), point, get_fitted_size());
    if (grabbed_ == subarea_handle::outside) return;
    // A press on the bare picture starts a new rectangle with no extent at that point and
    // continues as a drag of its bottom right corner. Clearing exact_ matters here: otherwise
    // image_rect() would still return the typed rectangle.
    if (grabbed_ == subarea_handle::picture) {
        rect_ = {point.x, point.y, point.x, point.y};
        exact_ = false;
        grabbed_ = subarea_handle::bottom_right;
        update();
        changed();
    }
    // Taken after a new rectangle may have been started, so that the drag begins from that one. A
    // press on a handle without movement leaves exact_ set, and typed extents survive it.
    start_rect_ = image_rect();
}

void overview_browseWnd::on_hover(int_point point) {
    setCursor(load_cursor(cursor_for(hit_subarea_handle(image_rect(), point, get_fitted_size()))));
}

// The whole movement since the press is applied to the rectangle as it was at the press, not to
// the last one drawn, so rounding and limits do not add up over a drag. Pressed at (10, 10) and
// now at (14, 12), the movement is (4, 2).
void overview_browseWnd::on_drag(int_point point) {
    if (!has_domain() || grabbed_ == subarea_handle::outside || grabbed_ == subarea_handle::picture) return;
    const int_point moved{point.x - pressed_at_.x, point.y - pressed_at_.y};
    rect_ = dragged_subarea(grabbed_, start_rect_, moved, get_fitted_size());
    // From here on the rectangle is known only to the precision of the picture. It must be cleared
    // before changed(), whose handler reads dataset_rect().
    exact_ = false;
    changed();
    update();
}

void overview_browseWnd::on_context_click(int_point) {
    if (on_context) on_context();
}

void overview_browseWnd::changed() {
    if (on_change) on_change();
}

// ---- The dialog ----

import_hf_subarea_dialog::import_hf_subarea_dialog(quorin::hf_overview& overview, const quorin::hf_dataset& dataset,
                                                   float& percentage, bool& downsample)
    : CRuggedDialog("Import Subsection", "modeling/creating/from_importing.htm"),
      overview_(overview),
      dataset_(dataset),
      downsample_(downsample),
      percent_(static_cast<int>(percentage)) {
    set_log_name("import_hf_subarea_dialog");
    set_title(quorin::format_text("Import Subsection of %s: %s", dataset.format->name.c_str(), dataset.name().c_str()));

    browser_ = new overview_browseWnd(dataset.size());
    browser_->on_change = [this] { update_texts(); };
    browser_->on_context = [this] { choose_colormap(); };
    paint_overview();
    form().add_group("Overview").add_widget("", browser_).named("Overview");

    auto* stats = new subrect_stats_window;
    auto* grid = new QGridLayout(stats);
    grid->setContentsMargins(0, 0, 0, 0);
    // The order is that of the three texts from describe(), which update_texts() assigns by index.
    const char* labels[] = {"NW corner:", "SE corner:", "Size:"};
    for (int line = 0; line < 3; ++line) {
        grid->addWidget(new QLabel(labels[line]), line, 0);
        values_[line] = new QLabel;
        values_[line]->setObjectName(QString(labels[line]).chopped(1));  // "NW corner", "SE corner", "Size"
        values_[line]->setMinimumWidth(quorin::width_of_characters(*values_[line], 34));
        grid->addWidget(values_[line], line, 1);
    }
    stats->on_context = [this](QPoint) { choose_units(); };
    quorin::dialog_form& details = form().add_group("Section details");
    details.add_widget("", stats).named("Section details");
    details.add_button("&Edit...", [this] { fine_tune(); });

    // The number shown is also the value of the entry, in percent.
    quorin::choices offered;
    for (const char* number : percentages) offered.emplace_back(number, std::atoi(number));
    ticked_ = &form().add_check("&Downsample:", downsample_, {.log_name = "downsample"});
    ticked_->on_change([this] { update_texts(); });
    const quorin::binding<int> chosen_percent([this] { return percent_; }, [this](int value) { percent_ = value; });
    percent_field_ = &ticked_->beside()
                          .add_choice("", chosen_percent, offered, {.suffix = "%", .log_name = "percentage"})
                          .named("Percentage")
                          .visible_when(ticked_->checked())
                          .on_change([this] { update_texts(); });

    quorin::dialog_form& outcome = form().add_group("Resulting document");
    outcome.add_readout("Size:", [this] { return size_text_; }).named("Resulting size");
    outcome.add_readout("File size:", [this] { return disk_text_; });
    outcome.add_readout("Memory usage:", [this] { return memory_text_; })
        .beside()
        .add_picture("warning_small")
        .visible_when([this] { return too_large_; });

    // The colon appears only while the box is ticked, when the percentage stands beside it.
    form().on_refresh([this] {
        static_cast<QAbstractButton*>(ticked_->control())->setText(ticked_->value() ? "&Downsample:" : "&Downsample");
    });
    // The first update waits for loading, because update_texts() needs ticked_ and percent_field_,
    // which did not exist when the overview's handlers were set.
    form().on_load([this] { update_texts(); });
    // The percentage is returned in percent, 50 and not 0.5, and is written even when downsampling
    // is off, so the caller has to look at the flag as well.
    form().on_save([this, &percentage, &downsample] {
        chosen_ = browser_->dataset_rect();
        percentage = static_cast<float>(percent_);
        downsample = downsample_;
    });
}

// Gives the first corner, the opposite corner and the size, in that order. When degrees are asked
// for but the system is no dem_coordsys, the function falls through to pixels.
std::array<std::string, 3> import_hf_subarea_dialog::describe(const int_rect& rect, subarea_units units,
                                                              const quorin::heightfield_coordsys& system) {
    using quorin::format_text;
    if (units == subarea_units::ground) {
        // With a spacing of 30 and an origin of 500,000, column 10 lies at 500,300. The spacing
        // may be negative, as where rows run southward, so the sizes below are absolute
        // differences.
        const auto x = [&](int column) { return system.spacing_x() * column + system.origin_x(); };
        const auto y = [&](int row) { return system.spacing_z() * row + system.origin_z(); };
        return {ground_text(x(rect.left), y(rect.top), system), ground_text(x(rect.right), y(rect.bottom), system),
                format_text("%.3f x %.3f %s", std::abs(x(rect.right) - x(rect.left)),
                            std::abs(y(rect.bottom) - y(rect.top)), system.linear_unit().abbreviation)};
    }
    if (units == subarea_units::degrees) {
        if (const quorin::dem_coordsys* earth = quorin::as_dem(system)) {
            const auto corner = [&](int column, int row) {
                return earth->pixel_to_geographic({static_cast<double>(column), static_cast<double>(row)});
            };
            // Corners are converted one by one, and the size is the difference in longitude and
            // latitude between these two points, not a distance along the ground.
            const quorin::lon_lat first = corner(rect.left, rect.top);
            const quorin::lon_lat last = corner(rect.right, rect.bottom);
            const auto text = [](quorin::lon_lat place) {
                return format_geomeasure(quorin::measurement::longitude(place.lon)) + ", " +
                       format_geomeasure(quorin::measurement::latitude(place.lat));
            };
            return {text(first), text(last),
                    format_text("%.3f x %.3f \u00b0", std::abs(last.lon - first.lon), std::abs(last.lat - first.lat))};
        }
    }
    return {format_text("%d, %d px", rect.left, rect.top), format_text("%d, %d px", rect.right, rect.bottom),
            format_text("%d x %d px", rect.width(), rect.height())};
}

void import_hf_subarea_dialog::update_texts() {
    const int_rect rect = browser_->dataset_rect();
    // The corner and size labels need a coordinate system and are otherwise left alone; the
    // resulting size below is worked out in either case.
    if (dataset_.coordsys) {
        const auto texts = describe(rect, units_, *dataset_.coordsys);
        for (std::size_t line = 0; line < texts.size(); ++line) values_[line]->setText(quorin::to_qt(texts[line]));
    }
    // An unticked box, or a percentage that is not above zero, counts as full size. Ticked with
    // 50, the factor is 0.5.
    const bool shrinking = ticked_->value() && percent_field_->value() > 0;
    const int_size result =
        downsampled_size(rect, shrinking ? static_cast<float>(percent_field_->value()) * 0.01F : 1.0F);
    size_text_ = quorin::format_text("%d x %d px", result.width, result.height);
    // The cost is that of the document after downsampling, so the warning can vanish when a
    // smaller percentage is picked.
    const hf_memory_size cost = format_hf_memory_size(result.width, result.height);
    disk_text_ = cost.on_disk;
    memory_text_ = cost.in_memory;
    too_large_ = cost.too_large;
    // Has to come last, as the readouts and the warning picture fetch the members set above.
    form().refresh_items();
}

// The colours are drawn into the overview before the browser is given it, so a new colormap shows
// only after both steps. An overview no more than 10 pixels wide is passed on without being drawn
// again.
void import_hf_subarea_dialog::paint_overview() {
    if (overview_.reduced().width() > 10) {
        quorin::colormap map = find_colormap(preferences().hf_import.colormap_name);
        overview_.draw(map, preferences().colors.colormap_size);
    }
    browser_->set_image(overview_);
}

void import_hf_subarea_dialog::choose_colormap() {
    const std::vector<quorin::colormap> maps = load_colormaps();
    QMenu menu;
    // A reference into the preferences: assigning to it below changes the setting at once, whether
    // or not the dialog ends with OK. paint_overview() reads the same setting, so the assignment
    // must precede it.
    std::string& named = preferences().hf_import.colormap_name;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        QAction* item = menu.addAction(quorin::to_qt(maps[i].name()));
        item->setCheckable(true);
        item->setChecked(maps[i].name() == named);
        item->setData(static_cast<int>(i));
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    // Dismissing the menu gives a null action and changes nothing.
    if (!chosen) return;
    named = maps[static_cast<std::size_t>(chosen->data().toInt())].name();
    paint_overview();
}

// There is no menu without ground coordinates, since pixels would be the only sensible entry.
void import_hf_subarea_dialog::choose_units() {
    const quorin::heightfield_coordsys* system = dataset_.coordsys.get();
    if (!system || !system->has_ground_coordinates()) return;
    QMenu menu;
    const auto add = [&](const std::string& text, subarea_units units) {
        QAction* item = menu.addAction(quorin::to_qt(text));
        item->setCheckable(true);
        item->setChecked(units_ == units);
        item->setData(static_cast<int>(units));
    };
    add("Pixels", subarea_units::pixels);
    const bool geographic = quorin::is_geographic(*system);
    // Linear units are left out for a geographic system, and degrees are offered only where
    // describe() can convert to them. A projected dem_coordsys therefore gets all three entries.
    if (!geographic) add(capitalized(system->linear_unit().plural), subarea_units::ground);
    if (quorin::as_dem(*system)) add("Degrees", subarea_units::degrees);
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen) return;
    units_ = static_cast<subarea_units>(chosen->data().toInt());
    update_texts();
}

void import_hf_subarea_dialog::fine_tune() {
    if (!dataset_.coordsys) return;
    // A local copy, which the dialog replaces only on OK.
    int_rect rect = browser_->dataset_rect();
    quorin::run_guarded([&] {
        if (!finetune_import_subarea_dialog(*dataset_.coordsys, dataset_.size(), rect).confirmed()) return;
        // An unchanged rectangle is not set, so confirming without an edit does not turn a dragged
        // rectangle into an exact one.
        if (rect != browser_->dataset_rect()) browser_->set_exact_rect(rect);
        update_texts();
    });
}

// ---- Typing the rectangle ----

namespace {

// Kept for as long as the program runs, so the next dialog opens with the mode last confirmed.
int& last_finetune_mode() {
    static int mode = 0;  // 0 the south-east corner, 1 the size
    return mode;
}

}  // namespace

finetune_import_subarea_dialog::finetune_import_subarea_dialog(const quorin::heightfield_coordsys& system,
                                                               int_size dataset, int_rect& rect)
    : CRuggedDialog("Edit Section Extent", "modeling/creating/from_importing.htm") {
    set_log_name("finetune_import_subarea_dialog");
    struct measures {
        ground_point_measure first;
        ground_point_measure second;
        int mode = last_finetune_mode();
    };
    // Shared with the handlers, which run after this constructor has returned, and holding the
    // measures that the fields are bound to.
    auto kept = std::make_shared<measures>();
    kept->first.bind(&system);
    kept->second.bind(&system);
    kept->first.set_from_pixel_point({rect.left, rect.top});
    // Captures a copy of the starting rectangle. Switching the mode therefore shows the corner or
    // size of that rectangle again, not a conversion of what has been typed since.
    const auto fill_second = [kept, rect] {
        if (kept->mode == 0)
            kept->second.set_from_pixel_point({rect.right, rect.bottom});
        else
            kept->second.set_from_pixel_size({rect.width(), rect.height()});
    };
    fill_second();

    quorin::dialog_form& table = form().add_grid(3);
    table.add_label("NW corner:");
    auto& first_x = table.add_measure("", kept->first.x, {.width = 16, .log_name = "nw_x"}).named("NW x");
    auto& first_z = table.add_measure("", kept->first.z, {.width = 16, .log_name = "nw_z"}).named("NW z");
    auto& mode = table.add_choice("", kept->mode, {"Southeast corner:", "Size:"}, {.log_name = "mode"}).named("Mode");
    auto& second_x = table.add_measure("", kept->second.x, {.width = 16, .log_name = "se_x"}).named("SE x");
    auto& second_z = table.add_measure("", kept->second.z, {.width = 16, .log_name = "se_z"}).named("SE z");
    mode.on_change([kept, fill_second, &mode, &second_x, &second_z] {
        // The mode must be set before fill_second(), which decides by it whether to fill in a
        // corner or a size. The boxes are then given the new texts explicitly.
        kept->mode = mode.value();
        fill_second();
        second_x.set_value(kept->second.x.text);
        second_z.set_value(kept->second.z.text);
    });

    form().on_save([kept, dataset, &rect, &first_x, &first_z, &second_x, &second_z] {
        const int_point nw = kept->first.to_pixel_position_point();
        int_point se;
        if (kept->mode == 0) {
            se = kept->second.to_pixel_position_point();
        } else {
            const int_size size = kept->second.to_pixel_size();
            // The far corner is the last pixel inside, not one past it: from column 10, a width of
            // 5 ends at 14.
            se = {nw.x + size.width - 1, nw.y + size.height - 1};
        }
        // Refused on the first box whose edge lies outside, where the user mends it.
        constexpr const char* outside = "The specified extents extend past the heightfield.";
        // Valid positions run from 0 to count - 1, so in a dataset 100 pixels wide column 99
        // passes and 100 is refused.
        const auto inside = [](int at, int count) { return at >= 0 && at < count; };
        if (!inside(nw.x, dataset.width)) first_x.fail(outside);
        if (!inside(nw.y, dataset.height)) first_z.fail(outside);
        if (!inside(se.x, dataset.width)) second_x.fail(outside);
        if (!inside(se.y, dataset.height)) second_z.fail(outside);
        // The corners may be typed in either order: (50, 60) and (10, 20) give left 10, top 20,
        // right 50 and bottom 60.
        const int_rect rebuilt{std::min(nw.x, se.x), std::min(nw.y, se.y), std::max(nw.x, se.x), std::max(nw.y, se.y)};
        // Both the mode and the caller's rectangle change only after all four edges have passed.
        last_finetune_mode() = kept->mode;
        rect = rebuilt;
    });
}

}  // namespace mesaform
