// Datum/Projection: the coordinate system of a geographic or projected heightfield, chosen as a family (latitude and
// longitude, UTM, US State Plane on NAD27 or NAD83, or custom), a zone, a datum, a projection and its parameters.
#pragma once

#include "georef/coordsys/dem_coordsys.h"
#include "ui/dialogs/rugged_dialog.h"

class QGroupBox;
class QTableWidget;

namespace mesaform {

class datum_projection_dialog : public quorin::CRuggedDialog {
public:
    enum class family { lat_long = 0, utm = 1, state_plane_27 = 2, state_plane_83 = 3, custom = 4 };

    // Works on its own copy; after OK, `working` is the system chosen.
    explicit datum_projection_dialog(const quorin::dem_coordsys& system);

    quorin::dem_coordsys working;

private:
    family chosen_family() const { return static_cast<family>(system_->index()); }
    bool is_state_plane() const {
        return chosen_family() == family::state_plane_27 || chosen_family() == family::state_plane_83;
    }

    void update();
    void fill_zones();
    void show_datum_and_projection();
    void rebuild_grid();
    void write_back();
    void take_cell(int row);
    void take_open_cell();

    void on_system();
    void on_zone();
    void on_datum();
    void on_projection();
    // Runs a change of the working system; one that fails is reported and undone, and the field keeps the focus.
    template <class Change>
    void change_or_refuse(const quorin::choice_field& field, Change change);

    quorin::choice_field* system_;
    quorin::choice_field* zone_;
    quorin::choice_field* datum_;
    quorin::choice_field* projection_;
    QTableWidget* grid_;
    quorin::dialog_form* parameters_;
    int family_index_ = 0;
    int zone_index_ = 0;
    int datum_value_ = 0;
    int projection_value_ = 0;
    int zone_list_family_ = -1;
    int state_plane_zone_ = 101;
    bool has_parameters_ = false;
    bool updating_ = false;
    bool cell_refused_ = false;  // since the last OK
};

}  // namespace mesaform
