// Everything that an edit may change in a document. The document is one, and its journal keeps another to replay from.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "document/parts/doc_pathshape.h"
#include "document/parts/hf_elevlimits.h"
#include "document/parts/hf_markerset.h"
#include "document/parts/hf_sel_floatoptions.h"
#include "document/parts/hf_water.h"
#include "document/selection/hf_selection.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "heightfield/grid/report.h"
#include "heightfield/heightfield.h"

namespace mesaform {

class doc;

class doc_state {
public:
    doc* owner = nullptr;  // a copy has the same one: an edit that is folded must not take it for its own state
    quorin::heightfield hf;
    hf_selection selection{hf};
    hf_sel_floatoptions float_options;
    hf_markerset markers;
    hf_elevlimits elev_limits;
    hf_water water;
    bool affect_unbrushed_only = false;
    doc_pathshape path_shape;  // a tool's sketch: neither copied nor saved

    // Without elevations, and without a coordinate system.
    doc_state();
    virtual ~doc_state() = default;

    // ---- Copying. Only a heightfield that takes new posts tells its listeners. ----

    doc_state(const doc_state& other) : doc_state() { *this = other; }
    doc_state& operator=(const doc_state& other) {
        assign(other);
        return *this;
    }

    // The copies of a mask and a grid of a new size hear `progress`. When one is cancelled, this state is left part
    // copied, but no part of it half copied.
    void assign(const doc_state& other, quorin::progress_reporter* progress = nullptr);

    // The same, but the selection is left as it is: for a state whose selection is known to be the other's already.
    void assign_all_but_selection(const doc_state& other, quorin::progress_reporter* progress = nullptr);

    // The small records and the coordinate system, which is all but the grids, the markers and the brush-limit flag.
    void copy_options(const doc_state& other);

    // Unlike hf.assign, does not take over the other's link to a selection.
    void assign_heightfield(const quorin::heightfield& other, quorin::progress_reporter* progress = nullptr);

    // Appends a line for each part that differs. The limits, the water and a floating piece's posts are not compared.
    bool equals(const doc_state& other, std::string& differing) const;

    bool is_valid() const;
    virtual std::size_t memory_used() const;

    // ---- The georeference ----

    // Null only until the first set_coordsys. After changing it in place, call sync_coordsys.
    quorin::heightfield_coordsys* coordsys() { return coordsys_.get(); }
    const quorin::heightfield_coordsys* coordsys() const { return coordsys_.get(); }

    // What elevation measures are bound to. A state's coordinate system always has one.
    const quorin::elevation_coordsys* elevation_mapping() const { return coordsys_ ? coordsys_->elevation() : nullptr; }

    // Keeps a copy, which asks this heightfield for its size and range. It may be handed this state's own system.
    void set_coordsys(const quorin::heightfield_coordsys& cs);

    // Where elevations have a real unit, re-fits the raw ones to the post spacing. Then caches the limits.
    void sync_coordsys();

    // Hands the limits to the heightfield. Throws when one does not convert.
    void cache_elev_limits();

    // ---- Raw elevations ----

    float water_level() const { return static_cast<float>(water.main_elev.to_raw()); }
    void set_water_level(float raw) { water.main_elev.set_from_raw(raw); }

    // How far down the scene draws the solid.
    float elev_limit_for_scene() const { return elev_limits.volume_floor(hf.current_min()); }

    // ---- The selection ----

    selected_extent selection_extent() const { return selection.selection_extent(); }
    const quorin::int_rect& selection_bounds() const { return selection.selection_bounds(); }
    bool has_floating_selection() const { return selection.has_selection() && selection.is_floating(); }

    // The selection's bounds, cut to the heightfield if they overlap it.
    quorin::int_rect work_area() const;

    // Makes the program's one brush-limit mask a fresh one for this state.
    void update_brush_limit_mask() const;

protected:
    // Points the coordinate system at the heightfield, and every measure at its elevation mapping.
    virtual void bind_coordsys();

private:
    std::unique_ptr<quorin::heightfield_coordsys> coordsys_;
};

// While it lives, the selection weights what the heightfield's operations write.
class selection_link_scope {
public:
    explicit selection_link_scope(doc_state& state, bool link = true)
        : hf_(state.hf), previous_(state.hf.selection_mask()) {
        if (link) hf_.set_selection_mask(&state.selection);
    }
    ~selection_link_scope() { hf_.set_selection_mask(previous_); }
    selection_link_scope(const selection_link_scope&) = delete;
    selection_link_scope& operator=(const selection_link_scope&) = delete;

private:
    quorin::heightfield& hf_;
    quorin::mask_map16* previous_;
};

// What a grid adds to the memory of the object that holds it.
inline std::size_t heap_memory_of(const quorin::heightfield& grid) {
    return grid.has_elevations() ? memory_usage(grid) : 0;
}

}  // namespace mesaform
