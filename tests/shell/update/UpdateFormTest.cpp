#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include "UpdateForm.h"

#include "update/UpdateSignature.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sodium.h>

using namespace gridora;
using namespace gridora::shell;
using helptest::LoopbackHttpServer;

namespace {

const QByteArray UpdateFile = QByteArray("PK\x03\x04 the new version of the program ") + QByteArray(5000, 'z');

// The maker's key pair, made for the test.
struct MakerKey
{
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secretKey{};

    MakerKey()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
    QString publicKeyText() const { return QString::fromStdString(toBase64(publicKey)); }
    std::string sign(const QByteArray& content) const
    {
        Ed25519Signature signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const std::uint8_t*>(content.constData()),
                             std::size_t(content.size()), secretKey.data());
        return toBase64(signature);
    }
};

QByteArray infoPage(const QString& version, const std::string& signature, const QString& download,
                    const QString& clientName = QStringLiteral("GridoraCreator51.zip"))
{
    QByteArray page = "<html><head>\n";
    page += "<META NAME=\"mxProduct\" CONTENT=\"Gridora Creator\">\n";
    page += "<META NAME=\"mxVersion\" CONTENT=\"" + version.toUtf8() + "\">\n";
    page += "<META NAME=\"mxClientSideName\" CONTENT=\"" + clientName.toUtf8() + "\">\n";
    page += "<META NAME=\"mxDownload\" CONTENT=\"" + download.toUtf8() + "\">\n";
    page += "<META NAME=\"mxRunParameters\" CONTENT=\"--install-everywhere\">\n";
    page += "<META NAME=\"mxSignature\" CONTENT=\"" + QByteArray::fromStdString(signature) + "\">\n";
    page += "</head><body>Gridora Creator</body></html>\n";
    return page;
}

// A server, a key, a documents folder and the window's environment, recording what
// the window asks the desktop to do.
struct UpdateRig
{
    LoopbackHttpServer server;
    MakerKey maker;
    QTemporaryDir documents;
    QString chosenPath;       // what the save dialog answers; empty cancels
    QString proposedPath;     // what the window proposed
    QStringList opened;
    int ended = 0;
    int stallTimeoutMs = 5000;
    qint64 maxPageBytes = qint64(MaxInfoPageBytes);
    qint64 maxFileBytes = qint64(MaxUpdateFileBytes);

    UpdateRig() { chosenPath = documents.filePath(QStringLiteral("chosen.zip")); }

    void serveUpdate(const QString& version, const QByteArray& file, const std::string& signature)
    {
        server.serve(QStringLiteral("/info.htm"), infoPage(version, signature, server.url("/files/update.zip").toString()));
        server.serve(QStringLiteral("/files/update.zip"), file);
    }

    UpdateForm::Environment environment(const QString& pagePath = QStringLiteral("/info.htm"))
    {
        UpdateForm::Environment env;
        env.LangStrings = ReadLanguage(LangTxtLines("/nonexistent/English.lan"));
        env.update.pageAddress = server.url(pagePath).toString();
        env.update.publicKey = maker.publicKeyText();
        env.update.ownVersion = QStringLiteral("5.0.4.0");
        env.update.stallTimeoutMs = stallTimeoutMs;
        env.update.maxPageBytes = maxPageBytes;
        env.update.maxFileBytes = maxFileBytes;
        env.DocumentsDir = documents.path();
        env.chooseSavePath = [this](QWidget*, const QString& proposed) {
            proposedPath = proposed;
            return chosenPath;
        };
        env.openFile = [this](const QString& path) { opened << path; };
        env.endProgram = [this] { ++ended; };
        return env;
    }
};

// Runs the check and waits until the window shows its outcome.
void runCheck(UpdateForm& form)
{
    form.startCheck();
    ASSERT_TRUE(helptest::waitFor([&] { return !form.webUpdate()->transferRunning() && !form.StatLbl->text().isEmpty(); }));
}

} // namespace

