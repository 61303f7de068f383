/*
 * Tests the update window against loopback web servers: each test serves an information page,
 * whose META tags give product, version, file name, download address and signature, together with
 * a file, then builds the window from an UpdateRig environment. The rig's callbacks record the
 * proposed save path, the opened files and each request to end the program. runCheck and
 * runDownload drive startCheck and the Download button through the event loop, waiting until no
 * transfer runs and the status label holds text. The rig's MakerKey signs the release text for a
 * file's hash, so a test can change the version, name, signer or bytes and expect a refusal. A
 * check must come first, since Download stays disabled until a newer, verifiable release is
 * listed.
 */
#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include "updating/UpdateForm.h"

#include "update/SignedRelease.h"
#include "update/UpdateSignature.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <sodium.h>

using namespace gridora;
using namespace gridora::shell;
using helptest::LoopbackHttpServer;

namespace {

// Just over 5000 bytes: above the 1000-byte bound of the "too large" cases, and the size behind
// the "5 KB" used in FileDeadlineGrowsWithTheFileSize.
const QByteArray UpdateFile = QByteArray("PK\x03\x04 the new version of the program ") + QByteArray(5000, 'z');

// The maker's key pair, made for the test.
struct MakerKey
{
    // Zero until the constructor fills both arrays; their sizes are libsodium's Ed25519 constants.
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secretKey{};

    // Each MakerKey draws a fresh pair, so `maker` and a separately built `stranger` never share a
    // key, and a stranger's signature cannot pass with the rig's public key.
    MakerKey()
    {
        // sodium_init returns 0 the first time and 1 once already set up, so GE 0 accepts every
        // MakerKey after the first; only -1 means failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
    // The base64 form that both env.update.publicKey and settingsPublicKey take.
    QString publicKeyText() const { return QString::fromStdString(toBase64(publicKey)); }
    // The maker's signature of the release text for `file` offered as this product,
    // version and file name.
    std::string signRelease(const QString& version, const QByteArray& file,
                            const QString& fileName = QStringLiteral("GridoraCreator51.zip"),
                            const QString& product = QStringLiteral("Gridora Creator")) const
    {
        // A byte view of the QByteArray, which holds no terminating zero, for sha256Of.
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()));
        // The signed text binds product, version, file name and the file's SHA-256 together, so
        // changing any one of them on the page, or any byte of the file, makes verification fail.
        // Every input signed here, an empty file name included, is expected to yield a text.
        const std::optional<std::string> text =
            releaseText({product.toStdString(), version.toStdString(), fileName.toStdString(), sha256Of(bytes)});
        EXPECT_TRUE(text.has_value());
        // A detached signature covers only the release text and is not attached to it; the window
        // gets the text's signature alone through the mxSignature tag.
        Ed25519Signature signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const std::uint8_t*>(text->data()),
                             text->size(), secretKey.data());
        // Base64, as it goes into the page; an empty std::string here means the page carries an
        // empty signature.
        return toBase64(signature);
    }
};

// Builds a complete information page; `download` and `clientName` are inserted exactly as given,
// so tests can pass relative addresses, file URLs, path traversals or markup.
QByteArray infoPage(const QString& version, const std::string& signature, const QString& download,
                    const QString& clientName = QStringLiteral("GridoraCreator51.zip"))
{
    QByteArray page = "<html><head>\n";
    page += "<META NAME=\"mxProduct\" CONTENT=\"Gridora Creator\">\n";
    page += "<META NAME=\"mxVersion\" CONTENT=\"" + version.toUtf8() + "\">\n";
    page += "<META NAME=\"mxClientSideName\" CONTENT=\"" + clientName.toUtf8() + "\">\n";
    page += "<META NAME=\"mxDownload\" CONTENT=\"" + download.toUtf8() + "\">\n";
    // Present only so that SignedDownloadIsSavedOpenedAndEndsTheProgram can show these parameters
    // are never handed to openFile.
    page += "<META NAME=\"mxRunParameters\" CONTENT=\"--install-everywhere\">\n";
    // An empty `signature` produces CONTENT="", which the window reports as a page carrying no
    // signature for the version.
    page += "<META NAME=\"mxSignature\" CONTENT=\"" + QByteArray::fromStdString(signature) + "\">\n";
    page += "</head><body>Gridora Creator</body></html>\n";
    return page;
}

// A server, a key, a documents folder and the window's environment, recording what
// the window asks the desktop to do.
struct UpdateRig
{
    // Plain-HTTP server; its urls give the page and file addresses unless a test points the
    // environment elsewhere.
    LoopbackHttpServer server;
    MakerKey maker;
    // Removed together with its contents when the rig goes out of scope, so each loop iteration
    // starts with an empty documents folder.
    QTemporaryDir documents;
    // Set to chosen.zip in the documents folder by the constructor; tests clear it to make the
    // save dialog cancel.
    QString chosenPath;       // what the save dialog answers; empty cancels
    QString proposedPath;     // what the window proposed
    // Every path passed to openFile, in order; a successful download adds exactly one.
    QStringList opened;
    // Counts endProgram calls; runDownload watches it because a successful download ends the
    // program instead of showing a failure.
    int ended = 0;
    // Timing defaults long enough for normal runs; tests that expect a timeout or deadline shorten
    // them so a failure shows within a second or two.
    int stallTimeoutMs = 5000;
    int pageDeadlineMs = 20000;
    // The file deadline is this floor plus the file's size divided by fileBytesPerSecond, as
    // FileDeadlineGrowsWithTheFileSize relies on.
    int fileDeadlineFloorMs = 60000;
    qint64 fileBytesPerSecond = 64 * 1024;
    QString settingsPublicKey;
    bool acceptSettingsKey = false;
    // Default to the program's own limits; tests lower them to 1000 bytes or 1 MiB to reach the
    // bound quickly.
    qint64 maxPageBytes = qint64(MaxInfoPageBytes);
    qint64 maxFileBytes = qint64(MaxUpdateFileBytes);

    UpdateRig() { chosenPath = documents.filePath(QStringLiteral("chosen.zip")); }

