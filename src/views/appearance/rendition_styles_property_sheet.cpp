/*
 * Lets the user edit three render styles in tabbed pages and writes them back after OK. Each page
 * owns a copy of its style, and one section of it at a time is in the controls, so values move
 * into the copy before a section is replaced, a tab is left or OK is accepted. The sheet expects
 * add_pages, then set_active_page, then confirmed, and apply_pages after an OK; until that last
 * call the caller's records are untouched. Which section each kind of page showed last outlives
 * the sheet in a static array, as does the page last confirmed.
 */
#include "views/appearance/rendition_styles_property_sheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/doc.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/files/folders.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/exception_relay.h"
#include "ui/pictures.h"
#include "views/appearance/appearance_keys.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

// The three texts differ on purpose of use: caption is the tab's label, name the widget's object
// name and log_name the word in the command log, so the second page reads "While Navigating" on
// screen and "Navigation" in the log.
struct page_description {
    const char* caption;
    const char* name;
    const char* log_name;
};

// Indexed by the value of renderstyle_page_kind, so the rows must keep the enum's order.
constexpr std::array<page_description, 3> page_descriptions = {{
    {"Normal", "NormalDrawingPage", "Normal"},
    {"While Navigating", "FlightDrawingPage", "Navigation"},
    {"While Editing", "EditDrawingPage", "Edit"},
}};

constexpr int section_icon_size = 28;  // the cells of the strip
constexpr int section_button_size = 32;

// text serves as both the object name and the accessible name of a section's button, since the
// button itself shows just an icon.
struct section_description {
    const char* text;
    const char* tip;
};

// A row's position is the section's number everywhere: the button's id, the cell in the icon
// strip, the number in va_<n>.xml and the argument of scene_section_keys. Moving a row means
// moving all of these. Tools stays last, because pages other than the editing one stop at five.
constexpr std::array<section_description, scene_section_count> section_descriptions = {{
    {"General", "General: representation, lighting and clipping"},
    {"Heightfield", "Heightfield: how the heightfield is drawn"},
    {"Water", "Water: how the water is drawn"},
    {"Fog", "Fog"},
    {"Elements", "Other elements: background, markers, light, reference shapes and bounding box"},
    {"Tools", "Editing aids: brush reticle and cursor"},
}};

const page_description& description_of(renderstyle_page_kind kind) {
    return page_descriptions[static_cast<std::size_t>(kind)];
}

}  // namespace

// ---- A page ----

std::array<int, 3> renderstyle_page::remembered_sections{};

// Builds the button row but shows no section, because aspects is not filled yet; start() does that
// later. section_ works on the layout made inside body_, so body_ has to stay declared before
// section_.
renderstyle_page::renderstyle_page(renderstyle_page_kind kind)
    : kind_(kind), section_buttons_(new QButtonGroup(this)), body_(new QWidget), section_(*new QVBoxLayout(body_)) {
    setObjectName(description_of(kind).name);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    const QImage strip =
        quorin::load_picture("icons/scene_view_aspects.tif", quorin::app_folder(), devicePixelRatioF());
    // QImage::copy counts in the image's own pixels, not in logical ones. With a picture ratio of
    // 2 a cell is 28 * 2 = 56 pixels, and section 3 is cut from x = 168.
    const auto cell = static_cast<int>(section_icon_size * strip.devicePixelRatio());
    bar->setSpacing(0);
    for (int i = 0; i < section_count(); ++i) {
        // A half button's gap sets off the general section and the editing page's own.
        if (i == 1 || i == 5) bar->addSpacing(section_button_size / 2);
        const section_description& section = section_descriptions[static_cast<std::size_t>(i)];
        auto* button = new QToolButton;
        button->setObjectName(section.text);
        button->setAccessibleName(section.text);
        button->setToolTip(section.tip);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(QPixmap::fromImage(strip.copy(i * cell, 0, cell, cell)));
        button->setIconSize({section_icon_size, section_icon_size});
        button->setFixedSize(section_button_size, section_button_size);
        // The id is the section number, which idClicked hands straight to select_section.
        section_buttons_->addButton(button, i);
        bar->addWidget(button);
    }
    bar->addStretch();
    bar->addSpacing(16);
    save_button_ = new QPushButton("Save...");
    load_button_ = new QPushButton("Load...");
    save_button_->setToolTip("Save this rendering style to a file");
    load_button_->setToolTip("Load a rendering style from a file");
    bar->addWidget(save_button_);
    bar->addSpacing(4);
    bar->addWidget(load_button_);
    connect(save_button_, &QPushButton::clicked, this, [this] { save_file(); });
    connect(load_button_, &QPushButton::clicked, this, [this] { load_file(); });
    connect(section_buttons_, &QButtonGroup::idClicked, this, [this](int id) { select_section(id); });

    // A section's controls start 20 pixels below the row of its buttons.
    layout->setSpacing(0);
    body_->layout()->setContentsMargins(0, 20, 0, 0);
    layout->addWidget(body_);
    layout->addStretch();
}

