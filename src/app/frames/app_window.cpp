#include "app/frames/app_window.h"

#include <QApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/files/file_commands.h"
#include "app/files/new_document.h"
#include "app/files/recent_files.h"
#include "app/frames/globals_panel.h"
#include "app/frames/menu_layout.h"
#include "app/frames/user_toolbar.h"
#include "app/frames/viewframe.h"
#include "app/frames/window_commands.h"
#include "document/doc.h"
#include "document/file/doc_file.h"
#include "document/open_documents.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "images/textures/shared_bitmap_system.h"
#include "platform/screen/display_traits.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_menus.h"
#include "pluginhost/plugin_tools.h"
#include "settings/prefs.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "ui/commands/command_table.h"
#include "ui/idle.h"
#include "ui/pictures.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_text.h"
#include "ui/ui_text.h"
#include "views/input/pointer_input_context.h"
#include "views/view.h"

namespace mesaform {

app_window::app_window() : status_panes_(*statusBar()), new_documents_(std::make_unique<new_document_memory>()) {
    setWindowTitle(quorin::to_qt(get_app_identity().text(quorin::identity_text::app_title_long)));
    QApplication::setWindowIcon(quorin::load_action_icon("program"));
    setAcceptDrops(true);
    set_message_bar(statusBar());
    set_main_window(this);

    quorin::command_table& table = quorin::commands();
    table.targets().provide<app_window>(quorin::route_level::frame, [this] { return this; });
    table.targets().provide<viewframe>(quorin::route_level::frame, [this] { return active_frame_; });
    table.targets().provide<doc>(quorin::route_level::document, get_active_document);
    table.on_failure([] { set_status_text("_"); });

    create_workspace();
    create_toolbars();
    rebuild_menus();
    rebuild_plugin_toolbar();
    // A key works whichever menu bar shows; a command that needs a document is disabled without one.
    for (const std::string& id : table.ids()) addAction(table.action(id));
    read_recent_files();
    show_recent_files();
    watch_the_desktop();
    quorin::idle_notifier().add_listener(this);
    plugin_host_notifier().add_listener(this);
    take_first_size();
}

app_window::~app_window() {
    quorin::idle_notifier().remove_listener(this);
    plugin_host_notifier().remove_listener(this);
    close_without_asking(frames());
    workspace_->disconnect(this);
    delete takeCentralWidget();  // the views, while what they call on is still whole

    quorin::commands().targets().provide<app_window>(quorin::route_level::frame, {});
    quorin::commands().targets().provide<viewframe>(quorin::route_level::frame, {});
    set_main_window(nullptr);
}

// Four fifths of the screen, and taller where the screen has room for the tool columns to show every button.
void app_window::take_first_size() {
    const QSize room = screen()->availableSize();
    resize(room * 0.8);
    layout()->activate();
    int shortfall = 0;
    for (const QToolBar* column : {bars_.tools, bars_.brushes}) {
        shortfall = std::max(shortfall, column->sizeHint().height() - column->height());
    }
    if (shortfall > 0) resize(width(), std::min(room.height(), height() + shortfall));
}

void app_window::create_workspace() {
    workspace_ = new QMdiArea;
    connect(workspace_, &QMdiArea::subWindowActivated, this,
            [this] { quorin::run_guarded([this] { follow_active_frame(); }); });

    auto* column = new QVBoxLayout(new QWidget);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(workspace_, 1);
    column->addWidget(new quorin::auxilliary_status_bar);
    setCentralWidget(column->parentWidget());
}

void app_window::create_toolbars() {
    constexpr auto top_or_bottom = Qt::TopToolBarArea | Qt::BottomToolBarArea;
    bars_.main = add_bar("Main", Qt::TopToolBarArea);
    bars_.global_elevations = add_bar("Global Elevations", Qt::TopToolBarArea, top_or_bottom);
    addToolBarBreak(Qt::TopToolBarArea);
    bars_.tool_settings = add_bar("Current Tool Properties", Qt::TopToolBarArea, top_or_bottom);
    bars_.tools = add_bar("Tools", Qt::RightToolBarArea);
    addToolBarBreak(Qt::RightToolBarArea);
    bars_.brushes = add_bar("Tool Brush Sizes", Qt::RightToolBarArea);

    quorin::fill_toolbar(*bars_.main, main_toolbar_items());
    quorin::fill_toolbar(*bars_.tools, tools_toolbar_items());
    quorin::fill_toolbar(*bars_.brushes, brush_toolbar_items());
    bars_.global_elevations->addWidget(globals_ = new globals_panel);
    bars_.tool_settings->addWidget(tool_settings_ = new tool_settings_panel);
    connect(tool_settings_, &QWidget::windowTitleChanged, bars_.tool_settings, &QWidget::setWindowTitle);
}

// Made when the first tool plug-in is there, and rebuilt after Reload Plug-ins; hidden while there is none.
void app_window::rebuild_plugin_toolbar() {
    const std::vector<plugin_tool_button> rows = plugin_tool_buttons();
    if (rows.empty() && !bars_.plugin_tools) return;
    if (!bars_.plugin_tools) {
        bars_.plugin_tools = add_bar("Plug-in Tools", Qt::TopToolBarArea);
        // Ahead of the tool's settings, whose width changes with every tool: the buttons stay where they are.
        insertToolBar(bars_.tool_settings, bars_.plugin_tools);
        bars_.plugin_tools->addWidget(plugin_tools_ = new user_toolbar);
        plugin_tools_->on_command = [](int command_id) {
            if (QAction* action = quorin::commands().action(plugin_command_name(command_id))) action->trigger();
        };
        connect(bars_.plugin_tools, &QToolBar::orientationChanged, plugin_tools_, &user_toolbar::set_orientation);
    }
    plugin_tools_->attach(rows);
    bars_.plugin_tools->setVisible(!rows.empty());
    follow_plugin_tools();
    plugin_tools_->enable_buttons(active_frame_ != nullptr);  // at once: no change of the open documents may follow
}

// A plug-in tool's button is down while its tool is current, and the buttons work only with a document open.
void app_window::follow_plugin_tools() {
    if (!plugin_tools_) return;
    for (const auto& button : plugin_tools_->buttons()) {
        const plugin* owner = plugins() ? plugins()->find_by_command(button->get_command()) : nullptr;
        const bool current =
            owner && owner->tool_index >= 0 && static_cast<int>(toolbox().current_tool_id()) == owner->tool_index;
        if (button->is_down() != current && QApplication::mouseButtons() == Qt::NoButton) button->set_down(current);
    }
    const bool open = active_frame_ != nullptr;
    if (plugin_tools_->buttons_enabled() != open) plugin_tools_->enable_buttons(open);
}

QToolBar* app_window::add_bar(const char* title, Qt::ToolBarArea area, Qt::ToolBarAreas allowed) {
    // The buttons' pictures are 16 pixels, not the style's larger ones: so the two tool columns fit beside the
    // workspace of a window on a small screen without hiding their last buttons behind the bar's extension.
    constexpr QSize button_picture(16, 16);
    auto* bar = new QToolBar(title, this);
    bar->setIconSize(button_picture);
    bar->setObjectName(title);
    bar->setAllowedAreas(allowed);
    addToolBar(area, bar);
    return bar;
}

// With the items of the plug-ins that are loaded now; the bar shows the menus that it showed.
void app_window::rebuild_menus() {
    const bool showing_documents = active_frame_ != nullptr;
    add_plugin_commands(plugins());
    if (plugins()) plugins()->menus_stale = false;
    document_menus_ = make_menus(document_menus());
    start_menus_ = make_menus(start_menus());
    menuBar()->clear();
    menuBar()->addActions(showing_documents ? document_menus_ : start_menus_);
}

// They stay in the bar until the next ones are made or shown.
QList<QAction*> app_window::make_menus(const quorin::menu_items& layout) {
    menuBar()->clear();
    quorin::fill_menu_bar(*menuBar(), layout);
    return menuBar()->actions();
}

void app_window::watch_the_desktop() {
    // The files are looked at in the next idle pass, when no dialog is open and no edit is under way.
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) return;
        files_may_have_changed_ = true;
        quorin::request_idle_pass();
    });
    connect(qApp, &QApplication::primaryScreenChanged, this, [](QScreen* screen) {
        if (!screen || quorin::display_is_adequate()) return;
        quorin::message_box(
            "You have changed the display settings to a color depth that this program does not explicitly "
            "support. While document data may still be visible, it will appear incorrect until the "
            "display's previous color depth setting is restored.",
            quorin::message_kind::warning);
    });
}

