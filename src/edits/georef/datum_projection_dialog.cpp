/*
 * Edits `working`, a copy of a dem coordinate system, through choices of system, zone, datum and
 * projection and a grid of projection parameters. The four choice handlers change it inside
 * change_or_refuse, which puts the old system back when a text_error is thrown, and then refill
 * the controls that depend on it. While controls are being refilled, updating_ is true, so their
 * change signals are not taken for the user's. An edited cell writes the whole grid back at once,
 * and saving does so again after committing a cell that is still open.
 */
#include "edits/georef/datum_projection_dialog.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "georef/geodesy/datums.h"
#include "georef/geodesy/projections.h"
#include "georef/geodesy/state_plane_zones.h"
#include "ui/exception_relay.h"
#include "ui/forms/form_item.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

constexpr int utm_zones_per_hemisphere = 60;
constexpr int first_state_plane_zone = 101;  // Alabama East, on both datums

// The position in this list is the zone: 0 is 1 N, 59 is 60 N, 60 is 1 S and 119 is 60 S.
// utm_zone_index and on_zone rely on this order, so the three must change together.
quorin::choices utm_zone_choices() {
    quorin::choices entries;
    for (int i = 0; i < 2 * utm_zones_per_hemisphere; ++i)
        entries.emplace_back(quorin::format_text("Zone %d %c", i % utm_zones_per_hemisphere + 1,
                                                 i < utm_zones_per_hemisphere ? 'N' : 'S'));
    return entries;
}

// Each entry carries its zone code as value, because the two datums offer different lists and a
// position in one means nothing in the other.
quorin::choices state_plane_choices(bool nad83) {
    quorin::choices entries;
    for (const quorin::state_plane_zone& zone : quorin::state_plane_zones())
        if (quorin::state_plane_zone_offered(zone.code, nad83)) entries.emplace_back(zone.name, zone.code);
    return entries;
}

quorin::choices datum_choices() {
    quorin::choices entries;
    for (const quorin::datum_info& datum : quorin::supported_datums()) entries.emplace_back(datum.name, datum.code);
    return entries;
}

quorin::choices projection_choices() {
    quorin::choices entries;
    // This counts on the enumerators from 1 up to transverse_mercator having no gaps, and on that
    // one staying the last to be offered.
    for (int type = 1; type <= static_cast<int>(quorin::projection::transverse_mercator); ++type)
        entries.emplace_back(quorin::projection_title(static_cast<quorin::projection>(type)), type);
    return entries;
}

// "false_easting" is shown as "False easting".
std::string parameter_title(std::string name) {
    for (char& c : name)
        if (c == '_') c = ' ';
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Southern zones are negative numbers. Zone 17 gives 16; zone -17 gives 60 - 1 + 17 = 76, the
// entry "Zone 17 S".
int utm_zone_index(int zone) {
    return zone > 0 ? zone - 1 : utm_zones_per_hemisphere - 1 - zone;
}

// Always as tall as its rows, measured when the layout asks: rows take their height from the style and font that the
// grid has once it is polished, which a grid that has never been shown does not have yet.
class parameter_grid : public QTableWidget {
public:
    parameter_grid() {
        setColumnCount(2);
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setStretchLastSection(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab then moves on to the dialog's next control instead of going from cell to cell.
        setTabKeyNavigation(false);
        // A fixed vertical policy makes the layout take the height from sizeHint exactly, which
        // suits a grid without a scroll bar.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {QTableWidget::sizeHint().width(), rows_height()}; }
    QSize minimumSizeHint() const override { return {QTableWidget::minimumSizeHint().width(), rows_height()}; }

private:
    // The vertical header's length is the sum of the row heights even while it is hidden; the
    // frame adds its width above and below.
    int rows_height() const { return verticalHeader()->length() + 2 * frameWidth(); }
};

}  // namespace

datum_projection_dialog::datum_projection_dialog(const quorin::dem_coordsys& system)
    : CRuggedDialog("Datum/Projection", "coordsys/doc_cs/geo.htm"), working(system), grid_(new parameter_grid) {
    set_icon("datum_proj");
    using enum family;
    // The family is inferred from the system. A geographic system on a datum other than WGS84
    // opens as custom, and so does a state plane system, as nothing here recognises it as one.
    if (quorin::is_geographic(working) && working.datum_code() == quorin::wgs84_datum) {
        family_index_ = static_cast<int>(lat_long);
    } else {
        family_index_ = static_cast<int>(working.is_utm() ? utm : custom);
    }
    form().add_note(
        "These parameters define the shape of the Earth and the mapping projection, which help convert lat./long. "
        "to local coordinates.");
    system_ = &form().add_choice("&System:", family_index_,
                                 {"Latitude/longitude", "UTM", "US State Plane 27", "US State Plane 83", "Custom"},
                                 {.log_name = "system"});
    // The list starts empty, since its entries depend on the family; fill_zones supplies them when
    // update() runs on load.
    zone_ = &form().add_choice("&Zone:", zone_index_, {}, {.log_name = "zone"}).visible_when([this] {
        return chosen_family() == utm || is_state_plane();
    });
    datum_ = &form().add_choice("&Datum:", datum_value_, datum_choices(), {.log_name = "datum"}).enabled_when([this] {
        return chosen_family() == utm || chosen_family() == custom;
    });
    projection_ = &form()
                       .add_choice("&Projection:", projection_value_, projection_choices(), {.log_name = "projection"})
                       .enabled_when([this] { return chosen_family() == custom; });
    parameters_ = &form().add_group("Other projection parameters");
    parameters_->visible_when([this] { return has_parameters_; });
    grid_->setObjectName("Parameters");
    parameters_->add_widget("", grid_).enabled_when([this] { return chosen_family() == custom; });
    // itemChanged also fires when code fills the grid, hence the updating_ test, and column 0
    // holds just the names. The row is copied out of the item because a refused value rebuilds the
    // grid and destroys the item.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (updating_ || item->column() != 1) return;
        quorin::relayed([this, row = item->row()] { take_cell(row); })();
    });

    system_->on_change([this] { on_system(); });
    zone_->on_change([this] { on_zone(); });
    datum_->on_change([this] { on_datum(); });
    projection_->on_change([this] { on_projection(); });
    form().on_load([this] { update(); });
    form().on_save([this] {
        // A value still being typed is taken first; refused, it keeps the dialog open on its cell.
        cell_refused_ = false;
        // Committing the editor reaches take_cell through itemChanged before this call returns, so
        // the flag cleared above already tells whether the value was refused.
        take_open_cell();
        if (cell_refused_) throw quorin::form_refusal{};
        try {
            write_back();
        } catch (const quorin::text_error& error) {
            system_->fail(error.what());
        }
        // Each parameter may be acceptable while the system as a whole is not, so the whole is
        // tested last.
        if (!working.is_valid()) system_->fail("invalid coordinate system; cannot set.");
    });
}

