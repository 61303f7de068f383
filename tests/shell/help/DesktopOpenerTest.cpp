// The desktop's opener: started as a list of arguments, and a failure it reports after
// it started is passed on.
#include "help/DesktopOpener.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace gridora::shell;

TEST(DesktopOpener, AnOpenerThatEndsWithAnErrorIsReportedAsFailed)
{
    struct Case
    {
        const char* script;  // run by sh with the file as $1
        bool fails;
    };
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/Gridora Creator Help.html"));
    for (const Case& c : {Case{"exit 4", true}, Case{"kill -KILL $$", true}, Case{"test \"$1\" = '/tmp/Gridora Creator Help.html'", false}}) {
        DesktopOpener opener({QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(c.script),
                              QStringLiteral("opener")});
        QSignalSpy failed(&opener, &DesktopOpener::failed);
        ASSERT_TRUE(opener.open(url)) << c.script;
        if (c.fails) {
            ASSERT_TRUE(failed.wait(10000)) << c.script;
            EXPECT_EQ(failed.at(0).at(0).toUrl(), url);
        } else {
            // The file name arrives whole, spaces and all, as one argument.
            EXPECT_FALSE(failed.wait(1500)) << c.script;
        }
    }
}

TEST(DesktopOpener, AnOpenerThatCannotStartSaysSoAtOnce)
{
    DesktopOpener opener({QStringLiteral("/nonexistent/xdg-open")});
    QSignalSpy failed(&opener, &DesktopOpener::failed);
    EXPECT_FALSE(opener.open(QUrl::fromLocalFile(QStringLiteral("/tmp/manual.html"))));
    QTest::qWait(100);
    EXPECT_TRUE(failed.isEmpty());
}

TEST(DesktopOpener, AFailureAfterThePatienceIsNoLongerReported)
{
    DesktopOpener opener({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("sleep 0.5; exit 4")},
                         std::chrono::milliseconds(100));
    QSignalSpy failed(&opener, &DesktopOpener::failed);
    ASSERT_TRUE(opener.open(QUrl::fromLocalFile(QStringLiteral("/tmp/manual.html"))));
    EXPECT_FALSE(failed.wait(2000));
}
