/*
 * Builds a tree of plug-ins and shaders and shows what the chosen one says of itself. The
 * constructor lays out the form, fill_tree() stores in each entry the position of its plug-in or
 * shader, and selected_plugin() and selected_shader() turn the current entry back into an object;
 * at most one of the two finds something. show_selected() fills the readouts when the selection
 * changes, and guarded() runs the work of the buttons. The stored positions hold only while the
 * manager's list and the shader list keep their order.
 */
#include "pluginhost/dialogs/about_plugins_dialog.h"

#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/shaders/shader_plugins.h"
#include "ui/exception_relay.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

// The order is shared with root_of_kind(), which returns an index into this list: MSF_KIND_TOOL
// gives 5, "Tools". "Shaders" has to stay last, because fill_tree() hangs the shader categories
// under roots.back().
constexpr std::array<const char*, 10> root_titles = {
    "Heightfield formats", "Inputters", "Outputters", "Reporters", "Filters and generators", "Tools",
    "Selectors",           "Viewers",   "Renderers",  "Shaders",
};
// Indexed by shader_category(), so the two must change together.
constexpr std::array<const char*, 3> shader_titles = {"Bumpmappers", "Colorizers", "Backgrounders"};
constexpr int position_role = Qt::UserRole;             // in the plug-in list
// With a role of its own for each list, an item shows by the role that is set whether it stands
// for a plug-in or a shader; headings have neither.
constexpr int shader_position_role = Qt::UserRole + 1;  // in the shader list

std::size_t shader_category(const shader_plugin& shader) {
    switch (shader.kind()) {
        case shader_class::bumpmapper: return 0;
        case shader_class::colorizer: return 1;
        case shader_class::backgrounder: return 2;
    }
    // A value outside the three still needs a valid index, so it is listed with the colorizers.
    return 1;
}

// Under its category, in alphabetical order.
void insert_sorted(QTreeWidgetItem& parent, QTreeWidgetItem* item) {
    // QString's < goes by character codes, so "Zebra" comes before "apple". A name equal to one
    // already there goes in front of it.
    int place = 0;
    while (place < parent.childCount() && parent.child(place)->text(0) < item->text(0)) ++place;
    parent.insertChild(place, item);
}

// The four texts that the dialog shows of a plug-in or a shader, as its about query gives them.
template <class Described>
std::array<std::string, 4> about_texts(Described& chosen) {
    // All four buffers are sized for the description and a closing null, so none of the other
    // lengths may exceed MSF_ABOUT_DESCRIPTION_LENGTH.
    std::array<std::array<char, MSF_ABOUT_DESCRIPTION_LENGTH + 1>, 4> texts{};
    const std::array<about_request, 4> requests{{
        {MSF_ABOUT_DESCRIPTION, texts[0].data(), MSF_ABOUT_DESCRIPTION_LENGTH},
        {MSF_ABOUT_COMPANY, texts[1].data(), MSF_ABOUT_COMPANY_LENGTH},
        {MSF_ABOUT_AUTHOR, texts[2].data(), MSF_ABOUT_AUTHOR_LENGTH},
        {MSF_ABOUT_COPYRIGHT, texts[3].data(), MSF_ABOUT_COPYRIGHT_LENGTH},
    }};
    // Asked in one call, since plugin::about_query() holds a single use for all its requests; four
    // calls could load and initialise an idle plug-in four times.
    chosen.about_query(requests);
    return {texts[0].data(), texts[1].data(), texts[2].data(), texts[3].data()};
}

// The root of each kind that the tree shows, by its place in root_titles; -1 for the others.
int root_of_kind(int32_t kind) {
    switch (kind) {
        case MSF_KIND_HEIGHTFIELD_FORMAT: return 0;
        case MSF_KIND_INPUTTER: return 1;
        case MSF_KIND_OUTPUTTER: return 2;
        case MSF_KIND_REPORTER: return 3;
        case MSF_KIND_FILTER: return 4;
        case MSF_KIND_TOOL: return 5;
        case MSF_KIND_SELECTOR: return 6;
        case MSF_KIND_VIEWER: return 7;
        case MSF_KIND_RENDERER: return 8;
        default: return -1;
    }
}

