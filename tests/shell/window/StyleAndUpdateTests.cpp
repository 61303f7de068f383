// The style list of the general options and the web update of the Tools menu.
#include "ShellFixture.h"

#include "LoopbackHttpServer.h"
#include "panels/ColourSwatch.h"
#include "panels/ToggleSwitch.h"
#include "updating/UpdateForm.h"
#include "styles/VisualStyles.h"
#include "WaitFor.h"

#include "update/SignedRelease.h"
#include "update/UpdateSignature.h"

#include <QDeadlineTimer>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <optional>
#include <set>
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

// Reads texts and switch knobs off one grab of a window, as the user sees them there.
class DrawnContrast
{
public:
    explicit DrawnContrast(QWidget* window)
        : root(window), shot(window->grab().toImage().convertToFormat(QImage::Format_RGB32))
    {
    }

    // How far the text in `area` (a rectangle of `widget`) stands out from the ground it
    // lies on: the ground is the colour most of the area shows, the text the pixel that
    // differs most from it. Pixels under `covered` (widgets drawn over the text) are left out.
    double text(const QWidget* widget, QRect area, const QRegion& covered = {}) const
    {
        const QRect onShot = QRect(widget->mapTo(root, area.topLeft()), area.size()) & shot.rect();
        std::map<QRgb, int> counts;
        forEachPixel(onShot, covered, [&counts](QRgb pixel) { ++counts[pixel]; });
        if (counts.empty())
            return 0.0;
        const QColor ground(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first);
        double best = 1.0;
        for (const auto& [pixel, count] : counts)
            best = std::max(best, contrast(QColor(pixel), ground));
        return best;
    }

    // How far a shape (`area` of `widget`) stands out from the ground around it: the ground
    // is the colour most of a 3-pixel band around the area shows, the shape's edge the
    // pixel inside it (its fill or its border) that differs most from that ground.
    double edge(const QWidget* widget, QRect area) const
    {
        const QRect inner = QRect(widget->mapTo(root, area.topLeft()), area.size()) & shot.rect();
        std::map<QRgb, int> counts;
        forEachPixel(inner.adjusted(-3, -3, 3, 3) & shot.rect(), QRegion(inner), [&counts](QRgb pixel) { ++counts[pixel]; });
        if (counts.empty() || inner.isEmpty())
            return 0.0;
        const QColor ground(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first);
        double best = 1.0;
        forEachPixel(inner, {}, [&](QRgb pixel) { best = std::max(best, contrast(QColor(pixel), ground)); });
        return best;
    }

    // How far the knob of a switch stands out from its track: the knob fills the middle
    // of the end it sits at (right when on), the bare track the middle of the other end.
    double knob(const QAbstractButton* toggle) const
    {
        const QRect r(toggle->mapTo(root, QPoint(0, 0)), toggle->size());
        const int half = r.height() / 2;
        const QPoint left(r.left() + half, r.top() + half), right(r.right() - half, r.top() + half);
        const QPoint knobAt = toggle->isChecked() ? right : left, trackAt = toggle->isChecked() ? left : right;
        return contrast(QColor(shot.pixel(knobAt)), QColor(shot.pixel(trackAt)));
    }

private:
    QWidget* root;
    QImage shot;

    template <class F> void forEachPixel(QRect area, const QRegion& covered, F&& use) const
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                if (covered.isEmpty() || !covered.contains(QPoint(x, y)))
                    use(line[x]);
        }
    }
};

// Text needs 4.5 : 1 against its ground, a switch knob 3 : 1 against its track, a colour
// swatch and the ring of an unchosen radio button 3 : 1 against the ground around them.
// Checks every enabled, visible label, group-box title, radio-button and check-box text,
// colour swatch, radio ring and switch knob inside `window`, the switches both on and
// off; returns what falls short. The platform's plain look ("Windows") draws its own
// radio buttons and is left out of their check.
QStringList readabilityFaults(QWidget* window, const QString& style, std::set<QString>* measured = nullptr)
{
    QStringList faults;
    const auto check = [&](double ratio, double needed, const QString& what) {
        if (ratio < needed)
            faults << QStringLiteral("%1: %2 %3 : 1").arg(style, what).arg(ratio, 0, 'f', 2);
    };
    const auto shown = [window](const QWidget* widget) { return widget->isVisibleTo(window) && widget->isEnabled(); };

    const DrawnContrast drawn(window);
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (shown(label) && !label->text().isEmpty())
            check(drawn.text(label, label->rect()), 4.5, QStringLiteral("label \"%1\"").arg(label->text().left(40)));
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (!shown(box) || box->title().isEmpty())
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // Images beside the title (its help sign) are no text.
        QRegion covered;
        for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(window) && child->geometry().intersects(title))
                covered += QRect(child->mapTo(window, QPoint(0, 0)), child->size());
        check(drawn.text(box, title, covered), 4.5, QStringLiteral("title \"%1\"").arg(box->title()));
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const bool radio = qobject_cast<QRadioButton*>(button), box = qobject_cast<QCheckBox*>(button);
        if (!shown(button) || !(radio || box) || button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect text = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        check(drawn.text(button, text), 4.5, QStringLiteral("caption \"%1\"").arg(button->text()));
        if (radio && !button->isChecked() && style != QLatin1String("Windows")) {
            const QRect ring = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
            check(drawn.edge(button, ring), 3.0, QStringLiteral("ring of %1").arg(button->objectName()));
            if (measured)
                measured->insert(button->objectName());
        }
    }
    // The black bar and the line colour among them: a swatch must not sink into a ground
    // of its own colour.
    for (const ColourSwatch* swatch : window->findChildren<ColourSwatch*>()) {
        if (!shown(swatch))
            continue;
        check(drawn.edge(swatch, swatch->rect()), 3.0,
              QStringLiteral("swatch %1 (#%2)").arg(swatch->objectName()).arg(swatch->rgb(), 6, 16, QChar('0')));
        if (measured)
            measured->insert(swatch->objectName());
    }

    // Each switch on and then off, unannounced so that no setting changes meanwhile.
    QList<ToggleSwitch*> switches = window->findChildren<ToggleSwitch*>();
    switches.removeIf([&shown](const ToggleSwitch* toggle) { return !shown(toggle); });
    std::vector<bool> states;
    for (ToggleSwitch* toggle : switches)
        states.push_back(toggle->isChecked());
    for (const bool on : {true, false}) {
        if (switches.isEmpty())
            break;
        for (ToggleSwitch* toggle : switches) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(on);
        }
        const DrawnContrast flipped(window);
        for (const ToggleSwitch* toggle : switches)
            check(flipped.knob(toggle), 3.0,
                  QStringLiteral("knob of %1 (%2)").arg(toggle->objectName(), on ? "on" : "off"));
    }
    for (qsizetype k = 0; k < switches.size(); ++k) {
        const QSignalBlocker quiet(switches[k]);
        switches[k]->setChecked(states[std::size_t(k)]);
    }
    return faults;
}

