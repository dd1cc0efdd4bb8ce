// A document window: the frame around one view, inside the main window. A document lives as long as one of its frames.
#pragma once

#include <QMdiSubWindow>
#include <functional>
#include <memory>

namespace mesaform {

class doc;
class view;

class viewframe : public QMdiSubWindow {
public:
    // Throws when the view cannot be made.
    explicit viewframe(std::shared_ptr<doc> document);
    ~viewframe() override;

    const std::shared_ptr<doc>& document() const { return document_; }
    mesaform::view& view() const { return *view_; }

    // A closed frame lingers until the main loop deletes it.
    bool is_closed() const { return closed_; }

    // Before and after it closes.
    std::function<bool()> may_close;
    std::function<void()> on_closed;

    // Three quarters of the workspace, which is the size that Cascade gives.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<doc> document_;
    std::unique_ptr<mesaform::view> view_;  // goes before the document does
    bool closed_ = false;
};

}  // namespace mesaform