view& app_window::show_document(std::shared_ptr<doc> document) {
    const bool maximised = !active_frame_ || active_frame_->isMaximized();
    auto made = std::make_unique<viewframe>(std::move(document));
    made->view().initial_update();

    viewframe& frame = *made;
    frame.may_close = [this, &frame] {
        end_stroke_before_asking();
        return frames_of(*frame.document()).size() > 1 || save_modified(*frame.document());
    };
    frame.on_closed = [this, &frame] {
        // What the status bar said was about the document that has gone.
        if (frames_of(*frame.document()).empty()) clear_status_bar();
        follow_active_frame();
    };
    workspace_->addSubWindow(made.release());
    frame.resize(frame.sizeHint());
    maximised ? frame.showMaximized() : frame.show();
    activate(frame);
    frame.view().place_first_camera();
    return frame.view();
}

std::vector<viewframe*> app_window::frames() const {
    std::vector<viewframe*> open;
    for (QMdiSubWindow* window : workspace_->subWindowList()) {
        auto* frame = dynamic_cast<viewframe*>(window);
        if (frame && !frame->is_closed()) open.push_back(frame);
    }
    return open;
}

std::vector<viewframe*> app_window::frames_of(const doc& document) const {
    std::vector<viewframe*> showing = frames();
    std::erase_if(showing, [&](const viewframe* frame) { return frame->document().get() != &document; });
    return showing;
}

void app_window::activate(viewframe& frame) {
    if (frame.isMinimized()) frame.showNormal();
    workspace_->setActiveSubWindow(&frame);
    follow_active_frame();
}

