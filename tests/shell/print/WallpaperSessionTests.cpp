// Run by portal-session.py and gnome-session.sh, which set up the desktop around it and
// name it in GRIDORA_SESSION; without them there is nothing to hand a wallpaper to.
#include "wallpaper/WallpaperHandover.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>

using namespace gridora;
using namespace gridora::shell;
using gridora::test::readAll;
using gridora::test::TempDir;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
QT_END_NAMESPACE

namespace {

// Wallpapers of both screens in a folder whose name needs encoding in a URI.
WallpaperSet madeWallpapers(const TempDir& dir)
{
    PaintingValues values;
    RandomGenerator random;
    random.fixSeed(3);
    WallpaperSet set = makeWallpapers(screenPlaces(QGuiApplication::screens()), WallpaperLayout::PerScreen, values,
                                      random, dir.path / "wall paper's #1");
    EXPECT_TRUE(set.error.empty()) << set.error;
    return set;
}

// A key of GNOME's background as gsettings prints it, without its quotes.
QString gsetting(const QString& key)
{
    QProcess p;
    p.start(QStringLiteral("gsettings"), {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), key});
    p.waitForFinished(10000);
    const QString value = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return value.size() >= 2 ? value.mid(1).chopped(1) : value;
}

} // namespace

// The real xdg-desktop-portal in front of a mock backend: the file goes over as a
// descriptor and the Response of the request comes back. On GNOME the picture of both
// screens is then set to span them; the picture itself is the portal's business.
TEST(WallpaperSession, PortalTakesTheFile)
{
    if (qEnvironmentVariable("GRIDORA_SESSION") != QLatin1String("portal"))
        GTEST_SKIP() << "runs inside portal-session.py";
    TempDir dir;
    const WallpaperSet set = madeWallpapers(dir);
    WallpaperHandover handover;
    QSignalSpy done(&handover, &WallpaperHandover::finished);
    handover.start(set);
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(done.at(0).at(0).toBool()) << done.at(0).at(1).toString().toStdString();
    EXPECT_TRUE(done.at(0).at(1).toString().startsWith(QStringLiteral("The wallpaper is set:")));
    // The backend was asked to set exactly this file.
    const std::string log = readAll(qEnvironmentVariable("GRIDORA_PORTAL_LOG").toStdString());
    EXPECT_NE(log.find("SetWallpaperURI"), std::string::npos) << log;
    EXPECT_NE(log.find(set.whole.filename().string()), std::string::npos) << log;
    EXPECT_NE(log.find("background"), std::string::npos) << log;
    EXPECT_EQ(gsetting(QStringLiteral("picture-options")), QStringLiteral("spanned"));
    EXPECT_FALSE(gsetting(QStringLiteral("picture-uri")).contains(QStringLiteral("wallpaper-")));
}

// No portal on the bus: GNOME's own setting, written to a key file, with the URI encoded.
TEST(WallpaperSession, GnomeSettingWhenNoPortalAnswers)
{
    if (qEnvironmentVariable("GRIDORA_SESSION") != QLatin1String("gnome"))
        GTEST_SKIP() << "runs inside gnome-session.sh";
    TempDir dir;
    const WallpaperSet set = madeWallpapers(dir);
    WallpaperHandover handover;
    QSignalSpy done(&handover, &WallpaperHandover::finished);
    handover.start(set);
    ASSERT_TRUE(done.count() == 1 || done.wait(20000));
    EXPECT_TRUE(done.at(0).at(0).toBool()) << done.at(0).at(1).toString().toStdString();
    EXPECT_TRUE(done.at(0).at(1).toString().contains(QStringLiteral("GNOME")));
    const QString uri = fileUri(set.whole);
    EXPECT_TRUE(uri.contains(QStringLiteral("wall%20paper's%20%231/"))) << uri.toStdString();
    EXPECT_EQ(gsetting(QStringLiteral("picture-uri")), uri);
    EXPECT_EQ(gsetting(QStringLiteral("picture-uri-dark")), gsetting(QStringLiteral("picture-uri")));
    EXPECT_EQ(gsetting(QStringLiteral("picture-options")), QStringLiteral("spanned"));
}

// Neither a portal nor a desktop's setting: a message that says so and where the picture is.
TEST(WallpaperSession, NothingTakesItAndTheMessageSaysSo)
{
    if (qEnvironmentVariable("GRIDORA_SESSION") != QLatin1String("none"))
        GTEST_SKIP() << "runs inside gnome-session.sh";
    TempDir dir;
    const WallpaperSet set = madeWallpapers(dir);
    WallpaperHandover handover;
    QSignalSpy done(&handover, &WallpaperHandover::finished);
    handover.start(set);
    ASSERT_TRUE(done.count() == 1 || done.wait(20000));
    EXPECT_FALSE(done.at(0).at(0).toBool());
    const QString message = done.at(0).at(1).toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The wallpaper could not be set"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromStdString(set.whole.string()))) << message.toStdString();
}