    // The page names the file by the absolute url of /files/update.zip on the same server; tests
    // that need another file response call serve again for that path afterwards.
    void serveUpdate(const QString& version, const QByteArray& file, const std::string& signature)
    {
        server.serve(QStringLiteral("/info.htm"), infoPage(version, signature, server.url("/files/update.zip").toString()));
        server.serve(QStringLiteral("/files/update.zip"), file);
    }

    // Copies the rig's fields as they are at this call, so a test must set timings, keys and
    // bounds first; later changes do not reach a window already built. The lambdas capture `this`,
    // so the rig must outlive the window, as it does when declared before it.
    UpdateForm::Environment environment(const QString& pagePath = QStringLiteral("/info.htm"))
    {
        UpdateForm::Environment env;
        // No language file exists at this path; the English texts compared below are what the
        // window shows with this setting.
        env.LangStrings = ReadLanguage(LangTxtLines("/nonexistent/English.lan"));
        env.update.pageAddress = server.url(pagePath).toString();
        env.update.publicKey = maker.publicKeyText();
        env.update.ownVersion = QStringLiteral("5.0.4.0");
        env.update.settingsPublicKey = settingsPublicKey;
        env.update.acceptSettingsKey = acceptSettingsKey;
        env.update.stallTimeoutMs = stallTimeoutMs;
        env.update.pageDeadlineMs = pageDeadlineMs;
        env.update.fileDeadlineFloorMs = fileDeadlineFloorMs;
        env.update.fileBytesPerSecond = fileBytesPerSecond;
        env.update.maxPageBytes = maxPageBytes;
        env.update.maxFileBytes = maxFileBytes;
        env.DocumentsDir = documents.path();
        // Records the window's proposal and answers with chosenPath; an empty answer is taken as a
        // cancelled dialog.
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
    // startCheck returns at once, so the result has to be awaited on the event loop.
    form.startCheck();
    // Both conditions are needed: the status label is empty while the check runs and stays empty
    // until it ends. A failed ASSERT here returns only from this helper, so the calling test goes
    // on and reports the later failures too.
    ASSERT_TRUE(helptest::waitFor([&] { return !form.webUpdate()->transferRunning() && !form.StatLbl->text().isEmpty(); }));
}

// Clicks Download and waits until the program ends or the window says why not.
void runDownload(UpdateForm& form, const UpdateRig& rig)
{
    // Clicking calls chooseSavePath immediately; with a non-empty chosenPath the file transfer
    // then begins.
    form.DownBtn->click();
    ASSERT_TRUE(helptest::waitFor([&] {
        // Success ends the program rather than leaving a finished transfer plus text, so `ended`
        // is checked first.
        return rig.ended > 0 || (!form.webUpdate()->transferRunning() && !form.StatLbl->text().isEmpty());
    }));
}

// What a label shows in full: its text when it fits, else its tool tip as Qt draws it.
QString fullText(const QLabel* label)
{
    // A shortened label keeps its full text in an HTML tool tip; converting it back to plain text
    // turns escaped entities such as &amp; into the characters the page sent, so tests can compare
    // with the page's raw values.
    return label->toolTip().isEmpty() ? label->text() : QTextDocumentFragment::fromHtml(label->toolTip()).toPlainText();
}

// Shows a label's tool tip as a hovering mouse would and returns the tip's own label.
QLabel* showToolTip(QLabel* label)
{
    // A tool-tip event at local (2, 2) with its matching global point; sendEvent delivers it at
    // once, so the tip window exists when the loop below searches.
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &hover);
    // The tip is found by the object name Qt gives its tool-tip window; if none is shown, nullptr
    // is returned.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("qtooltip_label"))
            return qobject_cast<QLabel*>(window);
    return nullptr;
}

// Status shown when a newer version is listed but the page already fails before any download, so
// the Download button stays disabled.
const char* const NotVerifiable = "A newer version is listed, but it is not offered in a form this program can verify.";

} // namespace

// Checks the fixed layout and the initial state of a window on which no check has run; the
// constructor itself shows it, since isVisible is true without show().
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
    // Each label's parent, position and initial text: the four value labels and the two status
    // labels start empty.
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
    // The status label's fixed dark gray text colour, together with its bold font.
    EXPECT_EQ(form.StatLbl->palette().color(QPalette::WindowText), QColor(69, 69, 69));
    EXPECT_EQ(form.ProgBar->geometry(), QRect(20, 220, 440, 20));
    EXPECT_EQ(form.ProgBar->minimum(), 0);
    EXPECT_EQ(form.ProgBar->maximum(), 100);
    EXPECT_EQ(form.ProgBar->value(), 0);

    EXPECT_EQ(form.DownBtn->parentWidget(), &form);
    EXPECT_EQ(form.DownBtn->geometry(), QRect(53, 288, 120, 35));
    EXPECT_EQ(form.DownBtn->text(), "Download");
    // Disabled until a check finds a newer, signed offer.
    EXPECT_FALSE(form.DownBtn->isEnabled());
    EXPECT_EQ(form.DownBtn->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form.CancelBtn->geometry(), QRect(353, 288, 120, 35));
    EXPECT_EQ(form.CancelBtn->text(), "Close");
    EXPECT_EQ(form.CancelBtn->cursor().shape(), Qt::PointingHandCursor);
}

// Shows that the check is asynchronous: right after startCheck a transfer runs, the detail label
// says it is checking and the status is still empty.
TEST(UpdateForm, CheckRunsWithoutBlockingTheWindow)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.signRelease("5.1", UpdateFile));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    form.startCheck();
    // startCheck returns at once; the page arrives through the event loop.
    EXPECT_TRUE(form.webUpdate()->transferRunning());
    EXPECT_EQ(form.DownLbl->text(), "Checking the web for a newer version...");
    EXPECT_EQ(form.StatLbl->text(), "");
    // The button becoming enabled shows the page arrived later and was accepted.
    ASSERT_TRUE(helptest::waitFor([&] { return form.DownBtn->isEnabled(); }));
}