TEST(UpdateForm, EveryElementInItsPlace)
{
    UpdateRig rig;
    UpdateForm form(QStringLiteral(" Gridora Creator web-update "), true, rig.environment());
    EXPECT_EQ(form.windowTitle(), " Gridora Creator web-update ");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(520, 340));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.testAttribute(Qt::WA_DeleteOnClose));

    EXPECT_EQ(form.UpGroup->geometry(), QRect(19, 12, 482, 260));
    EXPECT_EQ(form.UpGroup->title(), " Download information ");
    struct Case { QLabel* label; QPoint at; const char* text; };
    const Case labels[] = {
        {form.ProdLbl, {20, 32}, "Product name:"}, {form.FileLbl, {20, 52}, "Download filename:"},
        {form.OldLbl, {20, 98}, "Your version:"}, {form.NewLbl, {20, 118}, "Version on the web:"},
        {form.W1Lbl, {260, 32}, ""}, {form.W2Lbl, {260, 52}, ""}, {form.W3Lbl, {260, 98}, ""},
        {form.W4Lbl, {260, 118}, ""}, {form.StatLbl, {20, 172}, ""}, {form.DownLbl, {20, 192}, ""},
    };
    for (const Case& c : labels) {
        EXPECT_EQ(c.label->parentWidget(), form.UpGroup) << c.label->objectName().toStdString();
        EXPECT_EQ(c.label->pos(), c.at) << c.label->objectName().toStdString();
        EXPECT_EQ(c.label->text(), QLatin1String(c.text));
    }
    EXPECT_TRUE(form.StatLbl->font().bold());
    EXPECT_EQ(form.StatLbl->palette().color(QPalette::WindowText), QColor(69, 69, 69));
    EXPECT_EQ(form.ProgBar->geometry(), QRect(20, 220, 440, 20));
    EXPECT_EQ(form.ProgBar->minimum(), 0);
    EXPECT_EQ(form.ProgBar->maximum(), 100);
    EXPECT_EQ(form.ProgBar->value(), 0);

    EXPECT_EQ(form.DownBtn->parentWidget(), &form);
    EXPECT_EQ(form.DownBtn->geometry(), QRect(53, 288, 120, 35));
    EXPECT_EQ(form.DownBtn->text(), "Download");
    EXPECT_FALSE(form.DownBtn->isEnabled());
    EXPECT_EQ(form.DownBtn->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form.CancelBtn->geometry(), QRect(353, 288, 120, 35));
    EXPECT_EQ(form.CancelBtn->text(), "Close");
    EXPECT_EQ(form.CancelBtn->cursor().shape(), Qt::PointingHandCursor);
}

TEST(UpdateForm, CheckRunsWithoutBlockingTheWindow)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.sign(UpdateFile));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    form.startCheck();
    // startCheck returns at once; the page arrives through the event loop.
    EXPECT_TRUE(form.webUpdate()->transferRunning());
    EXPECT_EQ(form.DownLbl->text(), "Checking the web for a newer version...");
    EXPECT_EQ(form.StatLbl->text(), "");
    ASSERT_TRUE(helptest::waitFor([&] { return form.DownBtn->isEnabled(); }));
}

TEST(UpdateForm, NewerVersionOffersTheDownload)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.sign(UpdateFile));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    EXPECT_TRUE(form.DownBtn->isEnabled());
    EXPECT_EQ(form.StatLbl->text(), "There is a newer version available.");
    EXPECT_EQ(form.DownLbl->text(), "We recommend to download the update.");
    EXPECT_EQ(form.W1Lbl->text(), "Gridora Creator");
    EXPECT_EQ(form.W2Lbl->text(), "GridoraCreator51.zip");
    EXPECT_EQ(form.W3Lbl->text(), "5.0.4.0");
    EXPECT_EQ(form.W4Lbl->text(), "5.1");
}

TEST(UpdateForm, SameOrOlderVersionsOfferNothing)
{
    for (const char* version : {"5.0.4.0.1", "5.0.3.9", "5.0.4.0"}) {
        UpdateRig rig;
        rig.serveUpdate(version, UpdateFile, rig.maker.sign(UpdateFile));
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        EXPECT_FALSE(form.DownBtn->isEnabled()) << version;
        EXPECT_EQ(form.StatLbl->text(), "Your version is up to date.") << version;
        EXPECT_EQ(form.DownLbl->text(), "No need to download.") << version;
        EXPECT_EQ(form.W4Lbl->text(), QLatin1String(version));
    }
}

TEST(UpdateForm, UnreadablePagesOfferNothing)
{
    struct Case { const char* name; LoopbackHttpServer::Response response; const char* detail; };
    const Case cases[] = {
        {"no META data", {200, "<html><body>Moved on</body></html>", {}, false, false}, "no product or no version"},
        {"no version", {200, "<META NAME=\"mxProduct\" CONTENT=\"Gridora Creator\">", {}, false, false},
         "no product or no version"},
        {"not found", {404, "gone", {}, false, false}, "404"},
        {"server error", {500, "broken", {}, false, false}, "500"},
    };
    for (const Case& c : cases) {
        UpdateRig rig;
        rig.server.serve(QStringLiteral("/info.htm"), c.response);
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        EXPECT_FALSE(form.DownBtn->isEnabled()) << c.name;
        EXPECT_EQ(form.StatLbl->text(), "The update information could not be read.") << c.name;
        EXPECT_TRUE(form.DownLbl->toolTip().contains(QLatin1String(c.detail)) ||
                    form.DownLbl->text().contains(QLatin1String(c.detail)))
            << c.name << ": " << form.DownLbl->text().toStdString();
    }
}

