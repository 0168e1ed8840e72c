#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

class QEvent;

// While it lives, input from the window system (mouse, keys, wheel, touch) is held back instead
// of being handled; when it ends the held events are posted again, in their order, to their
// receivers that still exist. Other events, a window's close box among them, go through. A
// request waits with this instead of leaving all window-system events queued, so closing the
// window during a request is seen at once while clicks and keys still wait for the answer.
class TInputDeferral : public QObject
{
public:
    TInputDeferral();
    ~TInputDeferral() override;
    TInputDeferral(const TInputDeferral&) = delete;
    TInputDeferral& operator=(const TInputDeferral&) = delete;

    // Whether an event is input that waits.
    static bool IsDeferredInput(const QEvent* event);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> FHeld;
};