// Call it once aspects holds the page's style: showing a section fills the controls from there.
void renderstyle_page::start() {
    select_section(remembered_sections[static_cast<std::size_t>(kind_)]);
}

void renderstyle_page::select_section(int index) {
    // setChecked does not emit idClicked, so this cannot come back here through the connection.
    // The group is exclusive, so the button checked before is released.
    if (QAbstractButton* button = section_buttons_->button(index)) button->setChecked(true);
    show_section(index);
}

// With to_record true the controls' values go into aspects, with false the other way. The keys
// confine the exchange to one section.
void renderstyle_page::exchange(int section, bool to_record) {
    section_.exchange(aspects, scene_section_keys(section), to_record);
}

void renderstyle_page::show_section(int index) {
    // Choosing the section already shown changes nothing, so values typed there stay in the
    // controls.
    if (index == current_section_) return;
    quorin::run_guarded([&] {
        // This has to come before section_.show, which puts another section in body_. The first
        // time current_section_ is -1 and there is nothing to take.
        if (current_section_ >= 0) exchange(current_section_, true);
        const auto file = aspect_layout_file("va_scene", quorin::format_text("va_%d.xml", index));
        // They belong to the section shown, so a page left empty has none.
        const bool shown = section_.show(file, *body_);
        save_button_->setVisible(shown);
        load_button_->setVisible(shown);
        if (!shown) return;
        current_section_ = index;
        remembered_sections[static_cast<std::size_t>(kind_)] = index;
        exchange(index, false);
        // Sections have their own layouts, so the window is fitted to the new one.
        if (QWidget* top = window()) top->adjustSize();
    });
}

// Just the shown section needs reading, since the others were read when they were left, but the
// check covers the whole style. A refusal can therefore name a section that is not on screen; it
// is selected first, so that its field exists when section_.refuse looks for it.
bool renderstyle_page::take_values() {
    if (current_section_ >= 0) exchange(current_section_, true);
    if (const auto refusal = check_scene_style(aspects, kind_ == renderstyle_page_kind::editing)) {
        select_section(refusal->section);
        section_.refuse(*refusal);
        return false;
    }
    // The kind doubles as the tab index, 0 to 2, which is how the next sheet can reopen on this
    // page. It is not reached after a refusal.
    if (active_page_out) *active_page_out = static_cast<int>(kind_);
    return true;
}

void renderstyle_page::save_file() {
    quorin::run_guarded([this] {
        // Values that fail the check are refused before a file is asked for, so they are not
        // written.
        if (!take_values()) return;
        if (const auto path = choose_style_file(quorin::file_access::save)) aspects.exchange_file(*path, true);
    });
}

void renderstyle_page::load_file() {
    quorin::run_guarded([this] {
        const auto path = choose_style_file(quorin::file_access::open);
        if (!path) return;
        // The file goes into the page's own copy, and the controls of the shown section are then
        // refilled, dropping what was typed there. Other sections pick up the loaded values when
        // they are shown. The check waits for the next take_values.
        aspects.exchange_file(*path, false);
        if (current_section_ >= 0) exchange(current_section_, false);
    });
}

// ---- The sheet ----

rendition_styles_property_sheet::rendition_styles_property_sheet(std::string_view caption)
    : CRuggedDialog(caption, "viewing/scene_appearance.htm"), tabs_(new QTabWidget) {
    set_log_name("rendition_styles_property_sheet");
    // In the enum's order, which the records of add_pages and apply_pages follow too.
    pages_ = {new normal_renderstyle_page, new flight_renderstyle_page, new editing_renderstyle_page};
    form().add_widget("", tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, quorin::relayed([this] { leave_page(tabs_->currentIndex()); }));
}

