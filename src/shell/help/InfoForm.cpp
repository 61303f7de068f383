#include "help/InfoForm.h"

#include "help/HelpLayout.h"

#include <QFontMetrics>
#include <QGuiApplication>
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

// Moves `window` so that all of it, its frame included, lies in `free`. Until the window
// manager has framed a new window its frame is unknown; a title bar of the style's
// height is assumed then, so the bottom is not cut off by the frame added later.
// Long enough for a window manager to frame a new window.
constexpr int FramedAfterMs = 150;

void keepInside(QWidget& window, const QRect& free)
{
    QRect frame = window.frameGeometry();
    if (frame == window.geometry() && !window.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        frame.adjust(0, -titleBar, 0, 0);
    }
    QPoint at = frame.topLeft();
    at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        window.move(window.pos() + (at - frame.topLeft()));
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
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textLayout.setTextOption(option);
    int lines = 0;
    textLayout.beginLayout();
    for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    textLayout.endLayout();
    return lines;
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

    // Keep the whole window on the screen that holds its control. The frame a window
    // manager adds is known only a moment after the window is shown, so the place is
    // checked again then.
    move(anchor);
    show();
    const QScreen* screen = sender->screen() ? sender->screen() : QGuiApplication::screenAt(anchor);
    if (screen) {
        const QRect free = screen->availableGeometry();
        keepInside(*this, free);
        QTimer::singleShot(FramedAfterMs, this, [this, free] { keepInside(*this, free); });
    }
    raise();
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
