// What the desktop hands the program: the command line's file or link, a later start's
// request over the local socket, drops on the window, and "Project" > "Paint from link…".
#include "ShellFixture.h"
#include "TestFiles.h"

#include "desktop/DropOpener.h"
#include "desktop/RecentProjectsMenu.h"
#include "desktop/SingleProgram.h"
#include "desktop/StartRequest.h"

#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <chrono>
#include <future>

namespace gridora::shell {
void PrintTo(const StartRequest& request, std::ostream* out)
{
    *out << int(request.kind) << " \"" << request.value.toStdString() << '"' << (request.newProgram ? " new" : "");
}
} // namespace gridora::shell

namespace gridora::shell::test {
namespace {

using gridora::test::readAll;
using Kind = StartRequest::Kind;

TEST(StartArguments, FilesLinksAndUsage)
{
    const QString here = QStringLiteral("/home/ann/paintings");
    struct Case
    {
        QStringList arguments;
        StartRequest wanted;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"blue.xml"}, {Kind::File, "/home/ann/paintings/blue.xml"}},
        {{"../x/./red.xml"}, {Kind::File, "/home/ann/x/red.xml"}},
        {{"/tmp/a b.xml"}, {Kind::File, "/tmp/a b.xml"}},
        {{"file:///tmp/a%20b.xml"}, {Kind::File, "/tmp/a b.xml"}},
        {{"gridora:?seed=11&Type=2"}, {Kind::Link, "gridora:?seed=11&Type=2"}},
        {{"GRIDORA:seed=11"}, {Kind::Link, "GRIDORA:seed=11"}},
        {{"https://example.org/?seed=4"}, {Kind::Link, "https://example.org/?seed=4"}},
        {{"--link", "?seed=4&Type=2"}, {Kind::Link, "?seed=4&Type=2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseStartArguments(c.arguments, here), c.wanted) << c.arguments.join(' ').toStdString();
    for (const QStringList& wrong : {QStringList{"--link"}, QStringList{"--link", "a", "b"},
                                     QStringList{"a.xml", "b.xml"}, QStringList{"--open"},
                                     QStringList{"file://host/x.xml"}})
        EXPECT_EQ(parseStartArguments(wrong, here).kind, Kind::Usage) << wrong.join(' ').toStdString();
    EXPECT_EQ(parseStartArguments({"--help"}, here), (StartRequest{Kind::Usage, QString()}));
    EXPECT_EQ(parseStartArguments({"--new-window"}, here), (StartRequest{Kind::None, QString(), true}));
    EXPECT_EQ(parseStartArguments({"--new-window", "b.xml"}, here),
              (StartRequest{Kind::File, "/home/ann/paintings/b.xml", true}));
    EXPECT_EQ(parseStartArguments({"b.xml", "--new-window"}, here).kind, Kind::Usage);
}

TEST(StartArguments, GridoraUrlsCarryTheShareLinksQuery)
{
    EXPECT_EQ(linkQuery("gridora:?seed=11&Type=2"), "gridora:?seed=11&Type=2");
    EXPECT_EQ(linkQuery("gridora://paint?seed=11"), "gridora://paint?seed=11");
    EXPECT_EQ(linkQuery("gridora:seed=11&Type=2"), "seed=11&Type=2");
    EXPECT_EQ(linkQuery("https://x.org/?seed=1"), "https://x.org/?seed=1");
}

// A request survives its line whatever its text holds, and a line that is none is refused.
TEST(StartArguments, RequestsTravelAsOneLine)
{
    for (const StartRequest& request :
         {StartRequest{}, StartRequest{Kind::File, "/tmp/line\nbreak and space.xml"},
          StartRequest{Kind::Link, "gridora:?seed=1&Pen%20width=5 +é"}}) {
        const QByteArray line = requestLine(request);
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(requestFromLine(line), request);
    }
    EXPECT_EQ(requestFromLine("open /etc/passwd\n").kind, Kind::Usage);
    EXPECT_EQ(requestFromLine("file\n").kind, Kind::Usage);
}

// A later start hands its request to the listening program, which gets it whole; with
// no program listening (or only a stale socket left) the hand-over fails at once.
TEST(SingleProgramTest, ALaterStartHandsItsRequestOver)
{
    const QString name = QStringLiteral("gridora-test-%1").arg(QCoreApplication::applicationPid());
    EXPECT_FALSE(SingleProgram::handOver(name, {Kind::File, "/tmp/x.xml"}, 500));

    SingleProgram running;
    ASSERT_TRUE(running.listen(name)) << running.errorString().toStdString();
    QList<StartRequest> received;
    QObject::connect(&running, &SingleProgram::requested, [&](const StartRequest& r) { received << r; });
    const StartRequest sent{Kind::Link, "gridora:?seed=11&Type=2"};
    // The later start blocks on its socket: it runs beside this thread's event loop.
    auto handed = std::async(std::launch::async, [&] { return SingleProgram::handOver(name, sent); });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_TRUE(handed.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QList<StartRequest>{sent});
}

TEST(SingleProgramTest, AStaleSocketIsReplaced)
{
    const QString name = QStringLiteral("gridora-stale-%1").arg(QCoreApplication::applicationPid());
    {
        // A program that ended without closing its server leaves the socket file.
        QLocalServer abandoned;
        ASSERT_TRUE(abandoned.listen(name));
        const QString path = abandoned.fullServerName();
        abandoned.close();
        QFile(path).open(QIODevice::WriteOnly);
    }
    EXPECT_FALSE(SingleProgram::handOver(name, {}, 500));
    SingleProgram next;
    EXPECT_TRUE(next.listen(name)) << next.errorString().toStdString();
}

class Desktop : public ShellTest
{
protected:
    void SetUp() override
    {
        writeSettings("[Settings]\nStart defaults=0\nAutorefresh=0\n");
        start();
        click("StartBtn");
    }
    std::string paintingPng(const char* name) const
    {
        const std::filesystem::path file = toPath(temp.path()) / name;
        EXPECT_TRUE(form->paintingDocument().writePicture(file).ok);
        return readAll(file);
    }
    std::string cliPng(const std::vector<std::string>& arguments) const
    {
        const std::filesystem::path file = toPath(temp.path()) / "cli.png";
        std::vector<std::string> args = arguments;
        args.insert(args.end(), {"--out", file.string()});
        std::ostringstream out, err;
        EXPECT_EQ(cli::cliMain(args, out, err), cli::ExitOk) << err.str();
        return readAll(file);
    }
};

// The scheme handler's command line, --link and a pasted share link paint what
// gridora-cli --link paints, byte for byte, and the controls show the link's settings.
TEST_F(Desktop, ALinkPaintsWhatTheRendererPaints)
{
    const std::vector<std::pair<QStringList, std::string>> cases = {
        {{"gridora:?seed=11&Type=2&Pen%20width=5&Width=640&Height=480"},
         "?seed=11&Type=2&Pen%20width=5&Width=640&Height=480"},
        {{"gridora:seed=3&Pen%20width=1&Remove%20edge=1&Colour%201=00C0A0&Width=300&Height=200"},
         "seed=3&Pen%20width=1&Remove%20edge=1&Colour%201=00C0A0&Width=300&Height=200"},
        {{"--link", "https://example.org/gridora/?seed=7&plates=1&Baseplate=3&Hor%20plates=2&Ver%20plates=3"},
         "https://example.org/gridora/?seed=7&plates=1&Baseplate=3&Hor%20plates=2&Ver%20plates=3"},
    };
    for (const auto& [arguments, link] : cases) {
        const StartRequest request = parseStartArguments(arguments, QDir::currentPath());
        ASSERT_EQ(request.kind, Kind::Link);
        ASSERT_TRUE(form->openRequest(request)) << dialogs->errors.join('\n').toStdString();
        EXPECT_EQ(paintingPng("window.png"), cliPng({"--link", link})) << link;
        EXPECT_EQ(form->paintingDocument().seed(), cli::parseCliArguments({"--link", link, "--out", "x.png"}).options.seed);
    }
    // The last link's settings are on the controls, and the preferences are the user's.
    EXPECT_EQ(form->readControls().baseplate, 3);
    EXPECT_EQ(form->readControls().horPlates, 2);
    EXPECT_FALSE(form->readControls().autoRefresh);
    EXPECT_TRUE(dialogs->errors.isEmpty());
}

// A link the renderer would refuse changes nothing and says why.
TEST_F(Desktop, AWrongLinkChangesNothing)
{
    const std::string before = paintingPng("before.png");
    EXPECT_FALSE(form->paintFromLink("gridora:?seed=11&Pen%20width=500"));
    EXPECT_FALSE(form->paintFromLink("gridora:?Colour%201=red"));
    ASSERT_EQ(dialogs->errors.size(), 2);
    EXPECT_TRUE(dialogs->errors[0].contains("Pen width")) << dialogs->errors[0].toStdString();
    EXPECT_TRUE(dialogs->errors[1].contains("Colour 1")) << dialogs->errors[1].toStdString();
    EXPECT_EQ(paintingPng("after.png"), before);
}

// A project opens from its path, whatever its extension; a picture the program wrote
// is refused, saying that its project is not inside; a damaged project names the file.
TEST_F(Desktop, AFileOpensAsAProjectAndAPictureIsExplained)
{
    const std::filesystem::path dir = toPath(temp.path());
    std::ostringstream out, err;
    ASSERT_EQ(cli::cliMain({"--seed", "4", "--size", "320x240", "--project", (dir / "p.xml").string(), "--out",
                            (dir / "p.png").string()},
                           out, err),
              cli::ExitOk);
    std::filesystem::copy_file(dir / "p.xml", dir / "painting");
    const std::string before = paintingPng("before.png");

    EXPECT_FALSE(form->openFile(toQString(dir / "p.png")));
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains("PNG picture")) << dialogs->errors[0].toStdString();
    EXPECT_TRUE(dialogs->errors[0].contains("not its project")) << dialogs->errors[0].toStdString();
    std::ofstream(dir / "cut.xml") << readAll(dir / "p.xml").substr(0, 300);
    EXPECT_FALSE(form->openFile(toQString(dir / "cut.xml")));
    ASSERT_EQ(dialogs->errors.size(), 2);
    EXPECT_TRUE(dialogs->errors[1].contains("cut.xml")) << dialogs->errors[1].toStdString();
    EXPECT_EQ(paintingPng("after.png"), before);

    const StartRequest request = parseStartArguments({QUrl::fromLocalFile(toQString(dir / "painting")).toString()}, "/");
    ASSERT_TRUE(form->openRequest(request));
    EXPECT_EQ(form->painting().width, 320);
    EXPECT_EQ(paintingPng("read.png"), readAll(dir / "p.png"));
    EXPECT_EQ(dialogs->errors.size(), 2);
}

// A project dropped anywhere on the window opens; a drop of plain text is not taken.
TEST_F(Desktop, ADroppedProjectOpens)
{
    const std::filesystem::path dir = toPath(temp.path());
    std::ostringstream out, err;
    ASSERT_EQ(cli::cliMain({"--seed", "9", "--size", "200x150", "--project", (dir / "d.xml").string(), "--out",
                            (dir / "d.png").string()},
                           out, err),
              cli::ExitOk);
    form->show();
    QWidget* target = view("PostView");
    const QPoint at = target->rect().center();

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(toQString(dir / "d.xml"))});
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(paintingPng("dropped.png"), readAll(dir / "d.png"));
    EXPECT_TRUE(form->acceptDrops());
}

