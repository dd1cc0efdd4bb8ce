// tool_panel_control: a tool plug-in places, fills and reads the controls of the tool settings panel, which it takes
// from the panel's fixed pool by kind and index.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "pluginhost/services/entry_guard.h"
#include "pluginhost/services/host_entries.h"
#include "tools/tool_settings_panel.h"

namespace mesaform::entries {

namespace {

// The counts must match the order of the kinds and the sizes of the pool's arrays, because
// control_at relies on them for its range test. Index 2 is good for a label, while a check box has
// index 0 only.
constexpr int control_counts[] = {3, 1, 1, 3, 3};  // by MSF_TOOL_CONTROL_KIND

QWidget* control_at(const tool_settings_panel& panel, int32_t index, int32_t kind) {
    // The kind is tested before it is used as an index into the counts.
    if (kind < MSF_CONTROL_LABEL || kind > MSF_CONTROL_DROP_DOWN || index < 0 || index >= control_counts[kind])
        return nullptr;
    const tool_settings_panel::control_pool& pool = panel.controls();
    const auto at = static_cast<std::size_t>(index);
    // The kind also settles the widget's class. The static casts in operate and set_text depend on
    // this pairing, so a new kind has to be added in all of these places.
    switch (kind) {
        case MSF_CONTROL_LABEL: return pool.labels[at];
        case MSF_CONTROL_CHECK_BOX: return pool.check_box;
        case MSF_CONTROL_OTHER: return pool.button;
        case MSF_CONTROL_EDIT_BOX: return pool.fields[at];
        default: return pool.lists[at];
    }
}

QString text_of(const MSF_TOOL_CONTROL_REQUEST& request) {
    const char* const text = request.value.text;
    // The length is bounded, so a text that fills its field without a closing zero is still read
    // within the limit.
    return QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, MSF_CONTROL_TEXT_LENGTH)));
}

void put_text(MSF_TOOL_CONTROL_REQUEST& request, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The limit counts UTF-8 bytes, not characters; a letter with an accent can take two.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), MSF_CONTROL_TEXT_LENGTH);
    // The whole field is cleared first, so that nothing of a longer earlier text stays behind a
    // shorter one.
    std::memset(request.value.text, 0, sizeof request.value.text);
    std::memcpy(request.value.text, bytes.constData(), length);
}

// The values -1, -2 and -3 are codes for set gaps. Any other value is a distance in pixels, cut to
// a whole number: 7.9 gives 7, and -4 lets the controls overlap by 4.
int gap_of(double value) {
    if (value == -1) return 10;
    if (value == -2) return 5;
    if (value == -3) return 2;
    return static_cast<int>(value);
}

// Whole numbers that a widget can take; a NaN or a wild value is refused.
bool usable_number(double value) {
    // Callers test this before they convert to int, because converting a double that int cannot
    // hold is undefined. Negative values pass, so a caller that cannot take them must test for
    // that itself.
    return std::isfinite(value) && std::fabs(value) <= 100000;
}

MSF_ERRCODE set_text(QWidget& control, int32_t kind, const QString& text) {
    if (kind == MSF_CONTROL_LABEL) {
        auto& label = static_cast<QLabel&>(control);
        label.setText(text);
        // The label keeps its height and is made exactly as wide as its text, since a later
        // placing to its right starts from this width.
        label.resize(label.fontMetrics().horizontalAdvance(text), label.height());
        return MSF_OK;
    }
    if (kind == MSF_CONTROL_CHECK_BOX) {
        auto& box = static_cast<QCheckBox&>(control);
        box.setText(text);
        // The extra 20 pixels go beyond the text, as a check box draws its mark beside it.
        box.resize(box.fontMetrics().horizontalAdvance(text) + 20, box.height());
        return MSF_OK;
    }
    return MSF_BAD_LENGTH;
}