TEST(UpdateForm, NewerVersionWithoutSignatureOffersNothing)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, "");
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    EXPECT_FALSE(form.DownBtn->isEnabled());
    EXPECT_EQ(form.W4Lbl->text(), "5.1");
}

TEST(UpdateForm, RedirectionIsFollowedOnce)
{
    UpdateRig rig;
    const std::string signature = rig.maker.sign(UpdateFile);
    rig.server.serve(QStringLiteral("/old.htm"), QByteArray("<META NAME=\"mxRedirection\" CONTENT=\"/new.htm\">\n"));
    // The second page names a redirection too; it is not followed again.
    QByteArray second = infoPage("5.2", signature, rig.server.url("/files/update.zip").toString());
    second += "<META NAME=\"mxRedirection\" CONTENT=\"/old.htm\">\n";
    rig.server.serve(QStringLiteral("/new.htm"), second);
    UpdateForm form(QStringLiteral("update"), true, rig.environment(QStringLiteral("/old.htm")));
    runCheck(form);
    EXPECT_EQ(rig.server.requests(QStringLiteral("/old.htm")), 1);
    EXPECT_EQ(rig.server.requests(QStringLiteral("/new.htm")), 1);
    EXPECT_EQ(form.W4Lbl->text(), "5.2");
    EXPECT_TRUE(form.DownBtn->isEnabled());
}

TEST(UpdateForm, StalledServerTimesOut)
{
    UpdateRig rig;
    rig.stallTimeoutMs = 300;
    rig.server.serve(QStringLiteral("/info.htm"), LoopbackHttpServer::Response{200, {}, {}, true, false});
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    QElapsedTimer clock;
    clock.start();
    runCheck(form);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(form.StatLbl->text(), "The update information could not be read.");
    EXPECT_TRUE(form.DownLbl->text().contains(QLatin1String("did not answer")));
    EXPECT_FALSE(form.DownBtn->isEnabled());
}

TEST(UpdateForm, OversizedPageIsRefused)
{
    for (bool announced : {true, false}) {
        UpdateRig rig;
        rig.maxPageBytes = 1000;
        QByteArray page = infoPage("5.1", rig.maker.sign(UpdateFile), rig.server.url("/files/update.zip").toString());
        page += QByteArray(2000, ' ');
        rig.server.serve(QStringLiteral("/info.htm"), LoopbackHttpServer::Response{200, page, {}, false, !announced});
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        EXPECT_FALSE(form.DownBtn->isEnabled()) << announced;
        EXPECT_TRUE(form.DownLbl->text().contains(QLatin1String("more than 1000 bytes"))) << announced;
    }
}

TEST(UpdateForm, SignedDownloadIsSavedOpenedAndEndsTheProgram)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.sign(UpdateFile));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    QSignalSpy progress(form.webUpdate(), &WebUpdate::download);
    runCheck(form);
    ASSERT_TRUE(form.DownBtn->isEnabled());
    form.DownBtn->click();
    ASSERT_TRUE(helptest::waitFor([&] { return rig.ended > 0; }));

    EXPECT_EQ(rig.proposedPath, QDir(rig.documents.path()).filePath(QStringLiteral("GridoraCreator51.zip")));
    EXPECT_EQ(helptest::readText(rig.chosenPath.toStdString()), UpdateFile.toStdString());
    // Only the path: the page's run parameters are not passed on.
    EXPECT_EQ(rig.opened, QStringList{rig.chosenPath});
    EXPECT_EQ(rig.ended, 1);
    EXPECT_EQ(form.StatLbl->text(), "Download completed.");
    EXPECT_EQ(form.DownLbl->text(), "");
    EXPECT_EQ(form.ProgBar->value(), 0);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toLongLong(), UpdateFile.size());
    EXPECT_EQ(progress.last().at(1).toLongLong(), UpdateFile.size());
}