// A correctly signed page listing 5.1 fills all four value labels and enables Download.
TEST(UpdateForm, NewerVersionOffersTheDownload)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.signRelease("5.1", UpdateFile));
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
    // A fifth component after the own version, an older version and an equal one are all expected
    // to count as up to date.
    for (const char* version : {"5.0.4.0.1", "5.0.3.9", "5.0.4.0"}) {
        UpdateRig rig;
        rig.serveUpdate(version, UpdateFile, rig.maker.signRelease(version, UpdateFile));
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
    // Pages without the needed META tags and error statuses; the detail may sit in the label text
    // or, when shortened, in its tool tip, so both are searched below.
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

TEST(UpdateForm, NewerVersionThatCannotBeVerifiedOffersNothing)
{
    // Each case changes one element of an otherwise sound page and names the reason the window
    // should give.
    struct Case { const char* name; QString version; std::string signature; QString download; QString file;
                  const char* detail; };
    // Signed by a key the rig does not know; this does not matter here because every case is
    // refused on reading the page, before any download is verified.
    const MakerKey maker;
    const std::string signature = maker.signRelease("5.1", UpdateFile);
    const QString download = QStringLiteral("/files/update.zip");
    const QString file = QStringLiteral("GridoraCreator51.zip");
    // Cases: an empty signature with and without a file name, a base64 value that does not decode
    // to 64 bytes, an empty or non-http download address, and a control character in the version.
    const Case cases[] = {
        {"no signature", "5.1", "", download, file, "The page carries no signature for version 5.1."},
        {"no signature, no file name", "5.1", "", download, "", "carries no signature"},
        {"signature that is none", "5.1", "c2lnbmF0dXJl", download, file, "not 64 bytes in base64 or hex"},
        {"no download address", "5.1", signature, "", file, "names no download address"},
        {"file address", "5.1", signature, "file:///etc/passwd", file, "no http or https address"},
        {"tab in the version", "5.1\t", signature, download, file, "holds a control character"},
    };
    for (const Case& c : cases) {
        UpdateRig rig;
        rig.server.serve(QStringLiteral("/info.htm"), infoPage(c.version, c.signature, c.download, c.file));
        rig.server.serve(QStringLiteral("/files/update.zip"), UpdateFile);
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        EXPECT_FALSE(form.DownBtn->isEnabled()) << c.name;
        EXPECT_EQ(form.StatLbl->text(), NotVerifiable) << c.name;
        // fullText is needed because the longer reasons are shortened in the label and kept whole
        // in the tool tip.
        EXPECT_TRUE(fullText(form.DownLbl).contains(QLatin1String(c.detail)))
            << c.name << ": " << fullText(form.DownLbl).toStdString();
        EXPECT_EQ(form.W1Lbl->text(), "Gridora Creator") << c.name;
        // The value stays empty when the page names no file.
        EXPECT_EQ(form.W2Lbl->text(), c.file) << c.name;
        EXPECT_EQ(form.W4Lbl->text(), c.version) << c.name;
        EXPECT_TRUE(rig.opened.isEmpty()) << c.name;
    }
}

// NotVerifiable is wider than the group, so the status label wraps; its bottom must stay where one
// line starting at y 172 would end, so added lines grow upwards towards NewLbl and leave DownLbl
// at (20, 192).
TEST(UpdateForm, LongStatusLineWrapsUpwardsAndKeepsTheDetailLineInPlace)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, "");
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    ASSERT_EQ(form.StatLbl->text(), NotVerifiable);
    // Every word is visible: the label is as high as its wrapped text and no wider than the group.
    EXPECT_GE(form.StatLbl->height(), form.StatLbl->heightForWidth(form.StatLbl->width()));
    EXPECT_LE(form.StatLbl->geometry().right(), form.UpGroup->width());
    // bottom() is the last pixel row, hence +1: with a 16-pixel line height the bottom is 187
    // whatever the number of lines.
    EXPECT_EQ(form.StatLbl->geometry().bottom() + 1, 172 + form.StatLbl->fontMetrics().height());
    EXPECT_LT(form.StatLbl->geometry().bottom(), form.DownLbl->y());
    EXPECT_GT(form.StatLbl->y(), form.NewLbl->geometry().bottom());
    EXPECT_EQ(form.DownLbl->pos(), QPoint(20, 192));
}

// Product, version and file name carry markup and entities; the window must show them as literal
// text, draw no picture and keep every label small.
TEST(UpdateForm, PageMarkupIsShownAsWrittenAndLoadsNothing)
{
    UpdateRig rig;
    // A picture that would make a label hundreds of pixels high if markup were drawn;
    // the page names it by a path relative to the current folder.
    QImage picture(400, 400, QImage::Format_RGB32);
    // 400 pixels high, so drawing it would push a label's size hint far past 100.
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(rig.documents.filePath(QStringLiteral("i.png"))));
    // Restores the working folder when the test scope ends, including after an ASSERT returns
    // early.
    struct CurrentFolder
    {
        QString before = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(before); }
    } restore;
    // Makes the relative name i.png resolvable, so rendering the markup would actually load the
    // picture.
    ASSERT_TRUE(QDir::setCurrent(rig.documents.path()));

    const QString product = QStringLiteral("<img src=i.png><b>Gridora</b>");
    // Markup, an entity and 60 nines make the version long enough that the label is shortened and
    // the full text moves into the tool tip.
    const QString version = QStringLiteral("5.2.0.0<img src=i.png><a href=x>&amp;") + QString(60, QLatin1Char('9'));
    // Must appear as the five characters &amp; and not as a single ampersand.
    const QString file = QStringLiteral("a&amp;b.zip");
    // The page has no signature tag, so the check ends with NotVerifiable and names the version as
    // written.
    QByteArray page = "<META NAME=\"mxProduct\" CONTENT=\"" + product.toUtf8() + "\">\n";
    page += "<META NAME=\"mxVersion\" CONTENT=\"" + version.toUtf8() + "\">\n";
    page += "<META NAME=\"mxClientSideName\" CONTENT=\"" + file.toUtf8() + "\">\n";
    page += "<META NAME=\"mxDownload\" CONTENT=\"/files/update.zip\">\n";
    rig.server.serve(QStringLiteral("/info.htm"), page);
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);

    EXPECT_EQ(fullText(form.W1Lbl), product);
    EXPECT_EQ(fullText(form.W2Lbl), file);
    EXPECT_EQ(fullText(form.W4Lbl), version);
    EXPECT_EQ(form.StatLbl->text(), NotVerifiable);
    EXPECT_EQ(fullText(form.DownLbl), QStringLiteral("The page carries no signature for version %1.").arg(version));
    // Drawn as rich text, a label would hold a text document and be as high as the picture.
    EXPECT_TRUE(form.findChildren<QTextDocument*>().isEmpty());
    // Each label's size hint must stay under 100 pixels, far below the picture's height.
    for (QLabel* label : {form.W1Lbl, form.W2Lbl, form.W4Lbl, form.StatLbl, form.DownLbl})
        EXPECT_LT(label->sizeHint().height(), 100) << label->objectName().toStdString();
    // The long texts sit in tool tips, which show the same characters and no picture.
    for (QLabel* label : {form.W4Lbl, form.DownLbl}) {
        // W4Lbl and DownLbl hold the long texts, so both must have a tool tip.
        ASSERT_FALSE(label->toolTip().isEmpty()) << label->objectName().toStdString();
        const QLabel* tip = showToolTip(label);
        ASSERT_NE(tip, nullptr) << label->objectName().toStdString();
        EXPECT_LT(tip->sizeHint().height(), 100) << label->objectName().toStdString();
        // Hides the tip so that showToolTip on the next label does not find this one's window.
        QToolTip::hideText();
    }
    EXPECT_FALSE(form.DownBtn->isEnabled());
    EXPECT_TRUE(rig.opened.isEmpty());
}

