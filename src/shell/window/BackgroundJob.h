#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace gridora::shell {

// Carries a finished run back to the window's thread: the worker posts `arrive` as a
// queued call, which runs on the thread `JobRelay` lives on.
class JobRelay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void()> deliver;

public slots:
    void arrive()
    {
        if (deliver)
            deliver();
    }
};

// The one way the window runs work beside itself. The work gets a snapshot by value
// (copies taken on the window's thread) and reads nothing else; its result comes back
// on the window's thread; an exception it throws comes back as an error text. One run at
// a time: a run counts as going on until its result has been delivered. The destructor
// waits for a run still going, so nothing it touches is gone before it ends.
//
// The run has a thread of its own and hands its outcome over under a mutex of ours, so
// a thread checker sees every hand-over (Qt's own locks are invisible to it).
template <class Result>
class BackgroundJob
{
public:
    using Done = std::function<void(Result)>;
    using Failed = std::function<void(const QString&)>;

    // `done` and `failed` run on the thread of `context`, and only while it lives;
    // `context` outlives the job (the window owns its jobs).
    BackgroundJob(QObject* context, Done done, Failed failed)
        : relay(new JobRelay(context))
    {
        relay->deliver = [this, done = std::move(done), failed = std::move(failed)] {
            deliver(done, failed);
        };
    }
    ~BackgroundJob()
    {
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
        worker = std::thread([this, target = relay.data(), work = std::move(work)]() mutable {
            Outcome outcome;
            try {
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
        if (outcome->result)
            done(std::move(*outcome->result));
        else
            failed(QString::fromStdString(outcome->error));
    }

    QPointer<JobRelay> relay;
    std::thread worker;
    std::mutex handOver;
    std::optional<Outcome> finished;  // guarded by handOver
    bool busy = false;                // read and written on the window's thread only
};

} // namespace gridora::shell
