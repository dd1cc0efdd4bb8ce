/*
 * Lets the user pick an elevation colour map from a list, with a preview bar that is redrawn as
 * the form refreshes. The scheme list and the colour buttons act on the caller's definitions; the
 * view's map is a separate copy that Apply and OK replace. The map that the view had at the start
 * is kept, so that Cancel can put it back after an Apply.
 */
#include "views/commands/colormap_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <optional>
#include <string>

#include "foundation/drawing/dib.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/logging/command_log.h"
#include "platform/screen/dib_image.h"
#include "settings/prefs.h"
#include "ui/controls/color_button.h"
#include "ui/dialogs/text_editor_dialog.h"
#include "ui/forms/choice_field.h"
#include "ui/forms/dialog_form.h"
#include "ui/ui_text.h"
#include "views/view.h"

namespace mesaform {
namespace {

constexpr int bar_width = 36;
constexpr int bar_height = 160;
constexpr int bar_slots = 256;

// The map upwards from its foot, sunk into a frame that is dark at the top and left and light at the bottom and right.
quorin::dib draw_bar(quorin::colormap map, const QColor& light) {
    quorin::dib picture(bar_width, bar_height);
    // The whole picture gets the light colour first; what the later steps leave uncovered becomes
    // the light edge. The map takes 34 by 157 pixels from (1, 1), so column 35 and rows 158 and
    // 159 stay light.
    picture.fill({static_cast<std::uint8_t>(light.red()), static_cast<std::uint8_t>(light.green()),
                  static_cast<std::uint8_t>(light.blue())});
    quorin::drawing_context dc(picture);
    dc.fill_rect(quorin::pixel_rect::at(0, 0, bar_width, 1), quorin::packed_color::black());
    dc.fill_rect(quorin::pixel_rect::at(0, 0, 1, bar_height), quorin::packed_color::black());
    map.draw_preview(dc, quorin::pixel_rect::at(1, 1, bar_width - 2, bar_height - 3), bar_slots);
    return picture;
}

}  // namespace

colormap_dialog::colormap_dialog(std::vector<quorin::colormap>& definitions, view& shown)
    : CRuggedDialog("Elevation Color Map", "viewing/colormap.htm"),
      definitions_(definitions),
      view_(shown),
      backup_(shown.hf_vis.colormap),
      low_(preferences().colors.low_point),
      high_(preferences().colors.high_point) {
    // The last definition that equals the view's map is the one shown first.
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        // If no definition equals the view's map, chosen_ stays 0 and the two-colour ramp is
        // selected.
        if (definitions_[i] == shown.hf_vis.colormap) chosen_ = static_cast<int>(i);
    }
    quorin::choices names;
    for (std::size_t i = 0; i < definitions_.size(); ++i) names.emplace_back(definitions_[i].name(), i);

    quorin::dialog_form& columns = form().add_row();
    auto* bar = new QLabel;
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    columns.add_widget("", bar).named("Colors");
    quorin::dialog_form& fields = columns.add_section();
    scheme_ = &fields.add_choice("&Scheme:", chosen_, std::move(names), {.log_name = "m_nChosen"});
    fields.add_note([this] { return shown_definition().description(); });
    // Scheme 0 is the ramp between the user's two colours, so the colour buttons show for that one
    // alone.
    const auto is_ramp = [this] { return scheme_->value() == 0; };
    high_button_ = &quorin::add_color(fields, "&High:", high_);
    low_button_ = &quorin::add_color(fields, "&Low:", low_);
    for (quorin::widget_item* button : {high_button_, low_button_}) {
        button->visible_when(is_ramp);
        button->on_change([this] { set_ramp(); });
    }
    form().on_refresh([this, bar] {
        bar->setPixmap(
            QPixmap::fromImage(quorin::to_qimage(draw_bar(shown_definition(), bar->palette().color(QPalette::Light)))));
    });

    add_button("&Apply", [this] { apply(); });
    add_button("&Presets...", [this] {
        // The definitions in memory were read before the edit, so the dialog closes; the colormap
        // command loads the files again when it next opens.
        if (edit_app_text_file("colormaps_user", "Edit Colormaps")) EndDialog(quorin::dialog_cancel);
    });
}

// Follows the list's current selection, which may be ahead of chosen_ until the values are saved.
// Before the list exists chosen_ stands in, and a negative index, meaning no selection, falls back
// to the ramp. An empty vector makes at() throw.
quorin::colormap& colormap_dialog::shown_definition() const {
    const int index = scheme_ ? scheme_->value() : chosen_;
    return definitions_.at(index < 0 ? 0 : static_cast<std::size_t>(index));
}

// Changes the first definition in the caller's vector at once, reading the buttons because low_
// and high_ get their colours when the values are saved. The view keeps its map until Apply or OK;
// the refresh redraws the bar.
void colormap_dialog::set_ramp() {
    definitions_.front().set_two_color_ramp(quorin::color_button_of(*low_button_).color(),
                                            quorin::color_button_of(*high_button_).color());
    form().refresh_items();
}

void colormap_dialog::apply() {
    if (!save_values()) return;
    // An unchanged map costs no redraw.
    if (view_.hf_vis.colormap == definitions_.at(chosen_)) return;
    view_.hf_vis.colormap = definitions_.at(chosen_);
    view_.refresh_panes();
}

void colormap_dialog::OnOK() {
    if (!save_values()) return;
    // The two colours are kept on every accepted OK, whichever scheme is chosen and even if the
    // view's map does not change.
    preferences().colors.low_point = low_;
    preferences().colors.high_point = high_;
    const quorin::colormap& chosen = definitions_.at(chosen_);
    std::string text = chosen.describe();
    while (const std::optional<std::string> line = quorin::split_first_line(text)) {
        quorin::command_log().write_message("%s\n", line->c_str());
    }
    // After an Apply the view may already have this map, and then OK ends as a cancel. The opener
    // therefore compares maps itself to learn whether anything changed.
    if (view_.hf_vis.colormap == chosen) return EndDialog(quorin::dialog_cancel);
    view_.hf_vis.colormap = chosen;
    EndDialog(quorin::dialog_ok);
}

void colormap_dialog::OnCancel() {
    // Differs from the backup just when an Apply changed the map; otherwise the panes need no
    // refresh.
    if (!(view_.hf_vis.colormap == backup_)) {
        view_.hf_vis.colormap = backup_;
        view_.refresh_panes();
    }
    EndDialog(quorin::dialog_cancel);
}

}  // namespace mesaform
