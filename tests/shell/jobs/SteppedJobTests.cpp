// Work stepped through the event loop: one step per turn, a stop before the next step,
// and the end told once however it comes.
#include "jobs/SteppedJob.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

namespace gridora::shell::test {
namespace {

TEST(SteppedJob, EachStepRunsInATurnOfItsOwnUntilTheWorkSaysItIsDone)
{
    SteppedJob job;
    int steps = 0, ends = 0;
    std::vector<int> reported;
    QObject::connect(&job, &SteppedJob::progress, [&](int done, int) { reported.push_back(done); });
    ASSERT_TRUE(job.start(
        [&] {
            job.report(++steps, 3);
            return steps < 3;
        },
        [&] { ++ends; }));
    EXPECT_EQ(steps, 0);  // nothing runs inside start()
    EXPECT_FALSE(job.start([] { return false; }, [] {}));  // one run at a time
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);  // one step a turn: events in between are handled
    ASSERT_TRUE(QTest::qWaitFor([&] { return !job.running(); }, 5000));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(reported, (std::vector{1, 2, 3}));
}

TEST(SteppedJob, AStopRequestedBetweenStepsEndsTheRunBeforeTheNext)
{
    SteppedJob job;
    int steps = 0, ends = 0;
    ASSERT_TRUE(job.start([&] { return ++steps < 100; }, [&] { ++ends; }));
    // Posted after the first step was scheduled: it runs between the first and second.
    QTimer::singleShot(0, &job, [&] {
        QTimer::singleShot(0, &job, [&] { job.requestStop(); });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !job.running(); }, 5000));
    EXPECT_LT(steps, 100);
    EXPECT_EQ(ends, 1);

    // finishNow ends a run at once and tells it once; no step follows.
    steps = 0;
    ASSERT_TRUE(job.start([&] { return ++steps < 100; }, [&] { ++ends; }));
    job.finishNow();
    EXPECT_FALSE(job.running());
    EXPECT_EQ(ends, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 0);
}

} // namespace
} // namespace gridora::shell::test
