// The help of the main window: the help triggers and the help window, the hints of the
// shape bars, the interface texts, the help manual, the about box and the web update.
#include "window/MainForm.h"

#include "help/AboutBox.h"
#include "help/HelpImage.h"
#include "help/HelpLayout.h"
#include "help/InfoForm.h"
#include "update/UpdateForm.h"

#include <QCoreApplication>
#include <QDesktopServices>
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
    for (QGroupBox* box : helpGroups) {
        addCaptionHelpImage(box, ScaledDim(10), ScaledDim(20));
        box->setMouseTracking(true);
    }
    desktop.open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    desktop.quit = [] { QCoreApplication::exit(0); };
}

// Called by the window's event filter, which sees every event of the application.
void TForm1::watchHelpMouse(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool move = event->type() == QEvent::MouseMove;
    const bool helpButton = watched == ResultHelpBtn || watched == PostHelpBtn;
    const bool helpGroup = std::find(helpGroups.begin(), helpGroups.end(), watched) != helpGroups.end();
    if ((press || move) && (helpButton || helpGroup)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (press && helpButton)
            HelpButtonMouseDown(watched, mouse->button(), mouse->modifiers(), at.x(), at.y());
        else if (press)
            GroupBoxMouseDown(watched, mouse->button(), mouse->modifiers(), at.x(), at.y());
        else if (helpGroup)
            GroupBoxMouseMove(watched, mouse->modifiers(), at.x(), at.y());
    }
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
    // The compiled help file when it is delivered, else our HTML manual; a missing
    // manual or a desktop that cannot open it is no error.
    for (const char* name : {CompiledHelpFile, HtmlHelpFile}) {
        const QString file = toQString(appFolders.exeDir / name);
        if (QFileInfo(file).isFile()) {
            if (!desktop.open(QUrl::fromLocalFile(file)) && name == HtmlHelpFile)
                showManualWindow(file);
            return;
        }
    }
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
    ManualWindow->show();
    ManualWindow->raise();
    ManualWindow->activateWindow();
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
    // The check lets events run once before it starts: no second check meanwhile.
    holdCommands(true);
    form->startCheck();
    holdCommands(false);
}

} // namespace gridora::shell
