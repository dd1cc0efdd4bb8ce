#include "ui/dialogs/file_dialog.h"

#include <unistd.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <climits>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/message_box.h"
#include "platform/screen/message_dialog.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/exception_relay.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr int favorites_per_row = 3;
constexpr const char* unset_favorite_tip = "Name this folder in File > Preferences > Folders";

// "log" for "Log files (*.log)". Empty when the label names none, or one with a wildcard.
QString extension_in_label(const QString& label) {
    static const QRegularExpression first_pattern(R"(^[^*]*\*[^,)]([^,)*?]*)[,)])");
    return first_pattern.match(label).captured(1);
}

// Where the extension's dot is, or -1.
qsizetype dot_position(const QString& path) {
    const qsizetype dot = path.lastIndexOf('.');
    return dot > path.lastIndexOf('/') ? dot : -1;
}

QString with_extension(const QString& path, const QString& extension) {
    const qsizetype dot = dot_position(path);
    return (dot < 0 ? path : path.left(dot)) + '.' + extension;
}

// Qt gives the list's columns fixed widths, too narrow for a date; each column takes what it shows, and the name the
// rest.
void fit_columns_to_contents(QFileDialog& dialog) {
    auto* details = dialog.findChild<QTreeView*>("treeView");
    if (!details) return;
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// The longest file name, in bytes, that the file system of `folder` takes.
long longest_name_in(const QString& folder) {
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

bool name_too_long(const QFileInfo& file) {
    return file.fileName().toUtf8().size() > longest_name_in(file.dir().exists() ? file.path() : QDir::rootPath());
}

bool refuse(const QString& text) {
    message_box(text.toStdString(), message_kind::warning);
    return false;
}

}  // namespace

nice_file_dialog::nice_file_dialog(file_dialog_options options, std::string_view initial_path, QWidget* parent)
    : QFileDialog(parent ? parent : front_window()), options_(std::move(options)) {
    const bool opens = options_.access == file_access::open;
    setOptions(DontUseNativeDialog | DontConfirmOverwrite);  // we ask ourselves, through the one message box
    setAcceptMode(opens ? AcceptOpen : AcceptSave);
    setFileMode(AnyFile);
    setWindowTitle(options_.title.empty() ? (opens ? "Open" : "Save As") : caption_text(options_.title));
    name_box_ = findChild<QLineEdit*>("fileNameEdit");
    type_box_ = findChild<QComboBox*>("fileTypeCombo");
    if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox")) {
        accept_button_ = buttons->button(opens ? QDialogButtonBox::Open : QDialogButtonBox::Save);
        if (accept_button_) accept_button_->installEventFilter(this);
    }
    connect(name_box_, &QLineEdit::textChanged, this, [this] { let_long_name_through(); });
    set_types();
    add_favorite_buttons();
    add_help_button(*this, "dialogs/file.htm");
    fit_columns_to_contents(*this);
    resize(size().expandedTo({fontMetrics().averageCharWidth() * 100, fontMetrics().lineSpacing() * 36}));
    if (!initial_path.empty()) start_at(initial_path);
}

void nice_file_dialog::start_at(std::string_view path) {
    const QFileInfo start(to_qt(native_path(path)));
    if (start.isDir()) return setDirectory(start.filePath());
    if (start.filePath().contains('/') && start.dir().exists()) setDirectory(start.path());
    set_name(start.fileName());
    name_box_->selectAll();
}

void nice_file_dialog::set_types() {
    const QStringList parts = to_qt(options_.filter).split('|');
    QStringList labels;
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        labels.append(parts[i].trimmed());
        filters.append(QString("%1 (%2)").arg(i).arg(QString(parts[i + 1]).replace(';', ' ').replace("*.*", "*")));
    }
    if (filters.isEmpty()) return;

    // Qt takes the patterns from its own list, so the box is free to show our labels as they are.
    setNameFilters(filters);
    for (int i = 0; i < labels.size(); ++i) type_box_->setItemText(i, labels[i]);

    // Qt would change the name by a rule of its own, wildcards and all. Its reaction comes between these two.
    connect(type_box_, &QComboBox::currentIndexChanged, this, [this] { name_before_type_change_ = name_box_->text(); });
    connect(type_box_, &QComboBox::activated, this, [this] { follow_type(); });
}