void rendition_styles_property_sheet::add_pages(std::span<view_aspects* const> records) {
    for (std::size_t i = 0; i < records.size() && i < pages_.size(); ++i) {
        renderstyle_page& shown = *pages_[i];
        shown.aspects = *records[i];
        shown.active_page_out = &active_page;
        // Adding the first tab makes it current and would signal that; the blocker keeps
        // leave_page from running while the pages are being filled. addTab also makes the tab
        // widget the page's owner.
        const QSignalBlocker quiet(tabs_);
        tabs_->addTab(&shown, description_of(shown.page_kind()).caption);
    }
}

// Needs the tabs to exist, so it comes after add_pages. An index outside them is ignored and the
// first page stays in front. With the signal blocked, shown_page_ has to be set by hand.
void rendition_styles_property_sheet::set_active_page(int index) {
    if (index < 0 || index >= tabs_->count()) return;
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(index);
    shown_page_ = index;
}

void rendition_styles_property_sheet::OnInitDialog() {
    for (int i = 0; i < tabs_->count(); ++i) page(i).start();
    // The page takes no focus from Tab, so Tab would never come back to it: its first control has the focus instead.
    QWidget& shown = page(shown_page_);
    // The focus chain is a ring that leads out of the page, and isAncestorOf is false for the page
    // itself, so the walk ends after the page's last descendant. isVisibleTo judges visibility
    // within the dialog, even if that is not on screen yet.
    for (QWidget* each = shown.nextInFocusChain(); shown.isAncestorOf(each); each = each->nextInFocusChain()) {
        if ((each->focusPolicy() & Qt::TabFocus) && each->isEnabled() && each->isVisibleTo(this))
            return each->setFocus();
    }
    shown.setFocus();
}

// A page is left only with values that pass its checks.
void rendition_styles_property_sheet::leave_page(int next) {
    if (next == shown_page_) return;
    // The tab widget has already switched when this runs, so a refusal has to switch it back,
    // silently, to the page whose values failed.
    if (!page(shown_page_).take_values()) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(shown_page_);
        return;
    }
    shown_page_ = next;
}

void rendition_styles_property_sheet::OnOK() {
    // The shown page is enough: the others passed their checks when they were left, or were never
    // in front and were not edited.
    if (page(shown_page_).take_values()) CRuggedDialog::OnOK();
}

void rendition_styles_property_sheet::apply_pages(std::span<view_aspects* const> records) const {
    for (std::size_t i = 0; i < records.size() && i < pages_.size(); ++i) {
        *records[i] = pages_[i]->aspects;
        quorin::command_log().write_message("%s rendition style being set:\n",
                                            description_of(pages_[i]->page_kind()).log_name);
    }
}

// ---- The command ----

void edit_scene_appearance(view& shown) {
    // The page that was in front at the last OK, in any view.
    static int appearance_page = 0;

    scene_pane& scene = shown.scene();
    // The order Normal, Navigation, Edit is what add_pages and apply_pages pair with the pages.
    const std::array<view_aspects*, 3> records = {&scene.aspects, &shown.document().nav_appearance,
                                                  &shown.document().edit_appearance};
    // Full copies, because apply_pages writes through the pointers and the comparisons below need
    // the old values.
    const std::array<view_aspects, 3> before = {*records[0], *records[1], *records[2]};

    rendition_styles_property_sheet sheet("Scene Appearance");
    sheet.add_pages(records);
    sheet.set_active_page(appearance_page);
    if (!sheet.confirmed()) return;
    // OnOK took the front page's values last, so active_page now names that page. A cancelled
    // sheet leaves the remembered page alone.
    appearance_page = sheet.active_page;
    sheet.apply_pages(records);
    // The document's file keeps the other two, so closing it must offer to save them.
    if (*records[1] != before[1] || *records[2] != before[2]) shown.document().mark_changed();
    if (scene.aspects == before[0]) return;  // the other two styles are drawn only when they are needed
    scene.appearance_changed(display_change::recolour);
}

}  // namespace mesaform