// Where a word ends: a letter or digit goes on with it, and so does every byte of a character beyond ASCII.
bool ends_word(std::string_view text, std::size_t at) {
    if (at >= text.size()) return true;
    // A plain char may be negative beyond ASCII, and std::isalnum() must not be given such a
    // value.
    const auto next = static_cast<unsigned char>(text[at]);
    return next < 0x80 && std::isalnum(next) == 0;
}

// Each of the words, each with its blank before it, where it stands as a word of its own: "Ramp import" gives
// "Ramp", while "Probe Inputter" keeps its name.
std::string without_words(std::string text, std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words) {
        // In "Probe Inputter", " Input" is found at 5 and would end at 11, where another "t"
        // follows, so the search goes on from 11 and the name stays whole.
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
            if (ends_word(text, at + word.size())) {
                // `at` stays where it is, because the text after the word has moved up to it and
                // may begin with the same word again.
                text.erase(at, word.size());
            } else {
                at += word.size();
            }
        }
    }
    return text;
}

std::string item_text(const plugin& each) {
    std::string text =
        quorin::format_text("%s %d.%d", each.display_name().c_str(), each.major_version(), each.minor_version());
    switch (each.kind) {
        case MSF_KIND_OUTPUTTER: return without_words(std::move(text), {" export", " Export", " output", " Output"});
        case MSF_KIND_INPUTTER: return without_words(std::move(text), {" import", " Import", " input", " Input"});
        case MSF_KIND_HEIGHTFIELD_FORMAT: {
            const auto* format = dynamic_cast<const hf_format_plugin*>(&each);
            // A plug-in of this kind that is not an hf_format_plugin has no direction to show and
            // is listed as read-only.
            const int32_t direction = format ? format->direction : MSF_FORMAT_READ_ONLY;
            const char* mode = direction == MSF_FORMAT_WRITE_ONLY   ? "write-only"
                               : direction == MSF_FORMAT_READ_WRITE ? "read/write"
                                                                    : "read-only";
            return text + " (" + mode + ")";
        }
        default: return text;
    }
}

// A text object is shown like a character string.
void report_failure() {
    // Call this from a catch block only: the bare throw raises the current exception again to sort
    // it by type, and without one it ends the program.
    try {
        throw;
    } catch (const quorin::string_error& error) {
        quorin::report_error(error.text);
    } catch (...) {
        quorin::report_current_exception();
    }
}

}  // namespace

about_plugins_dialog::about_plugins_dialog(const plugin_manager* manager)
    : CRuggedDialog("About Plug-ins", "dialogs/about_plugins.htm"), manager_(manager), tree_(new QTreeWidget) {
    try {
        set_title(quorin::format_text("About %s Plug-ins", program_name().c_str()));
    } catch (...) {
        // The plain title stays.
    }
    set_resizable();
    tree_->setHeaderHidden(true);
    tree_->setMinimumSize(360, 220);
    tree_->setObjectName("Plug-ins");
    form().add_note("Currently loaded plug-ins:");
    form().add_widget("", tree_);

    // A heading has nothing to ask, so the buttons wait for a plug-in or a shader.
    const auto chosen = [this] { return selected_plugin() || selected_shader(); };
    quorin::dialog_form& buttons = form().add_row();
    quorin::widget_item& about =
        buttons.add_button("About...", [this] { guarded(&plugin::show_about_box, &shader_plugin::show_about_box); })
            .enabled_when(chosen);
    buttons.add_button("&Help", [this] { guarded(&plugin::open_documentation, &shader_plugin::open_documentation); })
        .enabled_when(chosen);
    buttons.add_button("&Support", [this] { guarded(&plugin::open_support_url, &shader_plugin::open_support_url); })
        .enabled_when(chosen);

    description_ = &form().add_readout("Function:");
    vendor_ = &form().add_readout("Vendor:");
    author_ = &form().add_readout("Author:");
    rights_ = &form().add_readout("Copyright:");
    module_ = &form().add_readout("DLL:");

    remove_cancel_button();
    ok_button()->setText("Close");
    // Return asks the chosen plug-in about itself; the dialog stays until Close or Escape.
    static_cast<QPushButton*>(about.control())->setDefault(true);

    fill_tree();
    // Connected only after the tree is filled, so that show_selected() never runs on a half-built
    // one.
    connect(tree_, &QTreeWidget::currentItemChanged, this, quorin::relayed([this] { show_selected(); }));
    // The first item is a heading, so the dialog opens with blank readouts.
    if (QTreeWidgetItem* first = tree_->topLevelItem(0)) tree_->setCurrentItem(first);
    show_selected();
}

