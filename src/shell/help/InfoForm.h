#pragma once

#include "help/LanguageFile.h"

#include <QString>
#include <QWidget>

#include <filesystem>

class QTextBrowser;

namespace gridora::shell {

// The help and information window: a small window that stays on top and shows the
// help text of a control next to it. One exists for the whole run; its close box
// only hides it.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    // Reads the help texts from `exeDir` + "English.lan". `scale` is the main window's
    // scale factor (1.0 at 96 pixels per inch).
    explicit TForm2(const std::filesystem::path& exeDir, double scale = 1.0, QWidget* parent = nullptr);

    // The help text of a trigger control (found by its object name); empty for any other.
    QString ShowInformation(const QObject* Snd) const;

    // Sizes the window for `info` and shows it as a page in TipWeb.
    void AddTextToWebBrowser(const QString& info);

    // Opens the window for a trigger control: caption "Information on " and the
    // control's caption, the control's text, placed beside the control (and beside
    // the main window's right edge) on the screen, then shown.
    void openFor(QWidget* sender, const QWidget* mainWindow);

    // Lines that `info` takes when broken at `width` pixels in the window's font.
    int measuredLines(const QString& info, int width) const;

    const HelpTextTable& helpTexts() const { return HelpTexts; }
    // The page last written into TipWeb.
    const QString& page() const { return pageText; }

    QTextBrowser* TipWeb = nullptr;

protected:
    // Esc closes the window, from whichever of its controls does not use the key itself.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate(const std::filesystem::path& exeDir);
    int ScaledDim(int n) const;
    // The trigger's caption: a group box's title with a space in front, else the
    // caption of the help button.
    QString triggerCaption(const QWidget* sender) const;

    double scaleFactor;
    HelpTextTable HelpTexts;
    QString pageText;
};

} // namespace gridora::shell