// Runs a change that may throw a text_error halfway. The copy taken beforehand undoes whatever
// part was done, and update() makes the controls agree with it before the message appears; the
// focus then returns to the field that caused it. Other exceptions pass through.
template <class Change>
void datum_projection_dialog::change_or_refuse(const quorin::choice_field& field, Change change) {
    const quorin::dem_coordsys before = working;
    const int family_before = family_index_;
    try {
        change();
    } catch (const quorin::text_error& error) {
        working = before;
        family_index_ = family_before;
        system_->set_index(family_before);
        update();
        quorin::message_box(error.what(), quorin::message_kind::warning);
        field.focus();
    }
}

// Brings all controls in line with the chosen family. The zones are filled first, because a state
// plane system is set from the zone that the list then shows. For UTM and custom `working` is left
// alone, so custom starts from the values of the system chosen before.
void datum_projection_dialog::update() {
    const QScopedValueRollback guard(updating_, true);
    using enum family;
    family_index_ = system_->index();
    const family s = chosen_family();
    if (s == utm || is_state_plane()) fill_zones();
    if (s == lat_long) {
        working.set_datum(quorin::wgs84_datum);
        working.set_projection_type(quorin::projection::geographic);
    } else if (is_state_plane()) {
        working.set_state_plane(zone_->value(), s == state_plane_83);
    }
    show_datum_and_projection();
}

void datum_projection_dialog::fill_zones() {
    const int s = system_->index();
    // The entries are replaced only when the family has changed, as update() also runs after a
    // mere change of datum.
    if (s != zone_list_family_) {
        zone_list_family_ = s;
        zone_->set_choices(chosen_family() == family::utm
                               ? utm_zone_choices()
                               : state_plane_choices(chosen_family() == family::state_plane_83));
    }
    if (chosen_family() == family::utm) {
        zone_->set_index(utm_zone_index(working.utm_zone()));
        return;
    }
    zone_->set_value(state_plane_zone_);
    // The remembered zone may not be offered on the other datum. The fallback exists on both, so
    // the list does not stay without a selection.
    if (zone_->index() == quorin::choice_field::none) {
        state_plane_zone_ = first_state_plane_zone;
        zone_->set_value(state_plane_zone_);
    }
}

void datum_projection_dialog::show_datum_and_projection() {
    datum_->set_value(working.datum_code());
    projection_->set_value(static_cast<int>(working.projection_type()));
    rebuild_grid();
    form().refresh_items();
}

