#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace gridora::shell {

// Carries a finished run and its progress back to the window's thread: the worker posts
// `arrive` or `progressed` as a queued call, which runs on the thread `JobRelay` lives on.
class JobRelay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void()> deliver;
    std::function<void()> report;

public slots:
    void arrive()
    {
        if (deliver)
            deliver();
    }
    void progressed()
    {
        if (report)
            report();
    }
};

// What a run sees of its job: whether it is asked to stop, and where to report how far
// it got. Safe to use from the worker's thread.
class JobControl
{
public:
    // True once the window asked the run to stop; the run ends at its next step.
    bool stopRequested() const { return stop.load(std::memory_order_acquire); }
    // `done` of `total` steps; the window hears the latest value, on its own thread.
    void progress(int done, int total)
    {
        {
            const std::lock_guard lock(state->guard);
            state->done = done;
            state->total = total;
            if (state->reportQueued)
                return;  // the queued report reads the latest values
            state->reportQueued = true;
        }
        QMetaObject::invokeMethod(state->relay, "progressed", Qt::QueuedConnection);
    }

private:
    template <class> friend class BackgroundJob;
    struct Shared
    {
        std::mutex guard;
        int done = 0;   // guarded by guard
        int total = 0;  // guarded by guard
        bool reportQueued = false;  // guarded by guard
        JobRelay* relay = nullptr;  // set before any run starts, then only read
    };
    explicit JobControl(std::shared_ptr<Shared> state) : state(std::move(state)) {}
    std::atomic<bool> stop{false};
    std::shared_ptr<Shared> state;
};

// The one way the window runs work beside itself. The work gets a snapshot by value
// (copies taken on the window's thread) and reads nothing else; its result comes back
// on the window's thread; an exception it throws comes back as an error text. One run at
// a time: a run counts as going on until its result has been delivered. The destructor
// asks a run still going to stop and waits for it, so nothing it touches is gone before
// it ends.
//
// Work is callable either with no argument or with a `JobControl&`, through which it
// sees a stop request and reports progress. request() is "latest request wins": a
// request while a run goes on is kept (replacing an older one) and started once the
// run ends, and the result of the run it overtook is dropped as stale.
//
// The run has a thread of its own and hands its outcome over under a mutex of ours, so
// a thread checker sees every hand-over (Qt's own locks are invisible to it).
template <class Result>
class BackgroundJob
{
public:
    using Done = std::function<void(Result)>;
    using Failed = std::function<void(const QString&)>;
    using Progress = std::function<void(int done, int total)>;

    // `done`, `failed` and `progress` run on the thread of `context`, and only while it
    // lives; `context` outlives the job (the window owns its jobs).
    BackgroundJob(QObject* context, Done done, Failed failed, Progress progress = {})
        : relay(new JobRelay(context)), shared(std::make_shared<typename JobControl::Shared>())
    {
        shared->relay = relay.data();
        relay->deliver = [this, done = std::move(done), failed = std::move(failed)] { deliver(done, failed); };
        relay->report = [this, progress = std::move(progress)] {
            int doneSteps = 0, total = 0;
            {
                const std::lock_guard lock(shared->guard);
                doneSteps = shared->done;
                total = shared->total;
                shared->reportQueued = false;
            }
            if (progress && busy)
                progress(doneSteps, total);
        };
    }
    ~BackgroundJob()
    {
        pending = nullptr;
        requestStop();
        wait();
        delete relay.data();  // a delivery still queued is dropped with it
    }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool running() const { return busy; }
    // Starts `work` on a thread of its own; false (and nothing started) while a run goes on.
    template <class Work> bool start(Work work)
    {
        if (busy)
            return false;
        busy = true;
        control = std::unique_ptr<JobControl>(new JobControl(shared));
        worker = std::thread([this, target = relay.data(), run = control.get(), work = std::move(work)]() mutable {
            Outcome outcome;
            try {
                if constexpr (std::is_invocable_v<Work&, JobControl&>)
                    outcome.result.emplace(work(*run));
                else
                    outcome.result.emplace(work());
            } catch (const std::exception& error) {
                outcome.error = error.what();
            }
            {
                const std::lock_guard lock(handOver);
                finished = std::move(outcome);
            }
            QMetaObject::invokeMethod(target, "arrive", Qt::QueuedConnection);
        });
        return true;
    }
    // Latest request wins: starts `work` now when the job is free, else keeps it (in place
    // of a request kept before) to start when the run going on ends.
    template <class Work> void request(Work work)
    {
        if (!busy) {
            start(std::move(work));
            return;
        }
        pending = [this, work = std::move(work)]() mutable { start(std::move(work)); };
    }
    // Forgets a kept request; the run going on (if any) still ends and is delivered.
    void dropRequest() { pending = nullptr; }
    // Asks the run going on to stop at its next step (work that reads its JobControl).
    void requestStop()
    {
        if (control)
            control->stop.store(true, std::memory_order_release);
    }
    // Blocks until the run going on (if any) has ended; its result is still delivered.
    void wait()
    {
        if (worker.joinable())
            worker.join();
    }

private:
    struct Outcome
    {
        std::optional<Result> result;
        std::string error;  // why there is no result
    };

    void deliver(const Done& done, const Failed& failed)
    {
        wait();
        std::optional<Outcome> outcome;
        {
            const std::lock_guard lock(handOver);
            outcome.swap(finished);
        }
        if (!outcome)
            return;
        busy = false;  // before the handlers, so they may start the next run
        std::function<void()> next = std::exchange(pending, nullptr);
        if (!outcome->result)
            failed(QString::fromStdString(outcome->error));
        else if (!next)
            done(std::move(*outcome->result));  // a newer request makes this result stale
        if (next && !busy)
            next();
    }

    QPointer<JobRelay> relay;
    std::shared_ptr<typename JobControl::Shared> shared;
    std::unique_ptr<JobControl> control;  // the current run's; replaced only between runs
    std::thread worker;
    std::mutex handOver;
    std::optional<Outcome> finished;  // guarded by handOver
    std::function<void()> pending;    // a request kept while a run goes on; window's thread only
    bool busy = false;                // read and written on the window's thread only
};

} // namespace gridora::shell