TEST(UpdateForm, OldSignedFileUnderANewVersionOrNameIsNotOpened)
{
    // The maker signed version 5.0.3.0 as GridoraCreator503.zip; a changed page offers
    // that file with its signature as something newer.
    const QByteArray oldFile = QByteArray("PK\x03\x04 the old version ") + QByteArray(3000, 'o');
    struct Case { const char* name; const char* version; const char* file; };
    const Case cases[] = {
        {"as a newer version", "5.1", "GridoraCreator503.zip"},
        {"as a newer version under a new name", "5.1", "GridoraCreator51.zip"},
        {"under a version that only looks newer", "5.0.4.1", "GridoraCreator503.zip"},
    };
    for (const Case& c : cases) {
        UpdateRig rig;
        // Signed by the rig's own maker, so only the mismatch between the page's version or name
        // and the signed ones can make the check fail.
        const std::string oldSignature =
            rig.maker.signRelease("5.0.3.0", oldFile, QStringLiteral("GridoraCreator503.zip"));
        rig.server.serve(QStringLiteral("/info.htm"),
                         infoPage(c.version, oldSignature, QStringLiteral("/files/old.zip"), QLatin1String(c.file)));
        rig.server.serve(QStringLiteral("/files/old.zip"), oldFile);
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        ASSERT_TRUE(form.DownBtn->isEnabled()) << c.name;
        runDownload(form, rig);
        EXPECT_EQ(form.StatLbl->text(), "The downloaded file failed its signature check.") << c.name;
        EXPECT_TRUE(fullText(form.DownLbl).contains(QLatin1String("does not match this release"))) << c.name;
        EXPECT_TRUE(rig.opened.isEmpty()) << c.name;
        EXPECT_EQ(rig.ended, 0) << c.name;
        // Nothing is written at the chosen path when verification fails.
        EXPECT_FALSE(QFileInfo::exists(rig.chosenPath)) << c.name;
    }
}

// For both settings, a settings-file key belonging to someone else than the maker signs the
// release; only a build that accepts the settings key lets that signature pass.
TEST(UpdateForm, SettingsFileKeyCountsOnlyWhereTheBuildAcceptsIt)
{
    // Shown in the detail line whenever the settings key is present but not accepted.
    const QString note = QStringLiteral("The settings file's PublicKey is ignored: only the built-in key is trusted.");
    for (bool accepted : {false, true}) {
        UpdateRig rig;
        // Whoever wrote the settings file signed the release with a key of their own.
        const MakerKey stranger;
        rig.settingsPublicKey = stranger.publicKeyText();
        rig.acceptSettingsKey = accepted;
        rig.serveUpdate("5.1", UpdateFile, stranger.signRelease("5.1", UpdateFile));
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        ASSERT_TRUE(form.DownBtn->isEnabled()) << accepted;
        // The note is expected before the download exactly when the key is ignored.
        EXPECT_EQ(fullText(form.DownLbl).contains(note), !accepted) << fullText(form.DownLbl).toStdString();
        runDownload(form, rig);
        if (accepted) {
            // The stranger's signature passes with the accepted key, so the download is saved and
            // opened; the failure checks below concern only the ignored case.
            EXPECT_EQ(rig.opened, QStringList{rig.chosenPath});
            continue;
        }
        EXPECT_EQ(form.StatLbl->text(), "The downloaded file failed its signature check.");
        EXPECT_TRUE(fullText(form.DownLbl).contains(note)) << fullText(form.DownLbl).toStdString();
        EXPECT_TRUE(rig.opened.isEmpty());
        EXPECT_EQ(rig.ended, 0);
        EXPECT_FALSE(QFileInfo::exists(rig.chosenPath));
    }
}