TEST(UpdateForm, BadSignatureNeitherSavesNorOpens)
{
    UpdateRig rig;
    QByteArray tampered = UpdateFile;
    tampered[10] = 'X';
    rig.serveUpdate("5.1", tampered, rig.maker.sign(UpdateFile));
    helptest::writeText(rig.chosenPath.toStdString(), "the user's own file");
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    form.DownBtn->click();
    ASSERT_TRUE(helptest::waitFor([&] { return form.StatLbl->text().contains(QLatin1String("signature")); }));

    EXPECT_EQ(form.StatLbl->text(), "The downloaded file failed its signature check.");
    EXPECT_TRUE(rig.opened.isEmpty());
    EXPECT_EQ(rig.ended, 0);
    EXPECT_EQ(helptest::readText(rig.chosenPath.toStdString()), "the user's own file");
    EXPECT_EQ(QDir(rig.documents.path()).entryList(QDir::Files), QStringList{"chosen.zip"});
    EXPECT_TRUE(form.DownBtn->isEnabled());
}

TEST(UpdateForm, SignatureOfAnotherMakerFails)
{
    UpdateRig rig;
    const MakerKey stranger;
    rig.serveUpdate("5.1", UpdateFile, stranger.sign(UpdateFile));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    form.DownBtn->click();
    ASSERT_TRUE(helptest::waitFor([&] { return form.StatLbl->text().contains(QLatin1String("signature")); }));
    EXPECT_TRUE(rig.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(rig.chosenPath));
}

TEST(UpdateForm, CancelledSaveDialogDownloadsNothing)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.sign(UpdateFile));
    rig.chosenPath.clear();
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    form.DownBtn->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.webUpdate()->transferRunning());
    EXPECT_EQ(rig.server.requests(QStringLiteral("/files/update.zip")), 0);
    EXPECT_TRUE(form.DownBtn->isEnabled());
}

TEST(UpdateForm, ProposedNameIsTheBaseNameOnly)
{
    UpdateRig rig;
    rig.server.serve(QStringLiteral("/info.htm"),
                     infoPage("5.1", rig.maker.sign(UpdateFile), rig.server.url("/files/update.zip").toString(),
                              QStringLiteral("../../../.config/autostart/evil.desktop")));
    rig.server.serve(QStringLiteral("/files/update.zip"), UpdateFile);
    rig.chosenPath.clear();
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    EXPECT_EQ(form.W2Lbl->text(), "evil.desktop");
    form.DownBtn->click();
    EXPECT_EQ(rig.proposedPath, QDir(rig.documents.path()).filePath(QStringLiteral("evil.desktop")));
}

TEST(UpdateForm, FailedDownloadsLeaveTheProgramRunning)
{
    struct Case { const char* name; LoopbackHttpServer::Response response; qint64 maxFileBytes; const char* detail; };
    const Case cases[] = {
        {"stall", {200, {}, {}, true, false}, qint64(MaxUpdateFileBytes), "did not answer"},
        {"missing", {404, "gone", {}, false, false}, qint64(MaxUpdateFileBytes), "404"},
        {"too large", {200, UpdateFile, {}, false, false}, 1000, "more than 1000 bytes"},
        {"too large, no length", {200, UpdateFile, {}, false, true}, 1000, "more than 1000 bytes"},
    };
    for (const Case& c : cases) {
        UpdateRig rig;
        rig.stallTimeoutMs = 300;
        rig.maxFileBytes = c.maxFileBytes;
        rig.serveUpdate("5.1", UpdateFile, rig.maker.sign(UpdateFile));
        rig.server.serve(QStringLiteral("/files/update.zip"), c.response);
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        form.DownBtn->click();
        ASSERT_TRUE(helptest::waitFor([&] { return form.StatLbl->text() == "The download failed."; })) << c.name;
        EXPECT_TRUE(form.DownLbl->text().contains(QLatin1String(c.detail)) ||
                    form.DownLbl->toolTip().contains(QLatin1String(c.detail)))
            << c.name << ": " << form.DownLbl->text().toStdString();
        EXPECT_TRUE(rig.opened.isEmpty()) << c.name;
        EXPECT_EQ(rig.ended, 0) << c.name;
        EXPECT_FALSE(QFileInfo::exists(rig.chosenPath)) << c.name;
    }
}

TEST(UpdateForm, ClosingDuringATransferStopsIt)
{
    UpdateRig rig;
    rig.server.serve(QStringLiteral("/info.htm"), LoopbackHttpServer::Response{200, {}, {}, true, false});
    QPointer<UpdateForm> form = new UpdateForm(QStringLiteral("update"), true, rig.environment());
    form->startCheck();
    ASSERT_TRUE(form->webUpdate()->transferRunning());
    form->CancelBtn->click();
    EXPECT_TRUE(helptest::waitFor([&] { return form.isNull(); }, 2000));
}
