/*
 * Turns a style's colour set into a full Qt palette and switches the whole application between
 * those palettes and the platform's plain look. VisualStyleManager records the plain style's name
 * and palette when it is constructed. setStyle then installs either a ContrastStyle with
 * paletteFor's palette, or the plain style with the recorded palette. applyStartupStyle joins
 * chooseStartupStyle to the manager and writes the default name back to the settings file when
 * asked.
 */
#include "styles/VisualStyles.h"

#include "styles/ContrastStyle.h"
#include "styles/StartupStyle.h"

#include "storage/Settings.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace gridora::shell {
namespace {

QColor rgb(std::uint32_t value)
{
    // The table holds 0xRRGGBB without alpha, so OR-ing in 0xFF000000 makes the colour opaque:
    // 0x336699 becomes 0xFF336699.
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

// `a` moved towards `b` by `share` (0..1).
QColor mix(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

bool isDark(const QColor& colour)
{
    // Weighted channel sum compared with the midpoint. A window of 0x202020 gives about 0.125 and
    // counts as dark; 0xF0F0F0 gives about 0.94 and does not.
    return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF() < 0.5;
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QPalette paletteFor(const StyleColours& colours)
{
    const QColor window = rgb(colours.window);
    const QColor windowText = rgb(colours.windowText);
    const QColor base = rgb(colours.base);
    const QColor text = rgb(colours.text);
    const QColor button = rgb(colours.button);
    const QColor buttonText = rgb(colours.buttonText);
    const QColor highlight = rgb(colours.highlight);
    const bool dark = isDark(window);

    // The button/window constructor derives the bevel shades (light, mid, dark, shadow).
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, mix(base, window, 0.5));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, buttonText);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, rgb(colours.highlightedText));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, mix(text, base, 0.45));
    // BrightText, Link and LinkVisited follow the window's darkness. On a dark window links
    // lighten the highlight 45% towards white; on a light one they darken it 20% towards black.
    palette.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(QPalette::Link, dark ? mix(highlight, Qt::white, 0.45) : mix(highlight, Qt::black, 0.2));
    palette.setColor(QPalette::LinkVisited, mix(palette.color(QPalette::Link), text, 0.3));
    if (dark) {
        // Fusion draws frames and grooves with the derived shades; on dark windows they
        // need to stay a little lighter than the window to be seen.
        palette.setColor(QPalette::Light, button.lighter(150));
        palette.setColor(QPalette::Midlight, button.lighter(120));
        palette.setColor(QPalette::Mid, button.darker(130));
        palette.setColor(QPalette::Dark, window.darker(160));
        palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    }

    // Disabled controls: their text half-way towards the background, no strong selection.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, mix(windowText, window, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::Text, mix(text, base, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, mix(buttonText, button, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::Base, mix(base, window, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::Button, mix(button, window, 0.4));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, mix(highlight, window, 0.5));
    return palette;
}

// The plain key and palette are read from whatever style is in effect at this moment. A manager
// made after a style was set would record that style as the plain look.
VisualStyleManager::VisualStyleManager()
    : plainStyleKey(QApplication::style()->name())
    , plainPalette(QApplication::style()->standardPalette())
    , active(fromView(PlainStyleName))
{
}

QStringList VisualStyleManager::names() const
{
    QStringList list;
    for (const VisualStyleEntry& entry : visualStyleTable())
        list << fromView(entry.name);
    return list;
}

bool VisualStyleManager::setStyle(const QString& name)
{
    const VisualStyleEntry* entry = findVisualStyle(name.toStdString());
    if (!entry)
        return false;
    // The styles with a palette of their own share one ContrastStyle.
    const bool contrast = qobject_cast<ContrastStyle*>(QApplication::style()) != nullptr;
    if (entry->colours && !contrast)
        QApplication::setStyle(new ContrastStyle);
    else if (!entry->colours && (contrast || QApplication::style()->name().compare(plainStyleKey, Qt::CaseInsensitive) != 0))
        QApplication::setStyle(QStyleFactory::create(plainStyleKey));
    // QApplication::setStyle applies the new style's standard palette, so the chosen palette must
    // be set after it.
    QApplication::setPalette(entry->colours ? paletteFor(*entry->colours) : plainPalette);
    active = fromView(entry->name);
    return true;
}

QColor VisualStyleManager::faceColour() const
{
    // The active name is looked up again each time. The plain style, or any name not found, falls
    // back to the recorded plain window colour.
    const VisualStyleEntry* entry = findVisualStyle(active.toStdString());
    if (entry && entry->colours)
        return rgb(entry->colours->face);
    return plainPalette.color(QPalette::Window);
}

VisualStyleManager& applicationStyles()
{
    static VisualStyleManager styles;
    return styles;
}

void applyStartupStyle(VisualStyleManager& styles, const std::filesystem::path& settingsFile,
                       const std::function<void(const QString& message)>& showError)
{
    const StartupStyle choice = chooseStartupStyle(settingsFile);
    // The unknown-name message is shown before the style changes. Without a showError, both
    // possible messages are dropped.
    if (!choice.errorMessage.empty() && showError)
        showError(QString::fromStdString(choice.errorMessage));
    styles.setStyle(QString::fromStdString(choice.name));
    // The default name is written back only after it has been applied, so a failed write leaves
    // the new style in effect.
    if (choice.storeDefault) {
        const FileResult stored = writeSettingsText(settingsFile, SettingsSection, "VisualStyle", choice.name);
        if (!stored && showError)
            showError(QString::fromStdString(stored.message));
    }
}

} // namespace gridora::shell