// A page's mxRedirection tag is followed once; a second redirection on the target page is ignored,
// so each page is asked for exactly once.
TEST(UpdateForm, RedirectionIsFollowedOnce)
{
    UpdateRig rig;
    const std::string signature = rig.maker.signRelease("5.2", UpdateFile);
    // The first page holds nothing but the redirection, given as a relative path.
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

// The server accepts the request and never answers; with a 300 ms stall timeout the check must end
// well before the 4000 ms bound and say the server did not answer.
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

// Each arriving byte restarts the stall timeout, so only the 400 ms page deadline can end this
// transfer.
TEST(UpdateForm, DrippingPageEndsAtItsDeadline)
{
    UpdateRig rig;
    rig.pageDeadlineMs = 400;
    // One byte every 100 ms: each byte keeps the stall timer from firing.
    QByteArray page = infoPage("5.1", rig.maker.signRelease("5.1", UpdateFile), QStringLiteral("/files/update.zip"));
    // Over 5000 extra bytes at 100 ms each would take minutes, so finishing before the deadline is
    // impossible.
    page += QByteArray(5000, ' ');
    rig.server.serve(QStringLiteral("/info.htm"), LoopbackHttpServer::Response::dripping(page, 100));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    QElapsedTimer clock;
    clock.start();
    runCheck(form);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(form.StatLbl->text(), "The update information could not be read.");
    // The 400 ms deadline is reported in seconds: 400 / 1000 gives "0.4 seconds".
    EXPECT_EQ(fullText(form.DownLbl), "The transfer was stopped: it was not complete after 0.4 seconds.");
    EXPECT_FALSE(form.DownBtn->isEnabled());
    EXPECT_TRUE(rig.opened.isEmpty());
}

TEST(UpdateForm, FileDeadlineGrowsWithTheFileSize)
{
    UpdateRig rig;
    rig.fileDeadlineFloorMs = 300;
    // The file's 5 KB earn it 25 s more: fifty times what the transfer takes, so that a
    // busy or instrumented machine still finishes it well within.
    rig.fileBytesPerSecond = 200;
    // The file at /files/update.zip is then replaced by a slowly sent copy of the same bytes, so
    // its signature still matches.
    rig.serveUpdate("5.1", UpdateFile, rig.maker.signRelease("5.1", UpdateFile));
    // 500 bytes every 50 ms: at least 450 ms of gaps, longer than the floor alone allows.
    rig.server.serve(QStringLiteral("/files/update.zip"),
                     LoopbackHttpServer::Response::dripping(UpdateFile, 50, 500));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    runDownload(form, rig);
    // The detail text is printed on failure to show which deadline or check stopped the download.
    EXPECT_EQ(rig.opened, QStringList{rig.chosenPath}) << form.DownLbl->text().toStdString();
}

// An HTTP 302 with an absolute Location on the same plain server is followed, and the target page
// is asked for once.
TEST(UpdateForm, ServerRedirectWithinHttpIsFollowed)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.signRelease("5.1", UpdateFile));
    const QByteArray location = "Location: " + rig.server.url("/info.htm").toEncoded() + "\r\n";
    rig.server.serve(QStringLiteral("/moved.htm"), LoopbackHttpServer::Response{302, {}, location});
    UpdateForm form(QStringLiteral("update"), true, rig.environment(QStringLiteral("/moved.htm")));
    runCheck(form);
    EXPECT_EQ(rig.server.requests(QStringLiteral("/info.htm")), 1);
    EXPECT_TRUE(form.DownBtn->isEnabled()) << form.DownLbl->text().toStdString();
}

// Starting from an https page, no step may reach a plain-http address: neither a page redirection,
// a server redirect, the download address nor a redirect of the file. A fully secure path must
// succeed.
TEST(UpdateForm, NothingLeadsFromHttpsToPlainHttp)
{
    // Lives for the whole test, so the secure servers' certificate is trusted in every case.
    const helptest::TrustLoopbackServers trust;
    enum class Step { PageRedirection, ServerRedirect, DownloadAddress, FileRedirect, SecureThroughout };
    struct Case { const char* name; Step step; const char* status; const char* detail; int opened; };
    const char* const unread = "The update information could not be read.";
    const Case cases[] = {
        {"redirection named by the page", Step::PageRedirection, unread, "redirects from https to plain http", 0},
        {"redirect of the server", Step::ServerRedirect, unread, "redirected from https to plain http", 0},
        {"plain download address", Step::DownloadAddress, NotVerifiable, "leads from https to plain http", 0},
        {"redirect of the file's server", Step::FileRedirect, "The download failed.",
         "redirected from https to plain http", 0},
        {"https throughout", Step::SecureThroughout, "Download completed.", "", 1},
    };
    for (const Case& c : cases) {
        // The secure server holds the page; the rig's plain server what a changed page
        // or a redirect points at, signed as the maker would.
        UpdateRig rig;
        // A new https server per case, holding the page and, for the secure case, the file.
        LoopbackHttpServer secure(LoopbackHttpServer::Scheme::Https);
        const std::string signature = rig.maker.signRelease("5.1", UpdateFile);
        // The plain server's absolute page address as bytes, for META tags and Location headers.
        const QByteArray plainPage = rig.server.url("/info.htm").toEncoded();
        const QString plainFile = rig.server.url("/update.zip").toString();
        // The plain server offers a valid signed page and file, so following any plain link would
        // succeed; the zero request counts below show nothing was followed.
        rig.server.serve(QStringLiteral("/info.htm"), infoPage("5.1", signature, plainFile));
        rig.server.serve(QStringLiteral("/update.zip"), UpdateFile);
        secure.serve(QStringLiteral("/update.zip"), UpdateFile);
        const QString page = QStringLiteral("/info.htm");
        switch (c.step) {
        case Step::PageRedirection:
            secure.serve(page, "<META NAME=\"mxRedirection\" CONTENT=\"" + plainPage + "\">\n");
            break;
        case Step::ServerRedirect:
            secure.serve(page, LoopbackHttpServer::Response{302, {}, "Location: " + plainPage + "\r\n"});
            break;
        case Step::DownloadAddress:
            secure.serve(page, infoPage("5.1", signature, plainFile));
            break;
        case Step::FileRedirect:
            secure.serve(page, infoPage("5.1", signature, QStringLiteral("/moved.zip")));
            secure.serve(QStringLiteral("/moved.zip"),
                         LoopbackHttpServer::Response{302, {}, "Location: " + plainFile.toUtf8() + "\r\n"});
            break;
        case Step::SecureThroughout:
            secure.serve(page, infoPage("5.1", signature, QStringLiteral("/update.zip")));
            break;
        }
        // environment() points at the plain page, so the address is replaced with the secure one
        // before the window is built.
        UpdateForm::Environment env = rig.environment();
        env.update.pageAddress = secure.url(page).toString();
        UpdateForm form(QStringLiteral("update"), true, std::move(env));
        runCheck(form);
        // Only the file-redirect and secure-throughout cases get past the check and reach a
        // download.
        if (form.DownBtn->isEnabled())
            runDownload(form, rig);
        EXPECT_EQ(form.StatLbl->text(), QLatin1String(c.status))
            << c.name << ": " << fullText(form.DownLbl).toStdString();
        // The secure case has an empty detail, which every text contains.
        EXPECT_TRUE(fullText(form.DownLbl).contains(QLatin1String(c.detail)))
            << c.name << ": " << fullText(form.DownLbl).toStdString();
        // Zero requests on the plain server in every case, even in those refused later.
        EXPECT_EQ(rig.server.requests(QStringLiteral("/info.htm")), 0) << c.name;
        EXPECT_EQ(rig.server.requests(QStringLiteral("/update.zip")), 0) << c.name;
        EXPECT_EQ(rig.opened.size(), c.opened) << c.name;
    }
}