// "Recent projects" lists the last ten projects read or saved, newest first and each
// once, outlives the window, leaves out files that went, and reads the one chosen.
TEST_F(Desktop, RecentProjectsAreTheLastTenReadOrSaved)
{
    const std::filesystem::path dir = toPath(temp.path());
    std::ostringstream out, err;
    for (int i = 0; i < 12; ++i) {
        const std::string size = std::to_string(100 + i) + "x80";
        ASSERT_EQ(cli::cliMain({"--seed", "1", "--size", size, "--project", (dir / ("p" + std::to_string(i) + ".xml")).string()},
                               out, err),
                  cli::ExitOk);
    }
    const auto entries = [this] {
        auto* menu = form->findChild<QMenu*>(QStringLiteral("RecentProjects"));
        EXPECT_NE(menu, nullptr);
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QStringList names;
        for (QAction* entry : menu->actions())
            names << entry->text();
        return names;
    };
    EXPECT_EQ(entries(), QStringList{"No recent projects"});
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(form->openFile(toQString(dir / ("p" + std::to_string(i) + ".xml"))));
    ASSERT_TRUE(form->openFile(toQString(dir / "p5.xml")));
    dialogs->saveAnswers.push_back(toQString(dir / "saved"));
    action("SaveProject")->trigger();
    const QStringList wanted{"&1 saved.xml", "&2 p5.xml", "&3 p11.xml", "&4 p10.xml", "&5 p9.xml",
                             "&6 p8.xml",    "&7 p7.xml", "&8 p6.xml",  "&9 p4.xml",  "&0 p3.xml"};
    EXPECT_EQ(entries(), wanted);

    // A new window reads the list; a file that went is left out; an entry reads its project.
    start();
    std::filesystem::remove(dir / "p11.xml");
    const QStringList after = entries();
    ASSERT_EQ(after.size(), 9);
    EXPECT_EQ(after[2], QStringLiteral("&3 p10.xml"));
    form->findChild<QMenu*>(QStringLiteral("RecentProjects"))->actions()[2]->trigger();
    EXPECT_EQ(form->painting().width, 110);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
}

TEST_F(Desktop, TheProjectMenuOffersPaintFromLink)
{
    QAction* entry = action("PaintFromLink");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Paint from &link…"));
    EXPECT_TRUE(entry->isEnabled());
}

} // namespace
} // namespace gridora::shell::test
