// Text as a floating selection: the glyphs, drawn in a font, become the mask of a flat piece whose top left corner lies
// at a heixel. The Text tool makes this edit after its dialog, and the macro word "selection_create_from_text" too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "document/edits/sel_edit.h"
#include "foundation/geometry/int_rect.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "platform/screen/text_picture.h"

namespace mesaform {

class selection_create_from_text_edit : public sel_edit {
public:
    // No text is drawn larger, either way, and the font's height may not exceed it either.
    static constexpr int longest_side = 32767;

    selection_create_from_text_edit();

    // The position and the elevation must be bound to the document's coordinate system; they are converted here.
    void set_parameters(std::string text, const ground_point_measure& at, const elev_measure& elevation,
                        const quorin::text_font& font, bool antialias);

    void perform(doc_state& state) override;
    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    std::size_t memory_used() const override;

private:
    quorin::dib draw() const;

    std::string text_;
    quorin::int_point at_;
    float elevation_ = 0;
    quorin::text_font font_;
    bool antialias_ = false;
    // What the first performance drew. The font engine need not draw a text the same way twice, nor have the same
    // fonts when the edit is replayed, and Redo must give back the very piece it made.
    std::optional<quorin::dib> drawn_;
};

}  // namespace mesaform
