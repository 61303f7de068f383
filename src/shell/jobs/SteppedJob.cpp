#include "jobs/SteppedJob.h"

#include <QTimer>

#include <utility>

namespace gridora::shell {

SteppedJob::SteppedJob(QObject* parent) : QObject(parent) {}

bool SteppedJob::start(Step work, Ended onEnd)
{
    if (busy)
        return false;
    busy = true;
    stopRequested = false;
    step = std::move(work);
    ended = std::move(onEnd);
    scheduleStep();
    return true;
}

void SteppedJob::requestStop()
{
    if (busy)
        stopRequested = true;
}

void SteppedJob::finishNow()
{
    if (busy)
        end();
}

void SteppedJob::scheduleStep()
{
    // A queued call with this job as its context: it is dropped if the job goes first.
    QTimer::singleShot(0, this, &SteppedJob::runStep);
}

void SteppedJob::runStep()
{
    if (!busy)
        return;  // ended by finishNow() meanwhile
    if (stopRequested || !step()) {
        end();
        return;
    }
    scheduleStep();
}

void SteppedJob::end()
{
    busy = false;
    step = nullptr;
    const Ended told = std::exchange(ended, nullptr);
    if (told)
        told();
}

} // namespace gridora::shell
