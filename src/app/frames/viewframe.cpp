/*
 * Ties a view's lifetime to its window and lets the owner veto or follow a close through two
 * optional callbacks.
 */
#include "app/frames/viewframe.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "document/doc.h"
#include "ui/pictures.h"
#include "views/view.h"

namespace mesaform {

viewframe::viewframe(std::shared_ptr<doc> document)
    : document_(std::move(document)), view_(std::make_unique<mesaform::view>(*document_)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(quorin::load_action_icon("document"));
    setMinimumSize(100, 100);
    setWidget(view_.get());  // whose title becomes the caption
}

viewframe::~viewframe() {
    // Detaches the view before view_ deletes it, so the base class is not left holding it.
    setWidget(nullptr);
}

QSize viewframe::sizeHint() const {
    const QMdiArea* workspace = mdiArea();
    return workspace ? workspace->viewport()->size() * 3 / 4 : QMdiSubWindow::sizeHint();
}

void viewframe::closeEvent(QCloseEvent* event) {
    // Without a callback the frame may close. Once closed, it does not ask again.
    closed_ = closed_ || !may_close || may_close();
    if (closed_) {
        QMdiSubWindow::closeEvent(event);
        if (on_closed) on_closed();
    } else {
        event->ignore();
    }
}

}  // namespace mesaform
