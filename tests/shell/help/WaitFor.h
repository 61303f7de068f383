#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace helptest {

// Runs the event loop until `done` holds or `timeoutMs` passes; true when it held.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace helptest
