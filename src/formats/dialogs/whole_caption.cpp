#include "formats/dialogs/whole_caption.h"

#include <QFontMetrics>
#include <QPushButton>

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

void keep_caption_whole(CRuggedDialog& dialog) {
    const QFontMetrics metrics = dialog.fontMetrics();
    const int caption = metrics.horizontalAdvance(dialog.windowTitle()) * 6 / 5;  // title bars use a bolder font
    const int icon_and_buttons = 6 * metrics.height();
    dialog.ok_button()->parentWidget()->setMinimumWidth(caption + icon_and_buttons);  // the row of buttons
}

}  // namespace quorin
