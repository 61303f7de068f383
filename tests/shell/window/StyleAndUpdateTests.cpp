// The style list of the general options and the web update of the Tools menu.
#include "ShellFixture.h"

#include "LoopbackHttpServer.h"
#include "UpdateForm.h"
#include "VisualStyles.h"
#include "WaitFor.h"

#include "update/SignedRelease.h"
#include "update/UpdateSignature.h"

#include <QDeadlineTimer>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>

#include <sodium.h>

#include <algorithm>
#include <cmath>

#include <optional>
#include <span>

namespace gridora::shell::test {
namespace {

using helptest::waitFor;

class StyleTest : public ShellTest
{
protected:
    void SetUp() override { ASSERT_TRUE(applicationStyles().setStyle(QStringLiteral("Sky"))); }
    void TearDown() override
    {
        applicationStyles().setStyle(QStringLiteral("Windows"));
        ShellTest::TearDown();
    }
    void activate()
    {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(form.get(), &activation);
    }
    QComboBox* styleList() const { return find<QComboBox>("StyleCombo"); }
    void pick(const char* name) { styleList()->setCurrentIndex(styleList()->findText(QLatin1String(name))); }
};

TEST_F(StyleTest, ListHoldsEveryStyleAndShowsTheActiveOneAtFirstActivation)
{
    start();
    EXPECT_EQ(styleList()->count(), 67);
    EXPECT_EQ(styleList()->itemText(0), "Amakrits");
    EXPECT_EQ(styleList()->itemText(66), "Zircon SE");
    EXPECT_EQ(styleList()->currentIndex(), -1);
    activate();
    EXPECT_EQ(styleList()->currentText(), "Sky");
    EXPECT_EQ(applicationStyles().activeName(), "Sky");
    // Selecting the active style at activation changes and stores nothing.
    EXPECT_EQ(settingsText().find("VisualStyle"), std::string::npos);
}

TEST_F(StyleTest, ChoicesBeforeTheFirstActivationChangeNothing)
{
    start();
    pick("Emerald");
    EXPECT_EQ(applicationStyles().activeName(), "Sky");
    EXPECT_EQ(settingsText().find("VisualStyle"), std::string::npos);
}

TEST_F(StyleTest, PickingAStyleKeepsThePicturesOfTheViews)
{
    start();
    click("StartBtn");
    const QImage painted = view("ResultView")->picture();
    const QImage edited = view("PostView")->picture();
    const Bitmap32 working = form->painting().WorkBitmap;
    ASSERT_FALSE(painted.isNull());
    activate();

    pick("Windows10 Dark");
    EXPECT_EQ(applicationStyles().activeName(), "Windows10 Dark");
    const QColor face = applicationStyles().faceColour();
    EXPECT_EQ(face, QColor(0x2B, 0x2B, 0x2B));
    // The views keep their pictures through a change of style; only the ground around them changes.
    EXPECT_EQ(view("ResultView")->picture(), painted);
    EXPECT_EQ(view("PostView")->picture(), edited);
    EXPECT_EQ(form->painting().WorkBitmap, working);
    for (const char* name : {"ResultView", "PostView", "SlideView"})
        EXPECT_EQ(view(name)->background(), face) << name;
    EXPECT_NE(settingsText().find("VisualStyle=Windows10 Dark"), std::string::npos);
}

// Relative luminance and contrast ratio as the WCAG define them.
double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(StyleTest, LabelsOfTheOptionPanelsTakeTheNewStyleAtOnce)
{
    start();
    form->show();
    activate();
    // Each panel as the user sees it: in the option window, shown before the change.
    for (const char* style : {"Windows10 Dark", "Sky"}) {
        for (const auto& [button, name] : {std::pair{"SizeCtrlBtn", "QuickBox"}, {"ShapeCtrlBtn", "ShapeBox"},
                                          {"ManualCtrlBtn", "SizeBox"}, {"GenCtrlBtn", "SettingsBox"}}) {
            click(button);
            QCoreApplication::processEvents();
            // The style list lies in the option window while the general options are there.
            const auto choose = [this](const char* chosen) {
                auto* list = form->findChild<QComboBox*>(QStringLiteral("StyleCombo"));
                if (!list)
                    list = form->optionWindow()->findChild<QComboBox*>(QStringLiteral("StyleCombo"));
                list->setCurrentIndex(list->findText(QLatin1String(chosen)));
                QCoreApplication::processEvents();
            };
            choose(style == std::string("Sky") ? "Windows10 Dark" : "Sky");
            choose(style);
            auto* box = form->optionWindow()->findChild<QGroupBox*>(QLatin1String(name));
            ASSERT_NE(box, nullptr) << name;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    continue;
                // The pixel of the drawn label that stands out most from the ground it lies on.
                const QImage drawn = label->grab().toImage();
                const QColor ground = label->palette().color(QPalette::Window);
                double best = 1.0;
                for (int y = 0; y < drawn.height(); ++y)
                    for (int x = 0; x < drawn.width(); ++x)
                        best = std::max(best, contrast(QColor(drawn.pixel(x, y)), ground));
                EXPECT_GE(best, 4.5) << style << ": " << label->text().toStdString();
            }
        }
    }
}

TEST_F(StyleTest, UnwritableSettingsFileIsReported)
{
    start();
    activate();
    // A folder where the settings file should be: the style changes, storing it fails.
    std::filesystem::remove(folders.settingsFile());
    std::filesystem::create_directories(folders.settingsFile());
    pick("Emerald");
    EXPECT_EQ(applicationStyles().activeName(), "Emerald");
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].startsWith(QStringLiteral("Unable to write to ")));
}

