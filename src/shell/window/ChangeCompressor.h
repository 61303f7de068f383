#pragma once

#include <QObject>

#include <functional>

namespace gridora::shell {

// Folds a burst of changes into one run of the work for the latest state, without
// running an event loop of its own. A request when nothing is settling runs the work at
// once; the requests that reach the window before the events queued during that run
// have been handled (a quick drag queues many while one painting is made) are folded
// into one more run after them. So every request either runs the work or is folded
// into a later run, and the last request is always followed by a run.
class ChangeCompressor : public QObject
{
    Q_OBJECT
public:
    explicit ChangeCompressor(std::function<void()> work, QObject* parent = nullptr);

    // Runs the work now, or notes the request for the run that settles the burst.
    void request();
    // Forgets a noted request (the window is closing): no run follows.
    void cancel();

private:
    // Runs the work, then posts the settle behind whatever arrived meanwhile.
    void runThenSettle();
    // A zero single shot: runs the work once more when requests were folded meanwhile.
    void settle();

    std::function<void()> work;
    bool settling = false;  // a run is going on or its settle is posted: requests are folded
    bool folded = false;    // a request was folded and waits for the settle
};

} // namespace gridora::shell
