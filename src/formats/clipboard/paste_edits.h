// The edits that paste what the clipboard holds into a document, and the operations of the map pane that make them.
// Each keeps its own copy of the data, so that it replays the same after the clipboard has changed.
#pragma once

#include <string>
#include <string_view>

#include "document/edits/marker_edit.h"
#include "document/edits/sel_edit.h"
#include "document/parts/hf_markerset.h"
#include "foundation/tags/root_tag.h"
#include "heightfield/float_range.h"
#include "heightfield/masks/mask_map16.h"

namespace mesaform {

class map_pane;

// The tag tree as a floating piece, centred on `position`; with `keep_mapping`, its elevations go through its own
// elevation mapping and its spacing is fitted to the document's.
class paste_binary_hf_edit : public sel_edit {
public:
    paste_binary_hf_edit() : sel_edit({}, {}) {}

    // Keeps the tree, which must own its block.
    void setup(quorin::root_tag data, quorin::int_point position, bool raw);

    void perform(doc_state& state) override;
    // "raw", a boolean, and the clipboard's block; the position is the centre of the current map pane.
    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    std::size_t memory_used() const override { return sel_edit::memory_used() + data_.bytes().size(); }

private:
    quorin::int_point position_;
    bool keep_mapping_ = true;
    quorin::root_tag data_;
};

// The tag tree reprojected into the document, where its georeference puts it.
class positioned_paste_edit : public sel_edit {
public:
    positioned_paste_edit();

    // Takes the clipboard's block and works out where it lands. False when it lands off the heightfield and was moved
    // to `fallback_centre`. Throws before anything is allocated for a block that no heightfield could hold.
    bool place(const doc_state& state, quorin::int_point fallback_centre);

    void perform(doc_state& state) override;
    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    std::size_t memory_used() const override { return sel_edit::memory_used() + data_.bytes().size(); }

private:
    quorin::int_point position_;
    quorin::int_point origin_;
    quorin::root_tag data_;
    quorin::int_size size_;
    bool placed_ = false;
};

class textual_hf_paste_edit : public sel_edit {
public:
    // Parses the text, multiplying each number by `scale` and holding it to `limits`, the document's. Throws "bad text
    // heightfield resolution" for one without rows or columns, and for a value that is no finite number.
    textual_hf_paste_edit(std::string_view text, double scale, quorin::float_range limits, quorin::int_point position);

    void perform(doc_state& state) override;
    std::size_t memory_used() const override;

private:
    quorin::heightfield grid_;
    quorin::mask_map16 mask_;
    quorin::int_point position_;
};

class paste_markers_edit : public marker_edit {
public:
    explicit paste_markers_edit(std::string_view text);

    void perform(doc_state& state) override;
    // Takes no arguments: the markers are those on the clipboard, none when it holds no markers.
    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    std::size_t memory_used() const override { return marker_edit::memory_used() + pasted_.memory_used(); }

    // Throws a text when the text gave no marker: the Paste command refuses what would only deselect them all.
    void refuse_if_empty() const;

private:
    hf_markerset pasted_;
};

// What the clipboard commands call. Each builds its edit and has the document perform it.
// The tree must own its block.
void paste_binary(map_pane& map, quorin::root_tag data, bool use_mapping);
void paste_positioned(map_pane& map);
void paste_text(map_pane& map, std::string_view text, bool use_mapping);
void paste_markers(map_pane& map, std::string text);

// The clipboard's block of the elevation format, copied. Throws "clipboard format unsupported." for one that is no
// tag tree of ours.
quorin::root_tag clipboard_tag_tree();

// "paste_hf", "paste_markers" and "paste_positionally".
void add_paste_macro_keywords();

}  // namespace mesaform