TEST_F(StyleTest, EveryStyleChosenInTheListKeepsTextsAndSwitchKnobsReadable)
{
    start();
    form->show();
    activate();
    click("StartBtn");  // the window's labels show the painting's size, seed and shares
    // The style list lies in the option window while the general options are there.
    const auto styleListNow = [this] {
        auto* list = form->findChild<QComboBox*>(QStringLiteral("StyleCombo"));
        return list ? list : form->optionWindow()->findChild<QComboBox*>(QStringLiteral("StyleCombo"));
    };
    const auto open = [this](const char* opener) {
        if (auto* button = form->findChild<QAbstractButton*>(QLatin1String(opener)))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            action(opener)->trigger();
        QCoreApplication::processEvents();
    };
    constexpr std::array openers{"SizeCtrlBtn", "ShapeCtrlBtn", "ManualCtrlBtn", "GenCtrlBtn", "PainterCtrlBtn"};
    QStringList styles;
    for (int s = 0; s < styleList()->count(); ++s)
        styles << styleList()->itemText(s);
    ASSERT_EQ(styles.size(), 67);

    QStringList faults;
    int switchesSeen = 0;
    std::set<QString> measured;
    for (qsizetype s = 0; s < styles.size(); ++s) {
        const QString& style = styles[s];
        // The style changes while one of the panels is on screen, another one each time;
        // the others are opened after the change.
        for (std::size_t k = 0; k < openers.size(); ++k) {
            open(openers[(std::size_t(s) + k) % openers.size()]);
            if (k == 0) {
                QComboBox* list = styleListNow();
                list->setCurrentIndex(list->findText(style));
                QCoreApplication::processEvents();
                ASSERT_EQ(applicationStyles().activeName(), style);
            }
            faults << readabilityFaults(form->optionWindow(), style, &measured);
            for (const ToggleSwitch* toggle : form->optionWindow()->findChildren<ToggleSwitch*>())
                switchesSeen += toggle->isVisibleTo(form->optionWindow()) ? 1 : 0;
        }
        faults << readabilityFaults(form.get(), style, &measured);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " shortfalls:\n" << faults.join('\n').toStdString();
    // The general options with their switches were among what was measured in every style.
    EXPECT_GE(switchesSeen, 67 * 8);
    // The black bar, the line colour and an unchosen type button were among them.
    for (const char* name : {"Shape5", "Shape6", "RBType2"})
        EXPECT_TRUE(measured.count(QString::fromLatin1(name))) << name;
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

// A verified update ends the program through its normal close: the settings are saved
// (Autosave is on), the recovery file goes, and only then does the program end.
TEST_F(WebUpdateTest, SignedUpdateFromTheSettingsAddressIsOpenedAfterANormalClose)
{
    startRecording();
    form->show();
    const std::string settingsBefore = settingsText();
    ASSERT_EQ(settingsBefore.find("Pen width="), std::string::npos);
    const auto recoveryFiles = [this] {
        int count = 0;
        std::error_code none;
        for (const auto& left : std::filesystem::directory_iterator(folders.dataDir / "Recovery", none))
            count += left.path().extension() == ".gridora";
        return count;
    };
    click("StartBtn");
    ASSERT_TRUE(waitFor([&] { return recoveryFiles() == 1; }));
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
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(settingsText().find("Pen width="), std::string::npos);
    EXPECT_EQ(recoveryFiles(), 0);
    EXPECT_TRUE(std::filesystem::exists(folders.dataDir / "Recovery" / "kept-at-exit"));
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
