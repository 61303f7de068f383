#include "TestSupport.h"

#include "styles/StartupStyle.h"
#include "styles/VisualStyles.h"

#include "settings/ControlSettings.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

#include <cmath>

using namespace gridora;
using namespace gridora::shell;

namespace {

const QStringList AllStyleNames = {
    "Amakrits", "Amethyst Kamri", "Aqua Graphite", "Aqua Light Slate", "Auric", "Calypso", "Calypso LE",
    "Calypso SLE", "Carbon", "Charcoal Dark Slate", "Cobalt XEMedia", "Copper", "CopperDark", "Coral", "Cyan Dusk",
    "Cyan Night", "Diamond", "Emerald", "Emerald Light Slate", "Flat UI Light", "Glossy", "Glow", "Golden Graphite",
    "Iceberg Classico", "Jet", "Lavender Classico", "Light", "Lucky Point", "Luna", "Material Oxford Blue",
    "Material Oxford Blue SE", "Metropolis UI Black", "Metropolis UI Blue", "Metropolis UI Dark",
    "Metropolis UI Green", "Obsidian", "Onyx Blue", "Puerto Rico", "Radiant", "Ruby Graphite", "Sapphire Kamri",
    "Silver", "Sky", "Slate Classico", "Smokey Quartz Kamri", "Stellar", "Stellar Dark", "Sterling", "Tablet Light",
    "TabletDark", "Turquoise Gray", "Vapor", "Wedgewood Light", "Windows", "Windows10", "Windows10 BlackPearl",
    "Windows10 Blue", "Windows10 Blue Whale", "Windows10 Blue Whale LE", "Windows10 Clear Day", "Windows10 Dark",
    "Windows10 Green", "Windows10 Malibu", "Windows10 Purple", "Windows10 SlateGray", "Zircon", "Zircon SE",
};

double luminance(std::uint32_t rgb)
{
    const auto channel = [](std::uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor hsv(std::uint32_t rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb)).toHsv();
}

const StyleColours& coloursOf(const char* name)
{
    const VisualStyleEntry* entry = findVisualStyle(name);
    EXPECT_TRUE(entry && entry->colours) << name;
    return *entry->colours;
}

// A settings file in a temporary folder.
struct SettingsFolder
{
    QTemporaryDir dir;
    std::filesystem::path file = helptest::folderOf(dir) / "Gridora.ini";
};

} // namespace

TEST(VisualStyles, SixtySevenNamesSortedWithoutRegardToCase)
{
    VisualStyleManager styles;
    const QStringList names = styles.names();
    EXPECT_EQ(names, AllStyleNames);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(sorted, names);
    EXPECT_EQ(names.size(), 67);
}

TEST(VisualStyles, EveryStyleKeepsItsTextReadable)
{
    for (const VisualStyleEntry& entry : visualStyleTable()) {
        if (!entry.colours) {
            EXPECT_EQ(entry.name, "Windows");
            continue;
        }
        const StyleColours& c = *entry.colours;
        const std::string name(entry.name);
        EXPECT_GE(contrast(c.windowText, c.window), 4.5) << name << " window";
        EXPECT_GE(contrast(c.windowText, c.face), 4.5) << name << " face";
        EXPECT_GE(contrast(c.text, c.base), 4.5) << name << " base";
        EXPECT_GE(contrast(c.buttonText, c.button), 4.5) << name << " button";
        EXPECT_GE(contrast(c.highlightedText, c.highlight), 4.5) << name << " selection";
        // Fields and buttons stand apart from the window they lie on.
        EXPECT_NE(c.base, c.window) << name;
        EXPECT_NE(c.button, c.window) << name;
    }
}

TEST(VisualStyles, LooksFitTheirNames)
{
    // Dark styles have dark windows, light ones light windows.
    for (const char* dark : {"Windows10 Dark", "Carbon", "Jet", "Cyan Night", "Stellar Dark", "TabletDark",
                             "Metropolis UI Black", "Metropolis UI Dark", "Obsidian", "CopperDark", "Ruby Graphite"})
        EXPECT_LT(luminance(coloursOf(dark).window), 0.05) << dark;
    for (const char* light : {"Sky", "Light", "Tablet Light", "Windows10", "Flat UI Light", "Diamond", "Luna",
                              "Lavender Classico", "Iceberg Classico", "Zircon", "Emerald"})
        EXPECT_GT(luminance(coloursOf(light).window), 0.7) << light;

    const QColor emerald = hsv(coloursOf("Emerald").highlight);
    EXPECT_TRUE(emerald.hue() >= 100 && emerald.hue() <= 170) << emerald.hue();
    EXPECT_GT(hsv(coloursOf("Emerald").window).hue(), 100);

    const QColor ruby = hsv(coloursOf("Ruby Graphite").highlight);
    EXPECT_TRUE(ruby.hue() <= 15 || ruby.hue() >= 340) << ruby.hue();
    EXPECT_GT(ruby.saturation(), 150);
    EXPECT_LT(hsv(coloursOf("Ruby Graphite").window).saturation(), 20);  // graphite: grey

    for (std::uint32_t blue : {coloursOf("Sky").window, coloursOf("Sky").highlight, coloursOf("Sky").button}) {
        const QColor sky = hsv(blue);
        EXPECT_TRUE(sky.hue() >= 190 && sky.hue() <= 220) << sky.hue();
    }
    EXPECT_EQ(findVisualStyle(DefaultStyleName)->name, "Sky");
}

