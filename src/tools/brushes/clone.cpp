// Rubber Stamp: copies elevations by brushing, from a point that was Ctrl-clicked in this document or in another.
#include <optional>

#include "document/doc.h"
#include "document/open_documents.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "tools/brushes/brush_tools.h"
#include "tools/brushes/brushtool_edit.h"
#include "tools/brushes/check_box_brush.h"
#include "tools/brushes/dabs/dab_frame.h"

namespace mesaform {
namespace {

using quorin::int_point;

// Copies elevations to each dab from a fixed offset away. A Ctrl press stores the source document
// and heixel and forgets the anchor; the next plain press sets the anchor, and the difference of
// the two points goes into every edit until a new source is set. The tool listens to the list of
// open documents and lets go of its source when that closes.
class clone_tool_edit : public brushtool_hf_edit {
public:
    // `to_source` leads from a heixel to the one that it copies.
    clone_tool_edit(const doc& source, const doc& destination, int_point to_source, bool soft_edge)
        : brushtool_hf_edit("Rubber Stamp Tool"), to_source_(to_source) {
        brush_style = soft_edge ? brush_falloff::cosine : brush_falloff::hard;
        // Only another document needs its elevations converted. With a factor of 2 and an offset
        // of 10, a copied 100 is stamped as 210; within one document the defaults 1 and 0 leave it
        // as it is.
        if (&source != &destination) {
            other_source_ = &source;
            flags.resets_journal = true;
            const auto conversion =
                quorin::elevation_coordsys_conversion(*source.elevation_mapping(), *destination.elevation_mapping());
            elev_scale_ = static_cast<float>(conversion.factor);
            elev_offset_ = static_cast<float>(conversion.offset);
        }
        description = quorin::format_text("Rubber Stamp Tool (dependant = %s)", other_source_ ? "TRUE" : "FALSE");
    }

    void apply_dab(doc_state& state, const recorded_event& dab) override {
        // The edit holds a plain pointer and may be replayed after the source has closed, so this
        // is tested before the pointer is followed. Such a dab changes nothing.
        if (other_source_ && !open_documents().contains(other_source_)) return;
        const quorin::heightfield& source = other_source_ ? other_source_->hf : state.hf;

        dab_frame frame = clip_dab(state, centre_of(dab), mask_for(dab.device));
        // Keeps every read within the source: if its columns are 0 to 99 and to_source_.x is 30,
        // only columns -30 to 69 may be painted.
        frame.area = frame.area.intersected(source.extents().translated(-to_source_.x, -to_source_.y));
        paint_dab(state, frame, [&](const dab_cell& cell) {
            const float copied = source.elevation(cell.column + to_source_.x, cell.row + to_source_.y);
            return cell.towards(elev_scale_ * copied + elev_offset_, dab.device.pressure);
        });
    }

private:
    int_point to_source_;
    const doc* other_source_ = nullptr;  // null within one document, whose every state is its own source
    float elev_scale_ = 1;
    float elev_offset_ = 0;
};

class clone_tool : public check_box_brush, public quorin::listener {
public:
    clone_tool() : check_box_brush(tool_id::clone, "Rubber Stamp", "Soft edge") { open_documents().add_listener(this); }
    // Pairs with the constructor, or the list would go on notifying a destroyed tool.
    ~clone_tool() override { open_documents().remove_listener(this); }

private:
    void on_notify(int code, void* document) override {
        if (code == quorin::event_code(document_list_event::closing) && document == source_doc_) source_doc_ = nullptr;
    }

    bool on_left_down(tool_event& event) override {
        defining_ = control_held(event);
        if (defining_) {
            source_doc_ = &document();
            source_point_ = heixel_of(event.position);
            // The old offset belonged to the previous source, so the next stroke has to set a new
            // one.
            anchor_.reset();
        }
        // Covers the defining press itself and a press without any source; neither starts a
        // stroke.
        if (!can_copy()) return false;
        if (!anchor_) anchor_ = heixel_of(event.position);
        return check_box_brush::on_left_down(event);
    }

    bool on_left_drag(tool_event& event) override { return can_copy() && check_box_brush::on_left_drag(event); }

    bool on_left_up(tool_event& event) override {
        defining_ = false;
        // A stroke under way is finished even if its source has closed meanwhile. The release of a
        // defining click also goes this way, and finds no stroke to end.
        if (source_doc_ || stroke_edit) return check_box_brush::on_left_up(event);
        quorin::message_box(
            "Before using the Rubber Stamp tool, hold the Ctrl key and click on the map to define a source area.",
            quorin::message_kind::warning);
        return true;
    }

    std::unique_ptr<doc_edit> make_edit(const tool_event&) override {
        // Both pointers are set by now, since on_left_down checks the source and fills the anchor
        // first. Source (50, 40) and anchor (20, 10) give (30, 30), so a dab at (25, 10) copies
        // from (55, 40).
        return std::make_unique<clone_tool_edit>(*source_doc_, document(), source_point_ - *anchor_, is_checked());
    }

    bool can_copy() const { return source_doc_ && !defining_; }

    const doc* source_doc_ = nullptr;
    int_point source_point_;
    std::optional<int_point> anchor_;  // where the first stroke from this source began; later ones keep that offset
    bool defining_ = false;            // this press sets the source
};

}  // namespace

std::unique_ptr<tool> make_clone_tool() {
    return std::make_unique<clone_tool>();
}

}  // namespace mesaform
