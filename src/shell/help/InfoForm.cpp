#include "help/InfoForm.h"

#include "help/HelpLayout.h"

#include "dialogs/WindowPlacement.h"
#include "dialogs/WrappedText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace gridora::shell {
namespace {

// Long enough for a window manager to frame a new window.
constexpr int FramedAfterMs = 150;

QRect globalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// What the help window must not cover: the floating window (an option panel) that holds
// the trigger, or the row of controls a help button sits in (the bar it explains). A
// group box in the main window's own area has the window at the anchor the layout rules
// give.
QRect ownPanelOf(const QWidget& trigger, const QWidget* mainWindow)
{
    const QWidget* window = trigger.window();
    if (window != mainWindow && window->isVisible())
        return frameOf(*window);
    if (!qobject_cast<const QAbstractButton*>(&trigger))
        return {};
    const QRect button = globalRect(trigger);
    QRect row = button;
    if (const QWidget* parent = trigger.parentWidget())
        for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect place = globalRect(*sibling);
            if (!sibling->isHidden() && !sibling->isWindow() && place.top() <= button.bottom() &&
                place.bottom() >= button.top())
                row |= place;
        }
    return row;
}

// The six controls that open the help window, their help text and their caption.
struct HelpTrigger
{
    const char* objectName;
    int text;
    const char* caption;
};

constexpr std::array<HelpTrigger, 6> HelpTriggers{{
    {"PostHelpBtn", 1, "Painting editor"},
    {"ResultHelpBtn", 2, "Painting colours"},
    {"SizeBox", 3, "Painting size in pixels"},
    {"SettingsBox", 4, "General options and settings"},
    {"QuickBox", 5, "LEGO and bead baseplates"},
    {"ShapeBox", 6, "Painting types and size parameters"},
}};

const HelpTrigger* findTrigger(const QObject* control)
{
    if (!control)
        return nullptr;
    const QString name = control->objectName();
    for (const HelpTrigger& trigger : HelpTriggers)
        if (name == QLatin1String(trigger.objectName))
            return &trigger;
    return nullptr;
}

// The window's font height at 100 % scale, in pixels.
constexpr int DesignFontHeight = 11;

} // namespace

TForm2::TForm2(const std::filesystem::path& exeDir, double scale, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , scaleFactor(scale)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Help and Information"));
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(ScaledDim(DesignFontHeight));
    setFont(windowFont);

    TipWeb = new QTextBrowser(this);
    TipWeb->setObjectName(QStringLiteral("TipWeb"));
    TipWeb->setOpenExternalLinks(true);
    TipWeb->setFrameShape(QFrame::NoFrame);
    // The page is drawn on its own light colour in every visual style, so its text
    // stays dark whatever the style's text colour is.
    QPalette pagePalette = TipWeb->palette();
    pagePalette.setColor(QPalette::Base, QColor(0xFA, 0xFA, 0xFA));
    pagePalette.setColor(QPalette::Text, QColor(0x1A, 0x1A, 0x1A));
    TipWeb->setPalette(pagePalette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TipWeb);
    resize(ScaledDim(345), ScaledDim(140));

    FormCreate(exeDir);
}

void TForm2::FormCreate(const std::filesystem::path& exeDir)
{
    HelpTexts = readHelpTexts(exeDir / LanguageFileName);
}

int TForm2::ScaledDim(int n) const
{
    return scaledDim(n, scaleFactor);
}

QString TForm2::ShowInformation(const QObject* Snd) const
{
    const HelpTrigger* trigger = findTrigger(Snd);
    return trigger ? QString::fromStdString(HelpTexts[std::size_t(trigger->text)]) : QString();
}

int TForm2::measuredLines(const QString& info, int width) const
{
    // The raw text, tags included, broken into lines as a word-wrapping text box would.
    QTextLayout textLayout(info, font());
    layOutWrapped(textLayout, width);
    return textLayout.lineCount();
}

void TForm2::AddTextToWebBrowser(const QString& info)
{
    const int width = ScaledDim(measuringWidth(std::size_t(info.size())));
    const float lineHeight = helpLineHeight(DesignFontHeight);
    const int lines = measuredLines(info, width);
    const int height = helpClientHeight(lines, info.contains(QLatin1String("<ul>")), lineHeight);
    resize(width, ScaledDim(height));

    pageText = QString::fromStdString(helpPage(info.toStdString(), helpFontSizeText(scaleFactor)));
    TipWeb->clear();
    TipWeb->setHtml(pageText);
}

QString TForm2::triggerCaption(const QWidget* sender) const
{
    if (const auto* box = qobject_cast<const QGroupBox*>(sender))
        return QLatin1Char(' ') + box->title();
    const HelpTrigger* trigger = findTrigger(sender);
    return trigger ? QString::fromLatin1(trigger->caption) : QString();
}

void TForm2::openFor(QWidget* sender, const QWidget* mainWindow)
{
    const QString info = ShowInformation(sender);
    const QString caption = triggerCaption(sender);
    QPoint anchor = sender->mapToGlobal(QPoint(0, 0)) + QPoint(ScaledDim(24), ScaledDim(24));
    const int mainRight = mainWindow->frameGeometry().x() + mainWindow->frameGeometry().width();
    anchor.setX(helpWindowLeft(anchor.x(), frameGeometry().width(), mainRight));

    setWindowTitle(QStringLiteral("Information on ") + caption.trimmed());
    AddTextToWebBrowser(info);

    // The whole window, its frame included, on the screen that holds its control and off
    // the trigger's own panel. The frame is estimated until the window is framed; the
    // place is checked again once it is shown, and again once a window manager framed it.
    const QScreen* screen = sender->screen() ? sender->screen() : QGuiApplication::screenAt(anchor);
    if (screen)
        anchor = placeBeside(frameOf(*this).size(), anchor, ownPanelOf(*sender, mainWindow),
                             screen->availableGeometry());
    move(anchor);
    show();
    if (screen) {
        const auto keepPlace = [this, own = ownPanelOf(*sender, mainWindow), free = screen->availableGeometry()] {
            const QRect frame = frameOf(*this);
            moveFrameTo(*this, placeBeside(frame.size(), frame.topLeft(), own, free));
        };
        keepPlace();
        QTimer::singleShot(FramedAfterMs, this, keepPlace);
    }
    raise();
    activateWindow();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace gridora::shell
