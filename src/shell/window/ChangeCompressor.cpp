#include "window/ChangeCompressor.h"

#include <QScopeGuard>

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
    runThenSettle();
}

void ChangeCompressor::cancel()
{
    folded = false;
}

// Settling from before the work starts, so that a request the work itself makes is
// folded too; the settle is posted once the work is done, behind every event that
// arrived meanwhile, so those are folded into the settle's run.
void ChangeCompressor::runThenSettle()
{
    settling = true;
    const auto postSettle = qScopeGuard([this] {
        QMetaObject::invokeMethod(this, &ChangeCompressor::settle, Qt::QueuedConnection);
    });
    work();
}

void ChangeCompressor::settle()
{
    settling = false;
    if (!folded)
        return;
    folded = false;
    runThenSettle();
}

} // namespace gridora::shell
