#pragma once

#include <QApplication>
#include <QCursor>

namespace gridora::shell {

// Shows the busy cursor for the lifetime of the guard, however the scope ends.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace gridora::shell