// A page over 1000 bytes must be refused whether the server announces its length or not;
// `announced` false sets omitLength, so the window has to count the bytes itself.
TEST(UpdateForm, OversizedPageIsRefused)
{
    for (bool announced : {true, false}) {
        UpdateRig rig;
        rig.maxPageBytes = 1000;
        QByteArray page =
            infoPage("5.1", rig.maker.signRelease("5.1", UpdateFile), rig.server.url("/files/update.zip").toString());
        page += QByteArray(2000, ' ');
        rig.server.serve(QStringLiteral("/info.htm"), LoopbackHttpServer::Response{200, page, {}, false, !announced});
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        EXPECT_FALSE(form.DownBtn->isEnabled()) << announced;
        EXPECT_TRUE(form.DownLbl->text().contains(QLatin1String("more than 1000 bytes"))) << announced;
    }
}

// A correctly signed download is written to the chosen path, opened, and the program is ended
// once.
TEST(UpdateForm, SignedDownloadIsSavedOpenedAndEndsTheProgram)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.signRelease("5.1", UpdateFile));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    // Records the window's download signal; its last emission is checked below.
    QSignalSpy progress(form.webUpdate(), &WebUpdate::download);
    runCheck(form);
    ASSERT_TRUE(form.DownBtn->isEnabled());
    form.DownBtn->click();
    // Waits for the program's end instead of using runDownload, since ending is the only outcome
    // expected here.
    ASSERT_TRUE(helptest::waitFor([&] { return rig.ended > 0; }));

    // The proposal is the page's file name placed in the documents folder.
    EXPECT_EQ(rig.proposedPath, QDir(rig.documents.path()).filePath(QStringLiteral("GridoraCreator51.zip")));
    EXPECT_EQ(helptest::readText(rig.chosenPath.toStdString()), UpdateFile.toStdString());
    // Only the path: the page's run parameters are not passed on.
    EXPECT_EQ(rig.opened, QStringList{rig.chosenPath});
    EXPECT_EQ(rig.ended, 1);
    EXPECT_EQ(form.StatLbl->text(), "Download completed.");
    // After success the detail line is cleared and the progress bar is back at 0.
    EXPECT_EQ(form.DownLbl->text(), "");
    EXPECT_EQ(form.ProgBar->value(), 0);
    ASSERT_FALSE(progress.isEmpty());
    // Both arguments of the last emission equal the file size.
    EXPECT_EQ(progress.last().at(0).toLongLong(), UpdateFile.size());
    EXPECT_EQ(progress.last().at(1).toLongLong(), UpdateFile.size());
}

// One changed byte changes the file's hash, so the signature made over the original bytes fails.
TEST(UpdateForm, BadSignatureNeitherSavesNorOpens)
{
    UpdateRig rig;
    QByteArray tampered = UpdateFile;
    tampered[10] = 'X';
    rig.serveUpdate("5.1", tampered, rig.maker.signRelease("5.1", UpdateFile));
    // A file already at the chosen path must remain untouched when verification fails.
    helptest::writeText(rig.chosenPath.toStdString(), "the user's own file");
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    form.DownBtn->click();
    ASSERT_TRUE(helptest::waitFor([&] { return form.StatLbl->text().contains(QLatin1String("signature")); }));

    EXPECT_EQ(form.StatLbl->text(), "The downloaded file failed its signature check.");
    EXPECT_TRUE(rig.opened.isEmpty());
    EXPECT_EQ(rig.ended, 0);
    EXPECT_EQ(helptest::readText(rig.chosenPath.toStdString()), "the user's own file");
    // No other file, such as a partial download, remains in the folder.
    EXPECT_EQ(QDir(rig.documents.path()).entryList(QDir::Files), QStringList{"chosen.zip"});
    // Download stays enabled, so the user can try again.
    EXPECT_TRUE(form.DownBtn->isEnabled());
}

// A valid signature by a key other than the maker's is refused, and nothing is saved or opened.
TEST(UpdateForm, SignatureOfAnotherMakerFails)
{
    UpdateRig rig;
    const MakerKey stranger;
    rig.serveUpdate("5.1", UpdateFile, stranger.signRelease("5.1", UpdateFile));
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    form.DownBtn->click();
    ASSERT_TRUE(helptest::waitFor([&] { return form.StatLbl->text().contains(QLatin1String("signature")); }));
    EXPECT_TRUE(rig.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(rig.chosenPath));
}

// An empty answer from the save dialog cancels: no transfer starts and the file is never
// requested.
TEST(UpdateForm, CancelledSaveDialogDownloadsNothing)
{
    UpdateRig rig;
    rig.serveUpdate("5.1", UpdateFile, rig.maker.signRelease("5.1", UpdateFile));
    rig.chosenPath.clear();
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    form.DownBtn->click();
    // One pass of the event loop gives a started transfer the chance to appear.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.webUpdate()->transferRunning());
    EXPECT_EQ(rig.server.requests(QStringLiteral("/files/update.zip")), 0);
    EXPECT_TRUE(form.DownBtn->isEnabled());
}

// A file name with parent-folder steps is reduced to its last part, both in W2Lbl and in the save
// proposal, and is signed as that base name.
TEST(UpdateForm, ProposedNameIsTheBaseNameOnly)
{
    UpdateRig rig;
    rig.server.serve(QStringLiteral("/info.htm"),
                     infoPage("5.1", rig.maker.signRelease("5.1", UpdateFile, QStringLiteral("evil.desktop")),
                              rig.server.url("/files/update.zip").toString(),
                              QStringLiteral("../../../.config/autostart/evil.desktop")));
    rig.server.serve(QStringLiteral("/files/update.zip"), UpdateFile);
    // Clearing chosenPath cancels the save, so only the proposal is examined.
    rig.chosenPath.clear();
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    EXPECT_EQ(form.W2Lbl->text(), "evil.desktop");
    form.DownBtn->click();
    // Checked right after click: the dialog callback runs within the click.
    EXPECT_EQ(rig.proposedPath, QDir(rig.documents.path()).filePath(QStringLiteral("evil.desktop")));
}

