// The one way work runs beside the window: results and errors come back on the window's
// thread, one run at a time, and a run still going is awaited when the job goes.
#include "window/BackgroundJob.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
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

} // namespace
} // namespace gridora::shell::test
