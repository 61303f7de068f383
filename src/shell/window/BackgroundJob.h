#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace gridora::shell {

// The one way the window runs work beside itself. The work gets a snapshot by value
// (copies taken on the window's thread) and reads nothing else; its result comes back
// on the window's thread through the watcher's finished signal; an exception it throws
// comes back as an error text. One run at a time. The destructor waits for a run still
// going, so nothing it touches is gone before it ends.
template <class Result>
class BackgroundJob
{
public:
    using Done = std::function<void(Result)>;
    using Failed = std::function<void(const QString&)>;

    // `done` and `failed` run on the thread of `context`, and only while it lives.
    BackgroundJob(QObject* context, Done done, Failed failed)
    {
        QObject::connect(&watcher, &QFutureWatcher<Outcome>::finished, context,
                         [this, done = std::move(done), failed = std::move(failed)] {
                             Outcome outcome = watcher.result();
                             if (outcome.result)
                                 done(std::move(*outcome.result));
                             else
                                 failed(QString::fromStdString(outcome.error));
                         });
    }
    ~BackgroundJob() { wait(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool running() const { return watcher.isRunning(); }
    // Starts `work` on the thread pool; false (and nothing started) while a run goes on.
    template <class Work> bool start(Work work)
    {
        if (running())
            return false;
        watcher.setFuture(QtConcurrent::run([work = std::move(work)]() mutable -> Outcome {
            try {
                return {std::optional<Result>(work()), {}};
            } catch (const std::exception& error) {
                return {std::nullopt, error.what()};
            }
        }));
        return true;
    }
    // Blocks until the run going on (if any) has ended; its result is still delivered.
    void wait() { watcher.waitForFinished(); }

private:
    struct Outcome
    {
        std::optional<Result> result;
        std::string error;  // why there is no result
    };
    QFutureWatcher<Outcome> watcher;
};

} // namespace gridora::shell
