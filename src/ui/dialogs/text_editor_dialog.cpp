#include "ui/dialogs/text_editor_dialog.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <optional>

#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/files/safe_save.h"
#include "foundation/text/encoding.h"
#include "ui/controls/window_geometry.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

constexpr double characters_per_tab = 6.25;

QFont editor_font() {
    const bool has_console_font = font_exists("Lucida Console");
    QFont font(has_console_font ? "Lucida Console" : "Courier New");
    font.setPixelSize(has_console_font ? 12 : 11);
    font.setStyleHint(QFont::Monospace);
    return font;
}

const char* line_end_of(std::string_view text) {
    const std::size_t first = text.find_first_of("\r\n");
    if (first == text.npos || text[first] == '\n') return "\n";
    return text.substr(first).starts_with("\r\n") ? "\r\n" : "\r";
}

class text_box : public QPlainTextEdit {
public:
    text_box() {
        setTabChangesFocus(true);  // as in the other dialogs; Ctrl+Tab types a tab
        setFont(editor_font());
        setTabStopDistance(characters_per_tab * QFontMetricsF(font()).horizontalAdvance('0'));
    }

    QSize sizeHint() const override { return {560, 320}; }

    void load(const std::string& text) {
        given_ = text;
        setPlainText(to_qt(text));
        shown_ = raw_text();
    }

    std::string text() const {
        QString edited = raw_text();
        if (edited == shown_) return given_;
        const QString line_end = line_end_of(given_);
        edited.replace(QChar::ParagraphSeparator, line_end).replace(QChar::LineSeparator, line_end);
        return edited.toStdString();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier)
            insertPlainText("\t");
        else
            QPlainTextEdit::keyPressEvent(event);
    }

private:
    // toPlainText would turn no-break spaces into ordinary ones.
    QString raw_text() const { return document()->toRawText(); }

    std::string given_;
    QString shown_;
};

// The bytes to write, in the encoding that the file had as long as the text fits it. Nothing when cancelled.
std::optional<std::string> edit_bytes(const std::string& bytes, std::string_view title) {
    const std::string original = decode_text(bytes);
    std::string text = original;
    if (!text_editor_dialog(title, text).confirmed()) return std::nullopt;
    if (text == original) return bytes;
    return is_valid_utf8(bytes) ? text : encode_text(text);
}

}  // namespace

text_editor_dialog::text_editor_dialog(std::string_view title, std::string& text)
    : CRuggedDialog(title, "dialogs/text_editor.htm") {
    auto* box = new text_box;
    form().add_widget("", box).named("Text").exchanges(
        text, [box](const std::string& given) { box->load(given); }, [box] { return box->text(); });
}

}  // namespace quorin

namespace mesaform {

bool edit_text_file(const quorin::pathspec& path, std::string_view title) {
    const auto edited = quorin::edit_bytes(quorin::read_whole_file(path), title);
    if (edited) quorin::write_whole_file(path, *edited);
    return edited.has_value();
}

bool edit_app_text_file(std::string_view name, std::string_view title) {
    const std::string file_name = std::string(name) + ".txt";
    const auto edited = quorin::edit_bytes(quorin::read_whole_file(quorin::user_or_app_file(file_name)), title);
    if (edited) quorin::write_whole_file(quorin::user_file(file_name), *edited);
    return edited.has_value();
}

}  // namespace mesaform
