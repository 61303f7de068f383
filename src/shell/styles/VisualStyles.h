#pragma once

#include "styles/VisualStyleTable.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

namespace gridora::shell {

// The complete palette of a style, disabled colours included.
QPalette paletteFor(const StyleColours& colours);

// The look of the whole application. Every style but "Windows" is the Fusion style
// with a palette of its own; "Windows" is the platform's plain look as it was when
// the manager was made.
class VisualStyleManager
{
public:
    VisualStyleManager();

    // The names of all styles, sorted without regard to case.
    QStringList names() const;
    // Sets the style of that name (compared without regard to case). False, with
    // nothing changed, when there is none.
    bool setStyle(const QString& name);
    // The active style's name as the list spells it.
    const QString& activeName() const { return active; }
    // The active style's button-face colour.
    QColor faceColour() const;

private:
    QString plainStyleKey;
    QPalette plainPalette;
    QString active;
};

// The style manager of the running program, made at its first use. The program uses
// it before it sets any style, so that it sees the platform's plain look.
VisualStyleManager& applicationStyles();

// Puts the style the settings file asks for into effect at start-up. An unknown name
// is reported through `showError` ("Style '<name>' not found"), replaced by "Sky" and
// "Sky" is stored; a failure to store it is reported the same way.
void applyStartupStyle(VisualStyleManager& styles, const std::filesystem::path& settingsFile,
                       const std::function<void(const QString& message)>& showError);

} // namespace gridora::shell
