#include "FirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Longest wait for a first frame: about what a slow start takes to show its window.
constexpr int LatestMs = 1000;

// Watches the window for its first exposure, then hands the work to the event loop: it runs
// once the exposure (the drawing) has been handled. Deletes itself after the work.
class TFirstFrameWatch : public QObject
{
public:
    TFirstFrameWatch(QWindow* window, std::function<void()> work)
        : QObject(window), FWork(std::move(work))
    {
        window->installEventFilter(this);
        QTimer::singleShot(LatestMs, this, [this] { Run(); });
        if (window->isExposed())
            Schedule();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            Schedule();
        return false;
    }

private:
    void Schedule()
    {
        parent()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { Run(); });
    }

    void Run()
    {
        if (!FWork)
            return;
        const std::function<void()> work = std::move(FWork);
        FWork = nullptr;
        deleteLater();
        work();
    }

    std::function<void()> FWork;
};

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work)
{
    window->winId(); // the native window, so there is one to watch
    new TFirstFrameWatch(window->windowHandle(), std::move(work));
}
