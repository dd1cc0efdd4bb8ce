// Selecting a rectangle or an ellipse, from the Select Area dialog, a tool or a macro.
#pragma once

#include "edits/selection/making/create_selection_edit.h"
#include "georef/measures/ground_measure.h"

namespace mesaform {

class select_area_edit : public create_selection_edit {
public:
    // The north-west and the south-east corner, both included and bound to the document's coordinate system.
    void set_area(const ground_point_measure& from, const ground_point_measure& to, quorin::selection_mode how);

    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    void perform(doc_state& state) override;

protected:
    select_area_edit(std::string name, bool elliptical)
        : create_selection_edit({std::move(name)}), elliptical_(elliptical) {}

private:
    const char* shape_name() const { return elliptical_ ? "elliptical" : "rectangular"; }

    bool elliptical_;
    quorin::int_rect area_;
};

class rectangular_selection_edit : public select_area_edit {
public:
    rectangular_selection_edit() : select_area_edit("Select Area", false) {}
};

class elliptical_selection_edit : public select_area_edit {
public:
    elliptical_selection_edit() : select_area_edit("Elliptical Select", true) {}
};

}  // namespace mesaform
