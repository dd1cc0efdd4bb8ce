// The dialog "Base Heightfield Shape", in which the user chooses the surface that the scene wraps the heightfield onto.
// It keeps a shape of each kind, so that what was typed for one survives a look at another; only the chosen one is
// handed back.
#pragma once

#include <array>
#include <memory>

#include "scene/base_shapes/hf_uv_map.h"
#include "ui/dialogs/rugged_dialog.h"

class QLabel;
class QStackedWidget;

namespace quorin {

class hf_uv_map_dialog : public CRuggedDialog {
public:
    // On OK `map` is replaced by a new shape, of the kind and with the values that the user chose. Otherwise it is left
    // as it was, whatever was typed.
    explicit hf_uv_map_dialog(std::unique_ptr<hf_uv_map>& map, QWidget* parent = nullptr);
    ~hf_uv_map_dialog() override;

private:
    void choose_kind(int kind);
    void show_picture();
    void check_and_hand_back();

    std::unique_ptr<hf_uv_map>& map_;
    int current_;
    std::array<std::unique_ptr<hf_uv_map>, uv_map_kind_count> maps_;
    std::array<std::unique_ptr<dialog_form>, uv_map_kind_count> details_;  // each on its page of `pages_`
    QStackedWidget* pages_;
    QLabel* diagram_;
    check_field* use_coordsys_;
};

}  // namespace quorin
