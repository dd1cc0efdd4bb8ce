// The edits that the marker tool makes. Each finds its markers by their places in the list, so that a replay finds
// them again in whichever state it is given.
#pragma once

#include <string>

#include "document/edits/marker_edit.h"
#include "document/parts/hf_marker.h"
#include "foundation/geometry/vector.h"

namespace mesaform {

// Selects the marker, or with `toggle` turns it over; a plain click on an unselected one deselects the others first.
class click_marker_edit : public marker_edit {
public:
    click_marker_edit(int marker_index, bool was_selected, bool toggle);

    void perform(doc_state& state) override;

private:
    int marker_index_;
    bool was_selected_;
    bool toggle_;
};

// Appends a marker at the position (column, elevation, row), as the only selected one.
class create_marker_edit : public marker_edit {
public:
    explicit create_marker_edit(const quorin::DVector& position);

    void perform(doc_state& state) override;

private:
    quorin::DVector position_;
};

class hf_marker_edit_edit : public marker_edit {
public:
    hf_marker_edit_edit(marker_properties properties, int marker_index);

    void perform(doc_state& state) override;

private:
    marker_properties properties_;
    int marker_index_;
};

// Selects the markers within fractional columns and rows, both ends included; `toggle` turns them over instead.
class rect_select_markers_edit : public marker_edit {
public:
    rect_select_markers_edit(bool toggle, float x_min, float x_max, float z_min, float z_max);

    void perform(doc_state& state) override;

private:
    bool toggle_;
    float x_min_;
    float x_max_;
    float z_min_;
    float z_max_;
};

// Moves the selected markers by columns and rows, and sets each down on the surface.
class move_markers_edit : public marker_edit {
public:
    explicit move_markers_edit(const quorin::DVector& offset);

    void perform(doc_state& state) override;

private:
    quorin::DVector offset_;  // its y is not read
};

}  // namespace mesaform