// Qt has no active window while another program is in front; for us the one that was stays active.
void app_window::follow_active_frame() {
    const std::vector<viewframe*> open = frames();
    const auto is_open = [&](QMdiSubWindow* window) { return std::ranges::count(open, window) > 0; };
    viewframe* current = open.empty() ? nullptr : open.back();
    if (is_open(active_frame_)) current = active_frame_;
    if (is_open(workspace_->currentSubWindow())) current = static_cast<viewframe*>(workspace_->currentSubWindow());
    if (current == active_frame_) return;

    tool_settings_->commit_typing();
    if (active_frame_) active_frame_->view().set_active(false);
    if (!active_frame_ || !current) {
        menuBar()->clear();
        menuBar()->addActions(current ? document_menus_ : start_menus_);
    }
    active_frame_ = current;
    open_documents().set_active(current ? current->document().get() : nullptr);
    if (current) current->view().set_active(true);
    // Keys work at once in the window that has become active, as they do after a click into a pane.
    if (current && !current->isAncestorOf(QApplication::focusWidget())) current->view().setFocus();
    // A key must find its command enabled now, even when the window opened within an idle pass.
    quorin::commands().update_actions();
    quorin::request_idle_pass();
}

bool app_window::close_document(doc& document) {
    if (!save_modified(document)) return false;
    discard_document(document);
    return true;
}

void app_window::discard_document(doc& document) {
    close_without_asking(frames_of(document));
}

void app_window::close_without_asking(const std::vector<viewframe*>& frames) {
    for (viewframe* frame : frames) {
        frame->may_close = nullptr;
        frame->close();
    }
}

// A stroke under way has changed its document already, so it must reach the journal, and the document count as
// modified, before the user is asked whether to save.
void app_window::end_stroke_before_asking() {
    quorin::run_guarded([] { pointer_input().end_press(); });
}

// Nothing is closed until the user has answered for every document.
void app_window::closeEvent(QCloseEvent* event) {
    event->ignore();
    end_stroke_before_asking();
    for (viewframe* frame : frames()) {
        if (frame == frames_of(*frame->document()).front() && !save_modified(*frame->document())) return;
    }
    close_without_asking(frames());
    event->accept();
}

void app_window::clear_status_bar() {
    if (auto* bar = quorin::auxilliary_status_bar::instance()) {
        bar->clear_panes();
        bar->redraw();
    }
    set_status_text("_");
}

void app_window::toggle_status_bars() {
    const bool show = statusBar()->isHidden();
    statusBar()->setVisible(show);
    quorin::auxilliary_status_bar::instance()->setVisible(show);
}

void app_window::switch_toolbar_sides() {
    const bool is_on_the_left = mapFromGlobal(bars_.tools->mapToGlobal(QPoint())).x() < width() / 2;
    const Qt::ToolBarArea side = is_on_the_left ? Qt::RightToolBarArea : Qt::LeftToolBarArea;
    addToolBar(side, bars_.tools);
    addToolBarBreak(side);
    addToolBar(side, bars_.brushes);
}

view* app_window::active_view() {
    return active_frame_ ? &active_frame_->view() : nullptr;
}

void app_window::view_activated(view&) {
    if (plugins() && plugins()->menus_stale) rebuild_menus();
    show_global_elevations();
}

void app_window::show_global_elevations() {
    globals_->show_global_elevations();
}

void app_window::refresh_tool_ui() {
    tool_settings_->refresh_tool_ui();
}

void app_window::focus_tool_settings() {
    tool_settings_->focus_first_control();
}

void app_window::open_dropped_files(std::span<const quorin::pathspec> files) {
    for (const quorin::pathspec& file : files) quorin::run_guarded([&] { open_document_file(*this, file); });
}

bool app_window::event(QEvent* event) {
    if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
    set_status_text(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
    return true;
}

void app_window::dragEnterEvent(QDragEnterEvent* event) {
    if (std::ranges::any_of(event->mimeData()->urls(), &QUrl::isLocalFile)) event->acceptProposedAction();
}

// The program that the files come from waits until this returns, so they are opened afterwards.
void app_window::dropEvent(QDropEvent* event) {
    std::vector<quorin::pathspec> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
    quorin::post_when_gate_open(this, [this, files] { open_dropped_files(files); });
}

// The idle pass.
void app_window::on_notify(int code, void*) {
    if (code == quorin::event_code(plugin_host_event::reloaded)) {
        rebuild_menus();
        return rebuild_plugin_toolbar();
    }
    if (code != quorin::event_code(quorin::idle_event::pass)) return;
    if (std::exchange(files_may_have_changed_, false)) reload_changed_files();
    status_panes_.update();
    tool_settings_->rebuild();
    follow_plugin_tools();
    show_window_list(*this);
}

void app_window::reload_changed_files() {
    if (preferences().files.reload_textures) quorin::shared_bitmaps().check_sources();
    for (viewframe* frame : frames()) {
        try {
            bool error = false;
            if (frame->document()->changed_outside(error) && !error) frame->document()->reload_if_changed_outside();
        } catch (const archive_error&) {
            // The user has been told, and the document is as it was.
        }
    }
}

}  // namespace mesaform