// A key pair, made for the test.
struct TestKey
{
    std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secretKey{};

    TestKey() { crypto_sign_keypair(publicKey.data(), secretKey.data()); }
    std::string publicKeyText() const { return toBase64(publicKey); }
    // The signature of the release text of `file` as Gridora Creator 5.1, GridoraCreator51.zip.
    std::string signRelease(const QByteArray& file) const
    {
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()));
        const std::string text =
            releaseText({"Gridora Creator", "5.1", "GridoraCreator51.zip", sha256Of(bytes)}).value();
        Ed25519Signature signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                             secretKey.data());
        return toBase64(signature);
    }
};

// A loopback web server with a signed update and the settings that point at it.
class WebUpdateTest : public ShellTest
{
protected:
    helptest::LoopbackHttpServer server;
    std::optional<TestKey> maker;
    const QByteArray updateFile = QByteArray("PK\x03\x04 new version ") + QByteArray(3000, 'u');
    QList<QUrl> opened;
    int quits = 0;

    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        maker.emplace();
        serveSignedBy(*maker);
        writeSettings("[Settings]\nStart defaults=0\nAutosave=1\n[Update]\nPageAddress=" +
                      server.url("/info.htm").toString().toStdString() + "\n");
    }
    void serveSignedBy(const TestKey& signer)
    {
        QByteArray page = "<META NAME=\"mxProduct\" CONTENT=\"Gridora Creator\">\n"
                          "<META NAME=\"mxVersion\" CONTENT=\"5.1\">\n"
                          "<META NAME=\"mxClientSideName\" CONTENT=\"sub/GridoraCreator51.zip\">\n"
                          "<META NAME=\"mxRunParameters\" CONTENT=\"--everything\">\n";
        page += "<META NAME=\"mxDownload\" CONTENT=\"" + server.url("/update.zip").toEncoded() + "\">\n";
        page += "<META NAME=\"mxSignature\" CONTENT=\"" + QByteArray::fromStdString(signer.signRelease(updateFile)) +
                "\">\n";
        server.serve(QStringLiteral("/info.htm"), page);
        server.serve(QStringLiteral("/update.zip"), updateFile);
    }
    // Starts the window trusting the test's maker key in place of the built-in one.
    void startRecording()
    {
        start();
        form->setTrustedUpdateKey(QString::fromStdString(maker->publicKeyText()));
        form->setDesktopActions({[this](const QUrl& url) {
                                     opened << url;
                                     return true;
                                 },
                                 [this] { ++quits; }});
    }
    UpdateForm* updateWindow() const { return form->findChild<UpdateForm*>(); }
};