TEST(VisualStyles, NamesMatchWithoutRegardToCase)
{
    ASSERT_NE(findVisualStyle("windows10 DARK"), nullptr);
    EXPECT_EQ(findVisualStyle("windows10 DARK")->name, "Windows10 Dark");
    EXPECT_EQ(findVisualStyle("Windows10 Darker"), nullptr);
    EXPECT_EQ(findVisualStyle(""), nullptr);
}

TEST(VisualStyles, SettingAStyleChangesTheApplicationsLook)
{
    VisualStyleManager styles;
    ASSERT_TRUE(styles.setStyle("windows10 dark"));
    EXPECT_EQ(styles.activeName(), "Windows10 Dark");
    // Fusion, with the radio buttons drawn to stand out from the palette's window.
    const auto* contrast = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(contrast, nullptr);
    EXPECT_EQ(contrast->baseStyle()->name().toLower(), "fusion");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x2B, 0x2B, 0x2B));
    EXPECT_EQ(styles.faceColour(), QColor(0x2B, 0x2B, 0x2B));
    QPushButton button;
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(0xF5, 0xF5, 0xF5));

    ASSERT_TRUE(styles.setStyle("Sky"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x2A, 0x73, 0xB8));
    EXPECT_EQ(styles.faceColour(), QColor(0xE3, 0xF0, 0xFB));

    EXPECT_FALSE(styles.setStyle("No such style"));
    EXPECT_EQ(styles.activeName(), "Sky");

    ASSERT_TRUE(styles.setStyle("WINDOWS"));
    EXPECT_EQ(styles.activeName(), "Windows");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              QApplication::style()->standardPalette().color(QPalette::Window));
}

TEST(VisualStyles, DisabledTextIsDimmedButVisible)
{
    const QPalette palette = paletteFor(coloursOf("Windows10 Dark"));
    const QColor active = palette.color(QPalette::Active, QPalette::ButtonText);
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::ButtonText);
    const QColor button = palette.color(QPalette::Disabled, QPalette::Button);
    EXPECT_LT(disabled.lightness(), active.lightness());
    EXPECT_GT(disabled.lightness(), button.lightness() + 40);
}

TEST(StartupStyle, PlainLookWithoutFileOrWithStylesOff)
{
    SettingsFolder folder;
    EXPECT_EQ(chooseStartupStyle(folder.file).name, "Windows");

    helptest::writeText(folder.file, "[Settings]\nUseVisualStyles=0\nVisualStyle=Emerald\n");
    EXPECT_EQ(chooseStartupStyle(folder.file).name, "Windows");

    helptest::writeText(folder.file, "[Settings]\nUseVisualStyles=yes\nVisualStyle=Emerald\n");
    EXPECT_EQ(chooseStartupStyle(folder.file).name, "Emerald");  // not an integer: default, on
}

TEST(StartupStyle, StoredNameMatchedWithoutRegardToCase)
{
    SettingsFolder folder;
    struct Case { const char* stored; const char* style; };
    const Case cases[] = {
        {"WINDOWS", "Windows"}, {"windows", "Windows"}, {"Windows10", "Windows10"},
        {"windows10 dark", "Windows10 Dark"}, {"Sky", "Sky"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[Settings]\nUseVisualStyles=1\nVisualStyle=") + c.stored + "\n";
        helptest::writeText(folder.file, text);
        const StartupStyle choice = chooseStartupStyle(folder.file);
        EXPECT_EQ(choice.name, c.style) << c.stored;
        EXPECT_TRUE(choice.errorMessage.empty()) << c.stored;
        EXPECT_FALSE(choice.storeDefault) << c.stored;
    }
}

TEST(StartupStyle, NewUsersFileWithOnlyDefaultsGivesSky)
{
    SettingsFolder folder;
    ASSERT_TRUE(writeDeliveredSettings(folder.file));
    EXPECT_EQ(chooseStartupStyle(folder.file).name, "Sky");
}

TEST(StartupStyle, UnknownNameFallsBackToSkyAndIsStored)
{
    SettingsFolder folder;
    helptest::writeText(folder.file, "[Settings]\nVisualStyle=Neon Pink\nType=2\n[Defaults]\nType=1\n");
    const StartupStyle choice = chooseStartupStyle(folder.file);
    EXPECT_EQ(choice.name, "Sky");
    EXPECT_EQ(choice.errorMessage, "Style 'Neon Pink' not found");
    EXPECT_TRUE(choice.storeDefault);

    VisualStyleManager styles;
    QStringList messages;
    applyStartupStyle(styles, folder.file, [&](const QString& message) { messages << message; });
    EXPECT_EQ(messages, QStringList{"Style 'Neon Pink' not found"});
    EXPECT_EQ(styles.activeName(), "Sky");
    EXPECT_EQ(readSettingsText(folder.file, "Settings", "VisualStyle"), "Sky");
    EXPECT_EQ(readSettingsText(folder.file, "Settings", "Type"), "2");
    EXPECT_EQ(readSettingsText(folder.file, "Defaults", "Type"), "1");
    styles.setStyle("Windows");  // leave the plain look to the other tests
}

TEST(StartupStyle, KnownNamesLeaveTheFileAlone)
{
    SettingsFolder folder;
    const std::string text = "[Settings]\nVisualStyle=WINDOWS\n";
    helptest::writeText(folder.file, text);
    VisualStyleManager styles;
    QStringList messages;
    applyStartupStyle(styles, folder.file, [&](const QString& message) { messages << message; });
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(styles.activeName(), "Windows");
    EXPECT_EQ(helptest::readText(folder.file), text);
}
