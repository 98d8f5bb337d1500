#include "platform/ActivationFollower.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace {

// Watches a window for being put into a child window and follows that child window's
// activation.
class ActivationFollower : public QObject {
public:
    ActivationFollower(QWidget* window, std::function<void()> activated)
        : QObject(window), window_(window), activated_(std::move(activated)) {
        window->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::ParentChange)
            follow();
        return false;
    }

private:
    void follow() {
        auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
        if (frame == nullptr)
            return;
        const std::function<void()> activated = activated_;
        QObject::connect(frame, &QMdiSubWindow::windowStateChanged, window_,
                         [activated](Qt::WindowStates before, Qt::WindowStates now) {
                             if (now.testFlag(Qt::WindowActive) &&
                                 !before.testFlag(Qt::WindowActive))
                                 activated();
                         });
    }

    QWidget* window_;
    std::function<void()> activated_;
};

} // namespace

void followActivation(QWidget* window, const std::function<void()>& activated) {
    new ActivationFollower(window, activated);
}
