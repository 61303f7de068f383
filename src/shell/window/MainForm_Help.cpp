// The help of the main window: the help triggers and the help window, the hints of the
// shape bars, the interface texts, the help manual, the about box and the web update.
#include "window/MainForm.h"

#include "help/AboutBox.h"
#include "help/DesktopOpener.h"
#include "help/HelpImage.h"
#include "help/HelpLayout.h"
#include "help/HelpTriggers.h"
#include "help/InfoForm.h"
#include "updating/UpdateForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <array>

namespace gridora::shell {

namespace {

// The tool tips of the six shape bars.
constexpr const char* CompiledHelpFile = "Gridora Creator Help.chm";
constexpr const char* HtmlHelpFile = "Gridora Creator Help.html";

// Puts the help image at the left end of a group box's caption, moving the caption
// text right to make room. The image lets the mouse through to the group box.
void addCaptionHelpImage(QGroupBox* box, int left, int size)
{
    box->setStyleSheet(QStringLiteral("QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                      " padding-left: %1px; }")
                           .arg(left + size + 4));
    auto* image = new QLabel(box);
    image->setObjectName(QStringLiteral("HelpImage"));
    image->setPixmap(helpImage(size));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(left, 0, size, size);
}

} // namespace

double TForm1::scaleFactor() const
{
    return double(float(logicalDpiX()) / 96.0f);
}

void TForm1::createHelpWindow()
{
    if (!Form2)
        Form2 = new TForm2(appFolders.exeDir, scaleFactor(), this);
}

void TForm1::connectHelp()
{
    for (QToolButton* button : {ResultHelpBtn, PostHelpBtn}) {
        button->setIcon(helpIcon());
        button->setIconSize(QSize(ScaledDim(20), ScaledDim(20)));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setEnabled(true);
    }
    helpGroups = controls->groups();
    for (QGroupBox* box : helpGroups)
        addCaptionHelpImage(box, ScaledDim(10), ScaledDim(20));

    // Only the triggers are watched: a press on a help button, a press or a move on a
    // group box.
    helpTriggers = new HelpTriggers(this);
    for (QToolButton* button : {ResultHelpBtn, PostHelpBtn})
        helpTriggers->watch(button, true);
    for (QGroupBox* box : helpGroups)
        helpTriggers->watch(box, false);
    connect(helpTriggers, &HelpTriggers::pressed, this,
            [this](QWidget* trigger, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
                if (trigger == ResultHelpBtn || trigger == PostHelpBtn)
                    HelpButtonMouseDown(trigger, button, modifiers, at.x(), at.y());
                else
                    GroupBoxMouseDown(trigger, button, modifiers, at.x(), at.y());
            });
    connect(helpTriggers, &HelpTriggers::moved, this, [this](QWidget* box, Qt::KeyboardModifiers modifiers, QPoint at) {
        GroupBoxMouseMove(box, modifiers, at.x(), at.y());
    });
    // The desktop's opener, watched so that a failure it reports later still shows the
    // manual (desktopOpenFailed).
    auto* opener = new DesktopOpener({QStringLiteral("xdg-open")}, std::chrono::seconds(20), this);
    connect(opener, &DesktopOpener::failed, this, &TForm1::desktopOpenFailed);
    desktop.open = [opener](const QUrl& url) { return opener->open(url); };
    desktop.quit = [] { QCoreApplication::exit(0); };
}

void TForm1::HelpButtonMouseDown(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int Y)
{
    if (!helpClickOpens(Y))
        return;
    createHelpWindow();
    Form2->openFor(static_cast<QWidget*>(Sender), this);
}

void TForm1::GroupBoxMouseDown(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int Y)
{
    if (!helpClickOpens(Y))
        return;
    createHelpWindow();
    Form2->openFor(static_cast<QWidget*>(Sender), this);
}

void TForm1::GroupBoxMouseMove(QObject* Sender, Qt::KeyboardModifiers, int X, int Y)
{
    auto* box = static_cast<QWidget*>(Sender);
    if (overCaptionHelpImage(X, Y, scaleFactor()))
        box->setCursor(Qt::PointingHandCursor);
    else
        box->unsetCursor();
}

void TForm1::CreateHints()
{
    // The shape bars' hints are the control panel's own.
    UpdatePage = readUpdateSettings(appFolders.settingsFile());
}

void TForm1::ReadLanguage()
{
    LangTxt = QString::fromStdString(LangTxtLines(appFolders.exeDir / LanguageFileName));
    LangStrings = gridora::shell::ReadLanguage(LangTxt.toStdString());
}

void TForm1::ShowHelp()
{
    // The compiled help file when it is delivered, else our HTML manual. Where the
    // desktop opens neither, the HTML manual opens in a window of the program; a missing
    // manual is no error.
    for (const char* name : {CompiledHelpFile, HtmlHelpFile}) {
        const QString file = toQString(appFolders.exeDir / name);
        if (QFileInfo(file).isFile() && desktop.open(QUrl::fromLocalFile(file)))
            return;
    }
    const QString manual = toQString(appFolders.exeDir / HtmlHelpFile);
    if (QFileInfo(manual).isFile())
        showManualWindow(manual);
}

void TForm1::desktopOpenFailed(const QUrl& url)
{
    const QString manual = toQString(appFolders.exeDir / HtmlHelpFile);
    const bool helpFile =
        url == QUrl::fromLocalFile(manual) || url == QUrl::fromLocalFile(toQString(appFolders.exeDir / CompiledHelpFile));
    if (helpFile && QFileInfo(manual).isFile())
        showManualWindow(manual);
}

// Where the desktop has no handler for the manual, it opens in a window of the program.
void TForm1::showManualWindow(const QString& file)
{
    if (!ManualWindow) {
        ManualWindow = EmptyFormCreate(QStringLiteral("Gridora Creator Help"), ScaledDim(720), ScaledDim(560), false);
        ManualWindow->setObjectName(QStringLiteral("ManualWindow"));
        auto* browser = new QTextBrowser(ManualWindow);
        browser->setObjectName(QStringLiteral("ManualText"));
        browser->setOpenExternalLinks(false);
        browser->setGeometry(0, 0, ScaledDim(720), ScaledDim(560));
        browser->setSource(QUrl::fromLocalFile(file));
    }
    ManualWindow->present();
}

void TForm1::ShowAbout()
{
    // A window of its own: the option window, if open, stays as it is.
    if (AboutForm)
        AboutForm->close();
    AboutForm = EmptyFormCreate(QStringLiteral("About Gridora Creator"), ScaledDim(500), ScaledDim(116), true);
    AboutForm->setObjectName(QStringLiteral("AboutForm"));
    AboutForm->setAttribute(Qt::WA_DeleteOnClose);
    ShowAboutForm(AboutForm, aboutPicture(), QStringLiteral("Gridora Creator"),
                  QStringLiteral("Version ") + QStringLiteral(GRIDORA_VERSION), ScaledDim(484), ScaledDim(22),
                  ScaledDim(484), ScaledDim(46), font());
    QFont small = font();
    small.setPixelSize(ScaledDim(11));
    addAboutLabel(AboutForm, QStringLiteral("Licence: GPL-3.0-or-later"), small, {ScaledDim(484), ScaledDim(65)},
                  "AboutLicence");
}

void TForm1::ShowWebUpdate()
{
    UpdateForm::Environment env;
    env.LangStrings = LangStrings;
    env.update.pageAddress = QString::fromStdString(UpdatePage.pageAddress);
    // The built-in key decides; the settings file's key counts only in a build that allows it.
    if (!trustedUpdateKey.isEmpty())
        env.update.publicKey = trustedUpdateKey;
    env.update.settingsPublicKey = QString::fromStdString(UpdatePage.settingsPublicKey);
    env.update.ownVersion = QStringLiteral(GRIDORA_VERSION);
    env.DocumentsDir = toQString(appFolders.documentsDir);
    env.scale = scaleFactor();
    env.font = font();
    env.chooseSavePath = [this](QWidget* parent, const QString& proposed) {
        // SaveUpdateDialog, which asks before it replaces a file.
        const QString path = dialogs->askSaveFileName(parent, QStringLiteral("Save file"), proposed,
                                                      QStringLiteral("Zipped files (*.zip)"));
        if (!path.isEmpty() && QFileInfo::exists(path) && !dialogs->confirmOverwrite(parent, path))
            return QString();
        return path;
    };
    // The page's run parameters are never handed on: the signature does not cover them.
    env.openFile = [this](const QString& path) { desktop.open(QUrl::fromLocalFile(path)); };
    // The normal close first: settings saved, the painting kept, the recovery file removed.
    env.endProgram = [this] {
        if (close())
            desktop.quit();
    };
    auto* form = new UpdateForm(QStringLiteral("Gridora Creator web-update"), true, std::move(env), this);
    form->startCheck();
}

} // namespace gridora::shell
