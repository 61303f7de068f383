#include "window/ChangeCompressor.h"


namespace gridora::shell {

ChangeCompressor::ChangeCompressor(std::function<void()> work, QObject* parent)
    : QObject(parent), work(std::move(work))
{
}

void ChangeCompressor::request()
{
    if (settling) {
        folded = true;
        return;
    }
    // Settled before the work runs, so a request the work itself makes is folded too.
    scheduleSettle();
    work();
}

void ChangeCompressor::cancel()
{
    folded = false;
}

void ChangeCompressor::scheduleSettle()
{
    settling = true;
    // A zero single shot, posted behind the events already queued: they are handled first.
    QMetaObject::invokeMethod(this, &ChangeCompressor::settle, Qt::QueuedConnection);
}

void ChangeCompressor::settle()
{
    settling = false;
    if (!folded)
        return;
    folded = false;
    scheduleSettle();
    work();
}

} // namespace gridora::shell