// With an empty file name signed and listed, the label stays empty and the proposal becomes
// update.zip in the documents folder.
TEST(UpdateForm, ReleaseWithoutAFileNameIsProposedUnderAPlainName)
{
    UpdateRig rig;
    rig.server.serve(QStringLiteral("/info.htm"), infoPage("5.1", rig.maker.signRelease("5.1", UpdateFile, QString()),
                                                           QStringLiteral("/files/update.zip"), QString()));
    rig.server.serve(QStringLiteral("/files/update.zip"), UpdateFile);
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    EXPECT_EQ(form.W2Lbl->text(), "");
    runDownload(form, rig);
    EXPECT_EQ(rig.proposedPath, QDir(rig.documents.path()).filePath(QStringLiteral("update.zip")));
    EXPECT_EQ(rig.opened, QStringList{rig.chosenPath});
}

// Each case replaces the file response with one that fails; the program must report the failure,
// open nothing, keep running and leave no file at the chosen path.
TEST(UpdateForm, FailedDownloadsLeaveTheProgramRunning)
{
    struct Case { const char* name; LoopbackHttpServer::Response response; qint64 maxFileBytes; const char* detail; };
    const Case cases[] = {
        {"stall", {200, {}, {}, true, false}, qint64(MaxUpdateFileBytes), "did not answer"},
        {"missing", {404, "gone", {}, false, false}, qint64(MaxUpdateFileBytes), "404"},
        {"too large", {200, UpdateFile, {}, false, false}, 1000, "more than 1000 bytes"},
        {"too large, no length", {200, UpdateFile, {}, false, true}, 1000, "more than 1000 bytes"},
        {"dripping", LoopbackHttpServer::Response::dripping(UpdateFile, 50), qint64(MaxUpdateFileBytes),
         "not complete after"},
    };
    for (const Case& c : cases) {
        UpdateRig rig;
        // Short timeouts keep the stall and dripping cases quick.
        rig.stallTimeoutMs = 300;
        rig.fileDeadlineFloorMs = 600;
        // At 1,000,000 bytes per second the file's size adds only about 5 ms to the 600 ms floor,
        // while one byte every 50 ms would need over 250 s.
        rig.fileBytesPerSecond = 1000000;
        rig.maxFileBytes = c.maxFileBytes;
        rig.serveUpdate("5.1", UpdateFile, rig.maker.signRelease("5.1", UpdateFile));
        // Called again for the same path after serveUpdate; this later response is the one the
        // test expects to be sent.
        rig.server.serve(QStringLiteral("/files/update.zip"), c.response);
        UpdateForm form(QStringLiteral("update"), true, rig.environment());
        runCheck(form);
        form.DownBtn->click();
        // The page part succeeds, so only the file transfer fails and sets this status.
        ASSERT_TRUE(helptest::waitFor([&] { return form.StatLbl->text() == "The download failed."; })) << c.name;
        EXPECT_TRUE(form.DownLbl->text().contains(QLatin1String(c.detail)) ||
                    form.DownLbl->toolTip().contains(QLatin1String(c.detail)))
            << c.name << ": " << form.DownLbl->text().toStdString();
        EXPECT_TRUE(rig.opened.isEmpty()) << c.name;
        EXPECT_EQ(rig.ended, 0) << c.name;
        EXPECT_FALSE(QFileInfo::exists(rig.chosenPath)) << c.name;
    }
}

// Closing the window while a page stalls stops the transfer, and the window, marked to delete on
// close, is destroyed.
TEST(UpdateForm, ClosingDuringATransferStopsIt)
{
    UpdateRig rig;
    rig.server.serve(QStringLiteral("/info.htm"), LoopbackHttpServer::Response{200, {}, {}, true, false});
    // Made with new because WA_DeleteOnClose deletes it; the QPointer turns null once that
    // happens.
    QPointer<UpdateForm> form = new UpdateForm(QStringLiteral("update"), true, rig.environment());
    form->startCheck();
    ASSERT_TRUE(form->webUpdate()->transferRunning());
    form->CancelBtn->click();
    // Up to 2000 ms for the deletion to occur on the event loop.
    EXPECT_TRUE(helptest::waitFor([&] { return form.isNull(); }, 2000));
}

// A server on its own thread that answers one request with a body without a length, sent
// as fast as the connection takes it until `total` bytes are out or the client hangs up:
// a server elsewhere does not wait for the program's event loop as the loopback server does.
class StreamingServer
{
public:
    explicit StreamingServer(qint64 total)
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // The serving thread starts only after the port is known; it uses `this`, so the object
        // must stay in place until the destructor joins it.
        thread = std::thread([this, total] { serve(total); });
    }
    // Shutting down the listener makes an accept still waiting in the thread return with an error,
    // so join cannot hang; the socket is closed only after the thread has stopped using it.
    ~StreamingServer()
    {
        ::shutdown(listener, SHUT_RDWR);
        thread.join();
        ::close(listener);
    }
    // The path is not looked at; any request gets the same stream.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/info.htm").arg(port); }
    qint64 bytesSent() const { return sent; }
    // Whether the client closed the connection before the whole stream was out.
    bool clientHungUp() const { return hungUp; }