void nice_file_dialog::add_favorite_buttons() {
    auto* buttons = new QGridLayout;
    const folder_prefs favorites = options_.favorites ? *options_.favorites : folder_prefs();
    for (int i = 0; const favorite_folder& folder : favorites.folders) {
        // A free one is disabled, and its tip says how to set it.
        const bool is_set = !folder.name.empty() && !folder.path.empty();
        auto* button = new QPushButton(to_qt(folder.name).replace("&", "&&"));
        button->setObjectName(QString("Favorite %1").arg(i + 1));
        button->setToolTip(is_set ? to_qt(folder.path) : QString(unset_favorite_tip));
        button->setEnabled(is_set);
        button->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, relayed([this, folder] { go_to_favorite(folder); }));
        buttons->addWidget(button, i / favorites_per_row, i % favorites_per_row);
        ++i;
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    const int row = grid->rowCount();
    grid->addWidget(new QLabel("Navigate to:"), row, 0, Qt::AlignTop);
    grid->addLayout(buttons, row, 1, 1, grid->columnCount() - 1);
}

void nice_file_dialog::go_to_favorite(const favorite_folder& folder) {
    const QString path = to_qt(native_path(folder.path));
    if (!QFileInfo(path).isDir()) return report_error("the specified folder does not exist.");
    const QString name = name_box_->text().trimmed();
    setDirectory(path);
    set_name(name);
    name_box_->setFocus();
}

void nice_file_dialog::set_name(const QString& name) {
    name_box_->setText(name);
    // When that is a path to an existing file, Qt selects the file and puts its bare name in the box, losing the
    // folder.
    const QSignalBlocker unnoticed(name_box_);
    name_box_->setText(name);
}

int nice_file_dialog::type_index() const {
    return type_box_->currentIndex();
}

void nice_file_dialog::follow_type() {
    const QString extension = extension_in_label(type_box_->currentText());
    const QString name = std::exchange(name_before_type_change_, std::nullopt).value_or(name_box_->text());
    set_name(extension.isEmpty() || name.isEmpty() ? name : with_extension(name, extension));
}

// Gives a name to save its extension. Returns whether the user should see the result before it is accepted.
bool nice_file_dialog::complete_name() {
    const QString name = name_box_->text().trimmed();
    const qsizetype dot = dot_position(name);
    if (dot >= 0 && dot < name.size() - 1) return false;

    if (options_.access == file_access::save && !options_.filter.empty()) {
        const QString extension = extension_in_label(type_box_->currentText());
        if (!extension.isEmpty()) set_name(with_extension(name, extension));
        return !extension.isEmpty();
    }
    const bool opens_as_typed = options_.access == file_access::open && QFileInfo::exists(typed_path());
    if (!options_.default_extension.empty() && !opens_as_typed) {
        set_name(with_extension(name, to_qt(options_.default_extension)));
    }
    return false;
}

QString nice_file_dialog::typed_path() const {
    QString name = name_box_->text().trimmed();
    if (name == "~" || name.startsWith("~/")) name.replace(0, 1, QDir::homePath());
    return QDir::cleanPath(directory().absoluteFilePath(name));
}

// Qt greys the button out, without a word, while the name is too long for the file system. Pressing it is what
// tells the user so. Qt's own check runs first on each change of the name, and whenever else it greys the button.
void nice_file_dialog::let_long_name_through() {
    if (accept_button_ && !accept_button_->isEnabled() && !name_box_->text().trimmed().isEmpty() &&
        name_too_long(QFileInfo(typed_path()))) {
        accept_button_->setEnabled(true);
    }
}

bool nice_file_dialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == accept_button_ && event->type() == QEvent::EnabledChange) let_long_name_through();
    return QFileDialog::eventFilter(watched, event);
}

bool nice_file_dialog::check_chosen_file(const QString& path) {
    const QFileInfo file(path);
    if (name_too_long(file)) return refuse("Please specify a valid pathspec.");
    if (static_cast<size_t>(path.toUtf8().size()) > pathspec::max_length) return refuse("The path is too long.");
    if (!file.dir().exists()) return refuse("The folder " + file.path() + " does not exist.");
    if (options_.access == file_access::open) return file.exists() || refuse(file.fileName() + " was not found.");
    const QString question = file.fileName() + " already exists. Do you want to replace it?";
    return !file.exists() || ask_question(question.toStdString(), question_kind::yes_no) == answer::yes;
}

void nice_file_dialog::accept() {
    relayed([this] {
        if (const QString selected = selectedFiles().value(0); QFileInfo(selected).isDir()) {
            const QString name = QFileInfo(typed_path()).isDir() ? QString() : name_box_->text();
            setDirectory(selected);
            return set_name(name);
        }
        if (name_box_->text().trimmed().isEmpty() || QFileInfo(typed_path()).isDir()) return;
        if (!complete_name() && check_chosen_file(typed_path())) done(Accepted);
    })();
}

std::optional<pathspec> nice_file_dialog::run() {
    if (exec_relaying(*this) != Accepted) return std::nullopt;
    return pathspec(typed_path().toStdString());
}

bool browse_file(pathspec& path, const file_dialog_options& options) {
    const auto chosen = nice_file_dialog(options, path).run();
    if (chosen) path = *chosen;
    return chosen.has_value();
}

}  // namespace quorin