MSF_ERRCODE operate(const tool_settings_panel& panel, QWidget& a, MSF_TOOL_CONTROL_REQUEST& request) {
    const int32_t kind = request.a_kind;
    // The number is copied before any operation writes its answer into the request.
    const double number = request.value.number;
    switch (request.operation) {
        case MSF_CONTROL_PLACE_RIGHT_OF: {
            QWidget* const b = control_at(panel, request.b_index, request.b_kind);
            if (!b) return MSF_BAD_LENGTH;
            if (!usable_number(number)) return MSF_OUT_OF_RANGE;
            // Only the horizontal place changes. With b at 40 and 60 wide, a number of -2 puts a
            // at 105.
            a.move(b->x() + b->width() + gap_of(number), a.y());
            a.show();
            return MSF_OK;
        }
        case MSF_CONTROL_SET_WIDTH:
            // Zero is a permitted width; negative ones need their own test because usable_number
            // lets them through.
            if (!usable_number(number) || number < 0) return MSF_OUT_OF_RANGE;
            a.resize(static_cast<int>(number), a.height());
            return MSF_OK;
        case MSF_CONTROL_SET_VALUE:
            // Every branch returns, so control does not run on into the next operation. The
            // default is the drop-down list, the one kind left after control_at has checked the
            // range.
            switch (kind) {
                case MSF_CONTROL_LABEL: return set_text(a, kind, text_of(request));
                case MSF_CONTROL_CHECK_BOX: static_cast<QCheckBox&>(a).setChecked(number != 0); return MSF_OK;
                case MSF_CONTROL_OTHER: return MSF_OK;
                case MSF_CONTROL_EDIT_BOX: static_cast<QLineEdit&>(a).setText(text_of(request)); return MSF_OK;
                default: {
                    auto& list = static_cast<QComboBox&>(a);
                    if (!usable_number(number)) return MSF_OUT_OF_RANGE;
                    // In Qt an index of -1 clears the choice, after which reading the value
                    // answers MSF_FAILED.
                    list.setCurrentIndex(static_cast<int>(number));
                    return MSF_OK;
                }
            }
        case MSF_CONTROL_ADD_ITEM: {
            if (kind != MSF_CONTROL_DROP_DOWN) return MSF_FAILED;
            auto& list = static_cast<QComboBox&>(a);
            list.addItem(text_of(request));
            // The module gets back the index of its new item: the third one added to an empty list
            // answers 2. The text has been read by now, so the request's value may be overwritten.
            request.value.number = list.count() - 1;
            // All items are measured again, not just the new one, so a short item added last does
            // not make the list too narrow for the others.
            int widest = 0;
            for (int item = 0; item < list.count(); ++item)
                widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.itemText(item)));
            list.resize(widest + 30, list.height());
            return MSF_OK;
        }
        case MSF_CONTROL_GET_VALUE:
            if (kind == MSF_CONTROL_CHECK_BOX) {
                request.value.number = static_cast<QCheckBox&>(a).isChecked() ? 1 : 0;
            } else if (kind == MSF_CONTROL_DROP_DOWN) {
                const int selected = static_cast<QComboBox&>(a).currentIndex();
                // Qt gives -1 when nothing is chosen; the request's number is then left as it
                // came.
                if (selected < 0) return MSF_FAILED;
                request.value.number = selected;
            } else if (kind == MSF_CONTROL_LABEL) {
                put_text(request, static_cast<QLabel&>(a).text());
            } else if (kind == MSF_CONTROL_OTHER) {
                put_text(request, static_cast<QPushButton&>(a).text());
            } else {
                put_text(request, static_cast<QLineEdit&>(a).text());
            }
            return MSF_OK;
        case MSF_CONTROL_ENABLE: a.setEnabled(true); return MSF_OK;
        case MSF_CONTROL_DISABLE: a.setEnabled(false); return MSF_OK;
        case MSF_CONTROL_HIDE: a.hide(); return MSF_OK;
        case MSF_CONTROL_SHOW: a.show(); return MSF_OK;
        case MSF_CONTROL_SET_TEXT: return set_text(a, kind, text_of(request));
        default: return MSF_BAD_LENGTH;
    }
}

}  // namespace

MSF_ERRCODE tool_panel_control(MSF_TOOL_EVENT* context, MSF_TOOL_CONTROL_REQUEST* request) {
    // The module's pointer is only compared with the lent panel, not followed. The test for a lent
    // panel also keeps a null argument from matching a null panel.
    tool_settings_panel* const lent = bound().lent_panel;
    // Only the panel that the host lent for the settings event being served: a module's word is never a widget.
    if (!context || !request || !context->argument || !lent || context->argument != static_cast<void*>(lent))
        return MSF_NULL_POINTER;
    // The control to work on is found before any operation runs; the second control is looked up
    // only by the operation that needs it.
    QWidget* const a = control_at(*lent, request->a_index, request->a_kind);
    if (!a) return MSF_BAD_LENGTH;
    return answering_failure(MSF_FAILED, [&] { return operate(*lent, *a, *request); });
}

}  // namespace mesaform::entries
