#include "tools/shapes/text_tool_dialog.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

#include "foundation/numbers/to_int.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

using quorin::text_font;
using quorin::to_qt;

constexpr double points_per_inch = 72;
constexpr int italic_mismatch = 1000;  // outweighs any difference of weight

int weight_of(const text_font& font) {
    return font.weight == 0 ? text_font::normal_weight : font.weight;
}

// What the font engine takes for the face, which may be a default for an unknown one.
QString resolved_family(const text_font& font) {
    QFont wanted;
    if (!font.face.empty()) wanted.setFamilies({to_qt(font.face)});
    return QFontInfo(wanted).family();
}

int index_ignoring_case(const QStringList& names, const QString& wanted) {
    const auto found = std::ranges::find_if(
        names, [&wanted](const QString& name) { return name.compare(wanted, Qt::CaseInsensitive) == 0; });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

quorin::choices entries_of(const QStringList& names) {
    quorin::choices entries;
    for (const QString& name : names) entries.emplace_back(name.toStdString());
    return entries;
}

// Oblique counts as slanted, as italic does.
bool is_slanted(const QString& family, const QString& style) {
    return QFontDatabase::font(family, style, text_font::default_height).style() != QFont::StyleNormal;
}

// 0 for the usual width, 1 for a condensed style and 2 for an expanded one.
int width_rank(const QString& style) {
    if (style.contains("Condensed", Qt::CaseInsensitive)) return 1;
    return style.contains("Expanded", Qt::CaseInsensitive) ? 2 : 0;
}

bool is_narrowed_or_widened(const QString& style) {
    return width_rank(style) != 0;
}

// As a font dialog lists them: the usual width before the condensed and the expanded styles, each from the lightest
// to the heaviest, and of one weight the upright before the slanted. The font files' own order is none of these.
QStringList styles_in_order(const QString& family) {
    QStringList styles = QFontDatabase::styles(family);
    std::ranges::stable_sort(styles, {}, [&family](const QString& style) {
        return std::tuple(width_rank(style), QFontDatabase::weight(family, style), is_slanted(family, style));
    });
    return styles;
}

// The font's own style when the family has it, else the one that comes nearest to its weight, slant and width.
int nearest_style(const QString& family, const QStringList& styles, const text_font& font) {
    if (const int own = index_ignoring_case(styles, to_qt(font.style)); own >= 0) return own;
    constexpr int other_width = 500;  // a condensed or expanded style is a last resort for a font of the usual width
    const bool wants_other_width = is_narrowed_or_widened(to_qt(font.style));
    int best = styles.isEmpty() ? -1 : 0;
    int best_distance = INT_MAX;
    for (int index = 0; index < styles.size(); ++index) {
        const QString& style = styles[index];
        const int distance = std::abs(QFontDatabase::weight(family, style) - weight_of(font)) +
                             (is_slanted(family, style) != font.italic ? italic_mismatch : 0) +
                             (is_narrowed_or_widened(style) != wants_other_width ? other_width : 0);
        if (distance < best_distance) {
            best = index;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

text_tool_dialog::text_tool_dialog(text_tool_choices& choices, QWidget* parent)
    : CRuggedDialog("Text Tool", "working/editing/index.htm#text", parent),
      families_(QFontDatabase::families()),
      standard_sizes_(QFontDatabase::standardSizes()),
      shown_font_(choices.font) {
    families_.removeIf([](const QString& family) { return QFontDatabase::isPrivateFamily(family); });
    family_ = index_ignoring_case(families_, resolved_family(shown_font_));
    points_ =
        std::clamp(quorin::round_to_int(shown_font_.pixel_size() * points_per_inch / logicalDpiY()), 1, largest_size);
    listed_size_ = static_cast<int>(standard_sizes_.indexOf(points_));

    quorin::dialog_form& lists = form().add_row();
    family_list_ =
        &lists.add_section().add_list("&Font:", family_, entries_of(families_), {.lines = 8}).on_change([this] {
            show_styles_of_family();
        });
    style_list_ = &lists.add_section().add_list("Font st&yle:", style_, {}, {.lines = 8});
    quorin::dialog_form& sizes = lists.add_section();
    size_field_ =
        &sizes.add_count("&Size:", points_, {.min = 1, .max = largest_size, .log_name = "size"}).on_change([this] {
            choose_size_in_list();
        });
    QStringList size_names;
    for (const int size : standard_sizes_) size_names.append(QString::number(size));
    size_list_ =
        &sizes.add_list("", listed_size_, entries_of(size_names), {.lines = 7}).named("Sizes").on_change([this] {
            if (const int chosen = size_list_->index(); chosen >= 0) {
                size_field_->set_value(standard_sizes_.at(chosen));
            }
        });

    form().add_measure("&Height:", choices.height,
                       {.max_length = longest_height, .width = 16, .log_name = "height_text"});
    form().add_check("&Antialias", choices.antialias, {.log_name = "antialias"});
    form().add_text("&Text:", choices.text, {.max_length = longest_text, .width = 40, .log_name = "text"});
    form().on_save([this, &choices] { choices.font = chosen_font(); });

    if (family_ >= 0) {
        styles_ = styles_in_order(families_[family_]);
        style_ = nearest_style(families_[family_], styles_, shown_font_);
        listed_family_ = family_;
    }
    style_list_->set_choices(entries_of(styles_));
}

// The new family's style that is most like the one that was chosen.
void text_tool_dialog::show_styles_of_family() {
    const int family = family_list_->index();
    if (family < 0) return;
    text_font wanted = shown_font_;
    if (const int style = style_list_->index(); listed_family_ >= 0 && style >= 0) {
        wanted.weight = QFontDatabase::weight(families_[listed_family_], styles_[style]);
        wanted.italic = is_slanted(families_[listed_family_], styles_[style]);
        wanted.style = styles_[style].toStdString();
    }
    styles_ = styles_in_order(families_[family]);
    listed_family_ = family;
    style_list_->set_choices(entries_of(styles_));
    style_list_->set_index(nearest_style(families_[family], styles_, wanted));
}

void text_tool_dialog::choose_size_in_list() {
    const std::optional<double> size = size_field_->value();
    size_list_->set_index(size ? static_cast<int>(standard_sizes_.indexOf(quorin::round_to_int(*size))) : -1);
}

// The size in points at the screen's resolution is the height in pixels, and the pixels become heixels.
text_font text_tool_dialog::chosen_font() const {
    text_font font = shown_font_;
    if (family_ >= 0 && family_ < families_.size()) {
        const QString& family = families_[family_];
        font.face = family.toStdString();
        const QString style = styles_.value(style_);
        const int weight = QFontDatabase::weight(family, style);
        font.weight = weight > 0 ? weight : 0;
        font.italic = is_slanted(family, style);
        font.style = style.toStdString();
    }
    font.height = -quorin::round_to_int(points_ * logicalDpiY() / points_per_inch);
    return font;
}

}  // namespace mesaform
