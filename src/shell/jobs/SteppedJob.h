#pragma once

#include <QObject>

#include <functional>

namespace gridora::shell {

// Long work that must run on the window's thread, because each step drives the
// window's own controls and document: one step per turn of the event loop, so the
// window stays responsive without a nested event loop. A stop request ends the work
// before its next step; the end is told once, however it comes.
class SteppedJob : public QObject
{
    Q_OBJECT
public:
    // Returns true when another step follows.
    using Step = std::function<bool()>;
    using Ended = std::function<void()>;

    explicit SteppedJob(QObject* parent = nullptr);

    bool running() const { return busy; }
    // Runs `step` from the next turn of the event loop on, until it returns false or a
    // stop is requested; then `ended` runs. False (nothing started) while a run goes on.
    bool start(Step step, Ended ended);
    // The run ends before its next step; nothing while none runs.
    void requestStop();
    // Ends a run still going now, without another step (for a window that goes away).
    void finishNow();
    // Tells the listeners how far the run got: `done` of `total` steps.
    void report(int done, int total) { emit progress(done, total); }

signals:
    void progress(int done, int total);

private:
    void scheduleStep();
    void runStep();
    void end();

    Step step;
    Ended ended;
    bool busy = false;
    bool stopRequested = false;
};

} // namespace gridora::shell
