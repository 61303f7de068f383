// The one way work runs beside the window: results and errors come back on the window's
// thread, one run at a time, and a run still going is awaited when the job goes.
#include "jobs/BackgroundJob.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace gridora::shell::test {
namespace {

TEST(BackgroundJob, ResultsAndErrorsComeBackOnTheWindowsThreadOneRunAtATime)
{
    QObject window;
    std::vector<int> results;
    QStringList errors;
    QThread* deliveredOn = nullptr;
    BackgroundJob<int> job(
        &window,
        [&](int result) {
            results.push_back(result);
            deliveredOn = QThread::currentThread();
        },
        [&](const QString& error) { errors << error; });

    std::atomic<bool> release{false};
    ASSERT_TRUE(job.start([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 7;
    }));
    EXPECT_TRUE(job.running());
    EXPECT_FALSE(job.start([] { return 8; }));  // refused while one runs
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 5000));
    EXPECT_EQ(results, std::vector{7});
    EXPECT_EQ(deliveredOn, QThread::currentThread());

    ASSERT_TRUE(job.start([]() -> int { throw std::runtime_error("the disk is full"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_EQ(errors, QStringList{"the disk is full"});
    EXPECT_EQ(results, std::vector{7});
}

TEST(BackgroundJob, ARunStillGoingIsAwaitedWhenTheJobGoes)
{
    std::atomic<bool> ended{false};
    {
        QObject window;
        BackgroundJob<int> job(&window, [](int) {}, [](const QString&) {});
        ASSERT_TRUE(job.start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ended = true;
            return 1;
        }));
    }
    EXPECT_TRUE(ended);
}

TEST(BackgroundJob, TheLatestRequestWinsAndTheResultItOvertookIsDropped)
{
    QObject window;
    std::vector<int> results;
    BackgroundJob<int> job(&window, [&](int result) { results.push_back(result); }, [](const QString&) {});
    std::atomic<bool> release{false};
    const auto held = [&](int value) {
        return [&release, value] {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return value;
        };
    };
    job.request(held(1));  // starts at once
    job.request(held(2));  // kept...
    job.request(held(3));  // ...and replaced by the latest
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty() && !job.running(); }, 5000));
    // The first run's count was overtaken: only the latest request's result is told.
    EXPECT_EQ(results, std::vector{3});

    // A dropped request is not started; the run going on is still told.
    release = false;
    job.request(held(4));
    job.request(held(5));
    job.dropRequest();
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2 && !job.running(); }, 5000));
    EXPECT_EQ(results, (std::vector{3, 4}));
}

TEST(BackgroundJob, AStoppedRunEndsEarlyAndItsProgressArrivesOnTheWindowsThread)
{
    QObject window;
    std::optional<int> stoppedAt;
    std::vector<std::pair<int, int>> told;
    QThread* toldOn = nullptr;
    BackgroundJob<int> job(
        &window, [&](int step) { stoppedAt = step; }, [](const QString&) {},
        [&](int done, int total) {
            told.emplace_back(done, total);
            toldOn = QThread::currentThread();
        });
    std::atomic<int> reached{0};
    ASSERT_TRUE(job.start([&](JobControl& run) {
        int step = 0;
        for (; step < 100000 && !run.stopRequested(); ++step) {
            run.progress(step + 1, 100000);
            reached = step + 1;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return step;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    EXPECT_EQ(toldOn, QThread::currentThread());
    EXPECT_EQ(told.front().second, 100000);
    job.requestStop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stoppedAt.has_value(); }, 5000));
    EXPECT_LT(*stoppedAt, 100000);
    // Reports come in order and never run ahead of the work.
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_LE(told[i - 1].first, told[i].first);
    EXPECT_LE(told.back().first, reached.load());
}

} // namespace
} // namespace gridora::shell::test
