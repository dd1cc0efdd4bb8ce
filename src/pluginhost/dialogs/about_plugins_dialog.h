// Help > About Plug-ins: every registered plug-in and shader in a tree by kind, with what the selected one says of
// itself, and buttons for its own about box, documentation and support page.
#pragma once

#include "ui/dialogs/rugged_dialog.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace mesaform {

class plugin;
class plugin_manager;
class shader_plugin;

class about_plugins_dialog : public quorin::CRuggedDialog {
public:
    explicit about_plugins_dialog(const plugin_manager* manager);

private:
    void fill_tree();
    plugin* selected_plugin() const;
    shader_plugin* selected_shader() const;
    void show_selected();
    // Runs a button's work on the selected plug-in or shader; what it throws is reported, and the dialog stays open.
    void guarded(void (plugin::*operation)(), void (shader_plugin::*shader_operation)());

    const plugin_manager* manager_;
    QTreeWidget* tree_;
    quorin::label_item* description_;
    quorin::label_item* vendor_;
    quorin::label_item* author_;
    quorin::label_item* rights_;
    quorin::label_item* module_;
};

}  // namespace mesaform
