// Elevation Mapping: gives the document's elevations a unit and a span. A real unit changes only the mapping from raw
// to real elevations, so that the present raw range covers the span; "None" and "Pixels" drop the mapping and rewrite
// the raw elevations themselves into the span.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "document/doc.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "heightfield/grid/paste.h"
#include "heightfield/operations/values.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

namespace m = quorin::measurement;

// What the dialog hands to the edit.
struct elevation_mapping {
    const m::unit* unit = &m::pixel();
    double span_from = 0;
    double span_to = 0;
    bool local = true;  // passed through; nothing reads it
};

bool rewrites_raw_elevations(const m::unit& unit) {
    return unit == m::no_unit() || unit == m::pixel();
}

// Writes to every post while it lives, whatever is selected.
class unlinked_selection {
public:
    explicit unlinked_selection(quorin::heightfield& grid) : grid_(grid), linked_(grid.selection_mask()) {
        grid_.set_selection_mask(nullptr);
    }
    ~unlinked_selection() { grid_.set_selection_mask(linked_); }
    unlinked_selection(const unlinked_selection&) = delete;
    unlinked_selection& operator=(const unlinked_selection&) = delete;

private:
    quorin::heightfield& grid_;
    quorin::mask_map16* linked_;
};

class elevation_mapping_edit : public doc_edit {
public:
    explicit elevation_mapping_edit(const elevation_mapping& chosen)
        : doc_edit({"Set Elevation Mapping"}, flags_for(*chosen.unit)), chosen_(chosen) {}

    void perform(doc_state& state) override {
        title = "Set Elevation Mapping";
        description = quorin::format_text(
            "Change elevation mapping to %s",
            quorin::format_text("%.3f to %.3f %s", chosen_.span_from, chosen_.span_to, chosen_.unit->abbreviation)
                .c_str());
        const auto made = state.coordsys()->clone();
        if (!made->elevation()) made->enable_elevation_mapping(true);
        quorin::elevation_coordsys& mapping = *made->elevation();
        quorin::heightfield& grid = state.hf;

        if (rewrites_raw_elevations(*chosen_.unit)) {
            const unlinked_selection every_post(grid);
            const auto from = static_cast<float>(std::min(chosen_.span_from, chosen_.span_to));
            const auto to = static_cast<float>(std::max(chosen_.span_from, chosen_.span_to));
            quorin::rescale_to_range(grid, quorin::whole_grid, from, to);
            grid.update_range_quietly();
            mapping.set_scale(1);
            mapping.set_base(0);
        } else {
            const double span = chosen_.span_to - chosen_.span_from;
            if (span == 0) {
                const unlinked_selection every_post(grid);
                quorin::fill(grid, quorin::whole_grid, 0);
                grid.update_range_quietly();
                mapping.set_scale(1);
            } else {
                const quorin::float_range raw = grid.range();
                const double raw_span = static_cast<double>(raw.max) - raw.min;
                mapping.set_scale(raw_span != 0 ? span / raw_span : 1);
            }
            // The lowest raw elevation, not raw 0, becomes the span's first end.
            mapping.set_base(chosen_.span_from - mapping.scale() * grid.range().min);
        }
        mapping.set_units(*chosen_.unit);
        mapping.local = chosen_.local;
        state.set_coordsys(*made);
    }

    std::size_t memory_used() const override { return sizeof *this; }

private:
    static edit_flags flags_for(const m::unit& unit) {
        // Both kinds change the georeference. Rewritten elevations are also brought up to date, and the brush limit
        // with them.
        return {.replaces_heightfield = true, .changes_heightfield = rewrites_raw_elevations(unit)};
    }

    elevation_mapping chosen_;
};

class elevation_mapping_dialog : public quorin::CRuggedDialog {
public:
    elevation_mapping_dialog(elevation_mapping& values, const std::vector<const m::unit*>& offered)
        : CRuggedDialog("Elevation Mapping", "coordsys/doc_cs/elevs.htm"), values_(values) {
        set_icon("elevmapping");
        units_ = {&m::no_unit(), &m::pixel()};
        units_.insert(units_.end(), offered.begin(), offered.end());
        quorin::choices entries{{"None", 0}, {"Pixels", 1}};
        for (std::size_t index = 2; index < units_.size(); ++index)
            entries.emplace_back(units_[index]->plural, static_cast<int>(index));
        const auto chosen = std::ranges::find(units_, values.unit);
        unit_index_ = chosen == units_.end() ? quorin::choice_field::none : static_cast<int>(chosen - units_.begin());

        form().add_note("This dialog lets you change the elevation's unit of measure and/or span.");
        unit_choice_ = &form().add_choice("Elevation &units:", unit_index_, entries, {.log_name = "m_unit"});
        const bool span_fixed = values.span_from == values.span_to;
        // Shown to a float's digits: the ends come from raw elevations, which are floats, and more digits are noise.
        auto& span = form().add_row("&Span:");
        span.add_real("", quorin::binding<double>(values.span_from), {.log_name = "m_fSpanFrom"}).named("Span from");
        span.add_label("to");
        span.add_real("", quorin::binding<double>(values.span_to), {.log_name = "m_fSpanTo"})
            .named("Span to")
            .enabled_when([span_fixed] { return !span_fixed; });
        span.add_readout("", [this] {
            const int index = unit_choice_->value();
            return index >= 0 && index < static_cast<int>(units_.size()) ? std::string(units_[index]->plural)
                                                                         : std::string();
        });
        form().on_save([this, span_fixed] {
            if (unit_index_ >= 0) values_.unit = units_[unit_index_];
            if (span_fixed) values_.span_to = values_.span_from;
        });
    }

private:
    elevation_mapping& values_;
    std::vector<const m::unit*> units_;
    int unit_index_ = quorin::choice_field::none;
    quorin::choice_field* unit_choice_ = nullptr;
};

// The units the document's system lets the user pick; a raster system offers none, so only "None" and "Pixels".
std::vector<const m::unit*> offered_elevation_units(const quorin::heightfield_coordsys& cs) {
    std::vector<const m::unit*> units;
    for (const std::string_view label : cs.selectable_units()) units.push_back(&m::find_unit(label));
    return units;
}

void on_elevation_mapping(doc& document) {
    const quorin::elevation_coordsys* present = document.elevation_mapping();
    const quorin::float_range raw = document.hf.range();
    elevation_mapping values;
    if (present) {
        values = {&present->units(), present->to_real(raw.min), present->to_real(raw.max), present->local};
    } else {
        values = {&m::pixel(), raw.min, raw.max, true};
    }
    elevation_mapping_dialog(values, offered_elevation_units(*document.coordsys())).run();
    document.perform_edit(std::make_unique<elevation_mapping_edit>(values));
}

}  // namespace

void add_elevation_mapping_commands(quorin::command_table& table) {
    table.add({{"navigate.elevation_mapping", "&Elevation Mapping...", "", "Specify elevation units and span",
                on_elevation_mapping}});
}

}  // namespace mesaform
