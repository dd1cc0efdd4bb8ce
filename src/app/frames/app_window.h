// The main window: the menu bar, the toolbars and panels, the status bars, and the document windows between them.
#pragma once

#include <QMainWindow>
#include <memory>
#include <vector>

#include "app/frames/status_panes.h"
#include "foundation/objects/notifier.h"
#include "ui/commands/command_menus.h"
#include "views/main_window_services.h"

class QMdiArea;

namespace mesaform {

class doc;
class globals_panel;
struct new_document_memory;
class tool_settings_panel;
class user_toolbar;
class viewframe;

class app_window : public QMainWindow, public main_window_services, private quorin::listener {
public:
    struct bars {
        QToolBar* main;
        QToolBar* global_elevations;
        QToolBar* tool_settings;
        QToolBar* tools;
        QToolBar* brushes;
        QToolBar* plugin_tools;  // only once a tool plug-in has been registered
    };

    // The commands must be in the table already. It becomes their target, and the views' main window.
    app_window();
    ~app_window() override;

    // ---- Document windows ----

    // Opens a window on the document, maximised unless the user has put the others in a smaller size.
    view& show_document(std::shared_ptr<doc> document);

    std::vector<viewframe*> frames() const;  // oldest first
    std::vector<viewframe*> frames_of(const doc& document) const;
    viewframe* active_frame() const { return active_frame_; }
    void activate(viewframe& frame);

    // With all its windows. Asks about unsaved changes first, and answers whether it was closed.
    bool close_document(doc& document);
    void discard_document(doc& document);  // without asking

    QMdiArea& workspace() const { return *workspace_; }

    // What File > New counts and remembers while the window lasts.
    new_document_memory& new_documents() { return *new_documents_; }

    // ---- Bars ----

    const bars& toolbars() const { return bars_; }
    void toggle_status_bars();
    void switch_toolbar_sides();

    // ---- For the views and tools ----

    view* active_view() override;
    void view_activated(view& active) override;
    void show_global_elevations() override;
    void refresh_tool_ui() override;
    void focus_tool_settings() override;
    void open_dropped_files(std::span<const quorin::pathspec> files) override;
    view* open_document_window(std::shared_ptr<doc> document) override { return &show_document(std::move(document)); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void clear_status_bar();

    void create_workspace();
    void create_toolbars();
    void take_first_size();
    QToolBar* add_bar(const char* title, Qt::ToolBarArea area, Qt::ToolBarAreas allowed = Qt::AllToolBarAreas);
    QList<QAction*> make_menus(const quorin::menu_items& layout);
    void rebuild_menus();
    void rebuild_plugin_toolbar();
    void follow_plugin_tools();
    void watch_the_desktop();

    void follow_active_frame();
    static void end_stroke_before_asking();
    void close_without_asking(const std::vector<viewframe*>& frames);
    void on_notify(int code, void* param) override;
    void reload_changed_files();

    QMdiArea* workspace_ = nullptr;
    viewframe* active_frame_ = nullptr;
    bars bars_{};
    globals_panel* globals_ = nullptr;
    tool_settings_panel* tool_settings_ = nullptr;
    user_toolbar* plugin_tools_ = nullptr;
    status_panes status_panes_;
    QList<QAction*> start_menus_;
    QList<QAction*> document_menus_;
    bool files_may_have_changed_ = false;
    std::unique_ptr<new_document_memory> new_documents_;
};

}  // namespace mesaform
