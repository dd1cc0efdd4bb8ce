#include "scene/base_shapes/dialogs/hf_uv_map_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStackedWidget>
#include <string>
#include <string_view>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/text/format_text.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

// The size of the pictures that ship, which the place of a missing one keeps too.
constexpr QSize picture_size{128, 128};
constexpr int frame_and_gap = 2;  // on every side of the picture

choices kind_names(const std::array<std::unique_ptr<hf_uv_map>, uv_map_kind_count>& maps) {
    choices names;
    for (const auto& map : maps) names.emplace_back(std::string(map->display_name()));
    return names;
}

// The box whose label begins the message ("Arc must be...", "Northern latitude..."), or else the first control of
// the shape, such as the lathe's "Load Spline..." for a profile that is missing.
QWidget* field_at_fault(QWidget& page, std::string_view problem) {
    for (auto* box : page.findChildren<QLineEdit*>()) {
        const std::string name = box->objectName().toStdString();
        if (!name.empty() && problem.starts_with(name)) return box;
    }
    for (auto* control : page.findChildren<QWidget*>()) {
        if (control->focusPolicy() & Qt::TabFocus) return control;
    }
    return nullptr;
}

}  // namespace

hf_uv_map_dialog::hf_uv_map_dialog(std::unique_ptr<hf_uv_map>& map, QWidget* parent)
    : CRuggedDialog("Base Heightfield Shape", "viewing/window/scene/base_shaping.htm", parent),
      map_(map),
      current_(static_cast<int>(map->kind())),
      pages_(new QStackedWidget),
      diagram_(new QLabel) {
    for (int kind = 0; kind < uv_map_kind_count; ++kind) maps_[kind] = make_hf_uv_map(static_cast<uv_map_kind>(kind));
    maps_[current_] = map->clone();

    form().add_note("Choose the shape to map the heightfield onto.");
    dialog_form& choice_row = form().add_row();
    choice_field& shape = choice_row.add_choice("&Shape:", current_, kind_names(maps_), {.log_name = "current"});
    shape.on_change([this, &shape] { choose_kind(shape.value()); });
    use_coordsys_ = &choice_row
                         .add_check("&Define from heightfield's coordinate system",
                                    {[this] { return maps_[current_]->use_coordsys; },
                                     [this](bool on) {
                                         if (maps_[current_]->supports_coordsys()) maps_[current_]->use_coordsys = on;
                                     }})
                         .visible_when([this] { return maps_[current_]->supports_coordsys(); });

    for (int kind = 0; kind < uv_map_kind_count; ++kind) {
        auto* page = new QWidget;
        page->setObjectName(to_qt(maps_[kind]->display_name()));  // the kinds share the names of their fields
        details_[kind] = std::make_unique<dialog_form>(*page);
        maps_[kind]->build_panel(*details_[kind]);
        details_[kind]->load_values();
        pages_->addWidget(page);
    }
    pages_->setCurrentIndex(current_);

    dialog_form& body = form().add_row();
    diagram_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    diagram_->setMargin(frame_and_gap - diagram_->frameWidth());
    diagram_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body.add_section().add_widget("", diagram_).named("Diagram");  // at the top, beside the frame's title
    body.add_group("Details").add_widget("", pages_);
    show_picture();

    form().on_save([this] { check_and_hand_back(); });
}

hf_uv_map_dialog::~hf_uv_map_dialog() = default;

// The shape that is left keeps what its controls show, unchecked; they show it again when it is chosen again.
void hf_uv_map_dialog::choose_kind(int kind) {
    if (kind == current_ || kind < 0) return;
    hf_uv_map& left = *maps_[current_];
    details_[current_]->try_save_values();
    if (left.supports_coordsys()) left.use_coordsys = use_coordsys_->value();

    current_ = kind;
    pages_->setCurrentIndex(kind);
    use_coordsys_->set_value(maps_[kind]->use_coordsys);
    show_picture();
}

void hf_uv_map_dialog::show_picture() {
    const pathspec file = app_folder() / ("_uv" + std::string(maps_[current_]->name()) + ".tga");
    QPixmap picture;
    try {
        picture = QPixmap::fromImage(read_picture(file, diagram_->devicePixelRatioF()));
    } catch (const exception&) {
        // The place stays empty; the rest of the dialog works without it.
    }
    diagram_->setPixmap(picture);
    const QSize shown = picture.isNull() ? picture_size : picture.size() / picture.devicePixelRatio();
    diagram_->setFixedSize(shown + QSize(2 * frame_and_gap, 2 * frame_and_gap));
}

void hf_uv_map_dialog::check_and_hand_back() {
    hf_uv_map& chosen = *maps_[current_];
    if (!details_[current_]->save_values()) throw form_refusal{};  // on the field, with its message
    if (const std::string_view problem = chosen.validate(); !problem.empty()) {
        report_error(format_text("The specified UV map settings are not usable.\n\n%.*s.",
                                 static_cast<int>(problem.size()), problem.data()));
        if (QWidget* field = field_at_fault(*pages_->currentWidget(), problem)) field->setFocus(Qt::OtherFocusReason);
        throw form_refusal{};
    }
    map_ = chosen.clone();
}

}  // namespace quorin