private:
    // Reads the request once without parsing it, sends headers with no Content-Length and then 64
    // KiB parts until `total` bytes are out or a send fails.
    void serve(qint64 total)
    {
        const int client = ::accept(listener, nullptr, nullptr);
        // accept fails when the destructor shuts the listener down before any client came.
        if (client < 0)
            return;
        char request[4096];
        (void)::recv(client, request, sizeof request, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n";
        (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string part(64 * 1024, 'x');
        while (sent < total) {
            // MSG_NOSIGNAL makes a closed connection return an error instead of raising SIGPIPE in
            // the test process.
            const ssize_t n = ::send(client, part.data(), part.size(), MSG_NOSIGNAL);
            // An error or zero written is taken as the client having closed the connection.
            if (n <= 0) {
                hungUp = true;
                break;
            }
            // sent can exceed total by up to one part, since whole parts are sent.
            sent += n;
        }
        ::close(client);
    }

    int listener = -1;
    int port = 0;
    // Atomic because the test thread reads both while the serving thread writes them.
    std::atomic<qint64> sent{0};
    std::atomic<bool> hungUp{false};
    std::thread thread;
};

// A 96 MiB stream with no announced length against a 1 MiB page bound: the window must stop
// reading at the bound and close the connection.
TEST(UpdateForm, AStreamWithoutALengthStopsAtTheBound)
{
    UpdateRig rig;
    rig.maxPageBytes = 1 << 20;
    // 96 << 20 is 100,663,296 bytes, far more than the bound.
    const qint64 stream = qint64(96) << 20;
    StreamingServer server(stream);
    UpdateForm::Environment env = rig.environment();
    env.update.pageAddress = server.url();
    UpdateForm form(QStringLiteral("update"), true, std::move(env));
    form.startCheck();
    // The window's thread is busy for a moment while the bytes arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(helptest::waitFor(
        [&] { return !form.webUpdate()->transferRunning() && !form.StatLbl->text().isEmpty(); }));
    EXPECT_EQ(form.StatLbl->text(), "The update information could not be read.");
    // 1048576 is the 1 << 20 set as maxPageBytes.
    EXPECT_EQ(fullText(form.DownLbl), "The server sent more than 1048576 bytes.");
    // Counted, not timed: the program took no more than the bound from the network, and
    // closed the connection while the server still had most of the stream to send (what
    // the connection holds on its way depends on the machine's load, so it is not bounded
    // here).
    EXPECT_LE(form.webUpdate()->bytesTaken(), rig.maxPageBytes);
    // Some bytes must have been read, so the bound, not a failed connection, ended the transfer.
    EXPECT_GT(form.webUpdate()->bytesTaken(), 0);
    // The server thread notices the closed connection only on its next failing send, so this is
    // awaited.
    ASSERT_TRUE(helptest::waitFor([&] { return server.clientHungUp(); }));
    EXPECT_LT(server.bytesSent(), stream);
}

// Redirect chains that loop or lead to a non-http address must end with a reason naming what
// happened and never mention a status.
TEST(UpdateForm, RedirectsThatLeadNowhereSayWhatHappened)
{
    // The page redirects to `location`; /other.htm redirects back to the page.
    struct Case { const char* name; QByteArray location; const char* detail; };
    const Case cases[] = {
        {"a chain without end", "/loop.htm", "times in a row without reaching a page"},
        {"a circle of two addresses", "/other.htm", "times in a row without reaching a page"},
        {"a local file", "file:///etc/passwd", "redirected to \"file:///etc/passwd\", which is no http or https address"},
    };
    for (const Case& c : cases) {
        UpdateRig rig;
        // The page itself redirects to `location`, which in the first case is the page again.
        rig.server.serve(QStringLiteral("/loop.htm"),
                         LoopbackHttpServer::Response{302, {}, "Location: " + c.location + "\r\n"});
        // Sends /other.htm back to the page, forming a circle in the second case.
        rig.server.serve(QStringLiteral("/other.htm"), LoopbackHttpServer::Response{302, {}, "Location: /loop.htm\r\n"});
        UpdateForm form(QStringLiteral("update"), true, rig.environment(QStringLiteral("/loop.htm")));
        runCheck(form);
        EXPECT_EQ(form.StatLbl->text(), "The update information could not be read.") << c.name;
        EXPECT_TRUE(fullText(form.DownLbl).contains(QLatin1String(c.detail))) << c.name << ": "
                                                                              << fullText(form.DownLbl).toStdString();
        EXPECT_FALSE(fullText(form.DownLbl).contains(QLatin1String("status"))) << c.name;
        // It stops, and asks once for each step: the page and five redirects at most.
        EXPECT_LE(rig.server.requests(QStringLiteral("/loop.htm")) + rig.server.requests(QStringLiteral("/other.htm")), 6)
            << c.name;
        // The program's own version is known whether or not the page could be read.
        EXPECT_EQ(form.W3Lbl->text(), "5.0.4.0") << c.name;
    }
}

// A redirect to a very long file address produces a detail line of several lines; the label wraps
// without cutting text and the progress bar, group and buttons move down to make room.
TEST(UpdateForm, ALongDetailLineWrapsAndEverythingBelowMakesRoom)
{
    UpdateRig rig;
    // A redirect to a long address: the reason names it in full.
    const QByteArray far = "file:///" + QByteArray(120, 'a') + "/" + QByteArray(40, 'b') + "/and%20more";
    rig.server.serve(QStringLiteral("/info.htm"), LoopbackHttpServer::Response{302, {}, "Location: " + far + "\r\n"});
    UpdateForm form(QStringLiteral("update"), true, rig.environment());
    runCheck(form);
    // The shown text may carry zero-width spaces as break points; removing them must give exactly
    // the full text.
    const QString shown = form.DownLbl->text().remove(QChar(0x200B));
    EXPECT_TRUE(shown.startsWith(QLatin1String("The server redirected to \"file:///aaaa"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QChar(0x2026)));  // nothing cut out
    EXPECT_EQ(shown, fullText(form.DownLbl));
    EXPECT_TRUE(form.DownLbl->wordWrap());
    EXPECT_EQ(form.DownLbl->pos(), QPoint(20, 192));
    EXPECT_GE(form.DownLbl->height(), form.DownLbl->heightForWidth(form.DownLbl->width()));
    // More than two line heights, so the text really spans several lines.
    EXPECT_GT(form.DownLbl->height(), 2 * form.DownLbl->fontMetrics().height());
    EXPECT_LE(form.DownLbl->geometry().right(), form.UpGroup->width());
    EXPECT_GT(form.ProgBar->y(), form.DownLbl->geometry().bottom());
    EXPECT_LT(form.ProgBar->geometry().bottom(), form.UpGroup->height());
    EXPECT_GT(form.DownBtn->y(), form.UpGroup->geometry().bottom());
    EXPECT_LE(form.DownBtn->geometry().bottom(), form.height());

    // A short text afterwards: everything back in its place.
    form.SetProgDownLabels({}, QStringLiteral("short"));
    EXPECT_EQ(form.ProgBar->geometry(), QRect(20, 220, 440, 20));
    EXPECT_EQ(form.UpGroup->geometry(), QRect(19, 12, 482, 260));
    EXPECT_EQ(form.DownBtn->geometry(), QRect(53, 288, 120, 35));
    EXPECT_EQ(form.size(), QSize(520, 340));
}
