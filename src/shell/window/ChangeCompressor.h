#pragma once

#include <QObject>

#include <functional>

namespace gridora::shell {

// Folds a burst of changes into one run of the work for the latest state, without
// running an event loop of its own. A request when none is waiting runs the work at
// once; the requests that reach the window before the event loop has handled what is
// queued (a quick drag queues many while one painting is made) are folded into one more
// run when it has. So every request either runs the work or is folded into a later run,
// and the last request is always followed by a run.
class ChangeCompressor : public QObject
{
    Q_OBJECT
public:
    explicit ChangeCompressor(std::function<void()> work, QObject* parent = nullptr);

    // Runs the work now, or notes the request for the run that settles the burst.
    void request();
    // Forgets a noted request (the window is closing): no run follows.
    void cancel();
    // True while a noted request waits for its run.
    bool waiting() const { return folded; }

private:
    // Posted behind whatever is queued: runs the work once for the requests noted meanwhile.
    void settle();
    void scheduleSettle();

    std::function<void()> work;
    bool settling = false;  // a settle is posted: requests until then are folded
    bool folded = false;    // a request was folded and waits for the settle
};

} // namespace gridora::shell