void about_plugins_dialog::fill_tree() {
    std::vector<QTreeWidgetItem*> roots;
    for (const char* title : root_titles) {
        roots.push_back(new QTreeWidgetItem(tree_, {quorin::to_qt(title)}));
    }
    std::vector<QTreeWidgetItem*> categories;
    for (const char* title : shader_titles)
        categories.push_back(new QTreeWidgetItem(roots.back(), {quorin::to_qt(title)}));

    // Without a manager the plug-in headings stay empty, but the shaders are still listed.
    const std::size_t count = manager_ ? manager_->size() : 0;
    for (std::size_t position = 0; position < count; ++position) {
        const plugin& each = *manager_->plugin_at(position);
        const int root = root_of_kind(each.kind);
        // Kinds without a root are left out here; the shaders below come from shader_list()
        // instead.
        if (root < 0) continue;
        auto* item = new QTreeWidgetItem(roots[static_cast<std::size_t>(root)], {quorin::to_qt(item_text(each))});
        // The position in the manager, not the row in the tree: skipped kinds and the grouping by
        // root make the two differ.
        item->setData(0, position_role, static_cast<qulonglong>(position));
    }

    const std::span<const std::unique_ptr<shader_plugin>> shaders = shader_list();
    for (std::size_t position = 0; position < shaders.size(); ++position) {
        const shader_plugin& each = *shaders[position];
        // Made without a parent, as a parent given here would append it at once; insertChild()
        // then places it and hands it to the tree.
        auto* item = new QTreeWidgetItem(QStringList{quorin::to_qt(each.name())});
        item->setData(0, shader_position_role, static_cast<qulonglong>(position));
        insert_sorted(*categories[shader_category(each)], item);
    }
    tree_->expandAll();
}

// Nothing for a root, for a category of the shaders, or without a selection.
plugin* about_plugins_dialog::selected_plugin() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    // An invalid role value marks headings and shaders. Without this test it would convert to 0
    // and select the first plug-in.
    if (!item || !item->parent() || !item->data(0, position_role).isValid() || !manager_) return nullptr;
    return manager_->plugin_at(item->data(0, position_role).toULongLong());
}

// Nothing unless a shader of the list is selected.
shader_plugin* about_plugins_dialog::selected_shader() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item || !item->data(0, shader_position_role).isValid()) return nullptr;
    const std::span<const std::unique_ptr<shader_plugin>> shaders = shader_list();
    const qulonglong position = item->data(0, shader_position_role).toULongLong();
    // The list is fetched anew at each call, so the stored position is checked against its present
    // size.
    return position < shaders.size() ? shaders[position].get() : nullptr;
}

void about_plugins_dialog::show_selected() {
    // Blanked before anything is asked, so that a heading or a failed query doesn't leave the
    // texts of the former selection on show.
    for (quorin::label_item* value : {description_, vendor_, author_, rights_, module_}) value->set_text("");
    form().refresh_items();
    plugin* const chosen = selected_plugin();
    shader_plugin* const shader = chosen ? nullptr : selected_shader();
    if (!chosen && !shader) return;
    try {
        // All four texts arrive before the first is shown, so a query that fails halfway fills in
        // none of them.
        const std::array<std::string, 4> texts = chosen ? about_texts(*chosen) : about_texts(*shader);
        description_->set_text(texts[0]);
        vendor_->set_text(texts[1]);
        author_->set_text(texts[2]);
        rights_->set_text(texts[3]);
        module_->set_text(chosen ? "plugins/" + chosen->module_file_name()
                                 : "plugins/shaders/" + shader->library().file_name());
    } catch (...) {
        report_failure();
    }
}

// Each button passes a pair of member functions for the same work, and the selection decides which
// one runs. With a heading selected, neither does.
void about_plugins_dialog::guarded(void (plugin::*operation)(), void (shader_plugin::*shader_operation)()) {
    plugin* const chosen = selected_plugin();
    shader_plugin* const shader = chosen ? nullptr : selected_shader();
    try {
        if (chosen)
            (chosen->*operation)();
        else if (shader)
            (shader->*shader_operation)();
    } catch (...) {
        report_failure();
    }
}

}  // namespace mesaform
