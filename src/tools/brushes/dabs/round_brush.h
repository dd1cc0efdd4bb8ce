// The masks that weight a brush's dabs. A stylus asks for another diameter at almost every dab, so they are cached.
#pragma once

#include <array>
#include <cstddef>

#include "foundation/objects/pointer_list.h"
#include "heightfield/masks/brush_mask.h"

namespace mesaform {

inline constexpr int max_brush_size = 200;

// In the tools' lists the styles are called Round, Sharp and Flat.
using quorin::brush_falloff;

class round_brush : public quorin::brush_mask_float, public CPointerListObject {
public:
    round_brush(int diameter, brush_falloff style);

    int diameter() const { return side(); }
    brush_falloff style() const { return style_; }
    std::size_t size() const override { return data().size(); }

private:
    brush_falloff style_;
};

// Over its budget, it drops the masks that were made first, however often they have been used since.
class round_brush_cache : public CFinitePointerList {
public:
    static constexpr std::size_t megabyte = 1024 * 1024;

    round_brush_cache() : CFinitePointerList(11 * megabyte) {}

    // The diameter is from 1 to max_brush_size. The mask is good until the next lookup.
    const round_brush& lookup(int diameter, brush_falloff style);

private:
    static constexpr int style_count = 3;

    void on_remove(CPointerListObject* node) override;
    round_brush*& slot_for(int diameter, brush_falloff style);

    std::array<std::array<round_brush*, max_brush_size>, style_count> slots_{};
};

round_brush_cache& round_brushes();

}  // namespace mesaform