void datum_projection_dialog::rebuild_grid() {
    // update() may already have set the flag. The guard restores the previous value and not false,
    // so the caller's refilling stays muted after this returns.
    const QScopedValueRollback guard(updating_, true);
    const std::vector<quorin::projection_parameter>& parameters = working.parameters();
    const int n = static_cast<int>(parameters.size());
    grid_->clearContents();
    grid_->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        auto* name = new QTableWidgetItem(quorin::to_qt(parameter_title(parameters[static_cast<std::size_t>(r)].name)));
        // Without the editable and selectable flags the name can be neither changed nor picked.
        name->setFlags(Qt::ItemIsEnabled);
        // Painted as labels, in the colours of one palette pair, so they read under any theme.
        name->setBackground(palette().button());
        name->setForeground(palette().buttonText());
        grid_->setItem(r, 0, name);
        grid_->setItem(r, 1, new QTableWidgetItem(quorin::to_qt(parameters[static_cast<std::size_t>(r)].value)));
    }
    grid_->resizeColumnToContents(0);
    grid_->updateGeometry();  // the dialog grows and shrinks with the rows
    // The group's visibility condition reads this member, so it must be set before the items are
    // refreshed.
    has_parameters_ = n > 0;
    form().refresh_items();
}

// Passes the value column as a whole, in row order, which is the order of the system's parameters
// because rebuild_grid made one row for each. That also put an item in each value cell, so item(r,
// 1) is not null.
void datum_projection_dialog::write_back() {
    if (working.parameter_count() == 0) return;
    std::vector<std::string> values;
    for (int r = 0; r < grid_->rowCount(); ++r) values.push_back(grid_->item(r, 1)->text().toStdString());
    working.set_parameters(values);
}

// Refused, the grid shows the values again that the system holds, with the cell in front for another try.
void datum_projection_dialog::take_cell(int row) {
    try {
        write_back();
    } catch (const quorin::text_error& error) {
        cell_refused_ = true;
        quorin::message_box(error.what(), quorin::message_kind::warning);
        rebuild_grid();
        grid_->setCurrentCell(row, 1);
        grid_->setFocus(Qt::OtherFocusReason);
    }
}

void datum_projection_dialog::take_open_cell() {
    QWidget* editor = grid_->indexWidget(grid_->currentIndex());  // the open editor, if any
    if (!editor) return;
    QAbstractItemDelegate& delegate = *grid_->itemDelegate();
    const QPointer<QWidget> open = editor;
    // Committing makes the view store the editor's text in the cell but leaves the editor open, so
    // it is closed separately; NoHint keeps the view from opening a neighbouring cell. The
    // QPointer becomes null if the commit destroyed the editor.
    emit delegate.commitData(editor);
    // A refused value has rebuilt the grid, which closed the editor already.
    if (open && grid_->indexWidget(grid_->currentIndex()) == open)
        emit delegate.closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void datum_projection_dialog::on_system() {
    if (updating_) return;
    change_or_refuse(*system_, [this] {
        // fill_zones will read the system's UTM zone, so there must be one before update() runs. A
        // system that is already UTM keeps its zone.
        if (chosen_family() == family::utm && !working.is_utm()) working.set_utm_zone(1);
        update();
    });
}

void datum_projection_dialog::on_zone() {
    if (updating_) return;
    change_or_refuse(*zone_, [this] {
        const QScopedValueRollback guard(updating_, true);
        if (chosen_family() == family::utm) {
            const int i = zone_->index();
            // The reverse of utm_zone_index: entry 76 gives 76 % 60 + 1 = 17, and as 76 is not
            // below 60 it is set as -17.
            const int zone = i % utm_zones_per_hemisphere + 1;
            working.set_utm_zone(i < utm_zones_per_hemisphere ? zone : -zone);
            rebuild_grid();
        } else {
            // Kept apart from `working` so that the choice survives a visit to another family. The
            // state plane call also depends on the datum, so the datum and projection fields are
            // refreshed here, whereas a UTM zone changes just the grid.
            state_plane_zone_ = zone_->value();
            working.set_state_plane(state_plane_zone_, chosen_family() == family::state_plane_83);
            show_datum_and_projection();
        }
    });
}

void datum_projection_dialog::on_datum() {
    if (updating_) return;
    change_or_refuse(*datum_, [this] {
        working.set_datum(datum_->value());
        update();
    });
}

void datum_projection_dialog::on_projection() {
    if (updating_) return;
    change_or_refuse(*projection_, [this] {
        // The number and names of the parameters depend on the projection, so the grid has to be
        // rebuilt after the type is set.
        working.set_projection_type(static_cast<quorin::projection>(projection_->value()));
        const QScopedValueRollback guard(updating_, true);
        rebuild_grid();
    });
}

}  // namespace mesaform