TEST_F(WebUpdateTest, SignedUpdateFromTheSettingsAddressIsOpenedWithoutSavingSettings)
{
    startRecording();
    const std::string settingsBefore = settingsText();
    action("ShowWebUpdate")->trigger();
    UpdateForm* window = updateWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Gridora Creator web-update");
    ASSERT_TRUE(waitFor([&] { return window->DownBtn->isEnabled(); }));
    EXPECT_EQ(window->StatLbl->text(), "There is a newer version available.");

    const QString target = toQString(folders.documentsDir / "chosen.zip");
    std::filesystem::create_directories(folders.documentsDir);
    dialogs->saveAnswers.push_back(target);
    window->DownBtn->click();
    ASSERT_TRUE(waitFor([&] { return quits > 0; }));

    // The dialog proposed the page's file name without its folder, in the documents folder.
    ASSERT_EQ(dialogs->saveFolders.size(), 1);
    EXPECT_EQ(toPath(dialogs->saveFolders[0]), folders.documentsDir / "GridoraCreator51.zip");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(target));
    EXPECT_EQ(quits, 1);
    std::ifstream in(toPath(target), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), updateFile.toStdString());
    EXPECT_EQ(settingsText(), settingsBefore);
}

TEST_F(WebUpdateTest, ExistingFileIsKeptWhenTheUserDoesNotReplaceIt)
{
    startRecording();
    action("ShowWebUpdate")->trigger();
    UpdateForm* window = updateWindow();
    ASSERT_TRUE(waitFor([&] { return window->DownBtn->isEnabled(); }));
    std::filesystem::create_directories(folders.documentsDir);
    const std::filesystem::path target = folders.documentsDir / "old.zip";
    std::ofstream(target) << "keep me";
    dialogs->saveAnswers.push_back(toQString(target));
    dialogs->overwriteAnswers.push_back(false);
    window->DownBtn->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->overwriteQuestions.size(), 1);
    EXPECT_EQ(server.requests(QStringLiteral("/update.zip")), 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WebUpdateTest, KeyInTheSettingsFileIsNotTrusted)
{
    if (settingsUpdateKeyAccepted())
        GTEST_SKIP() << "this build accepts the settings file's key";
    // Whoever can write the settings file names their own key and signs their own file.
    const TestKey intruder;
    serveSignedBy(intruder);
    writeSettings("[Settings]\nStart defaults=0\nAutosave=1\n[Update]\nPageAddress=" +
                  server.url("/info.htm").toString().toStdString() + "\nPublicKey=" + intruder.publicKeyText() + "\n");
    startRecording();
    action("ShowWebUpdate")->trigger();
    UpdateForm* window = updateWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([&] { return window->DownBtn->isEnabled(); }));
    const QString note = QStringLiteral("The settings file's PublicKey is ignored");
    EXPECT_TRUE(window->DownLbl->text().contains(note) || window->DownLbl->toolTip().contains(note));

    std::filesystem::create_directories(folders.documentsDir);
    dialogs->saveAnswers.push_back(toQString(folders.documentsDir / "chosen.zip"));
    window->DownBtn->click();
    ASSERT_TRUE(waitFor([&] { return window->StatLbl->text().contains(QLatin1String("signature")); }));
    EXPECT_EQ(window->StatLbl->text(), "The downloaded file failed its signature check.");
    EXPECT_TRUE(window->DownLbl->toolTip().contains(note) || window->DownLbl->text().contains(note));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(std::filesystem::exists(folders.documentsDir / "chosen.zip"));
}

} // namespace
} // namespace gridora::shell::test
