#pragma once

#include "help/LanguageFile.h"
#include "updating/WebUpdate.h"

#include <QString>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace gridora::shell {

// The web-update window: shows what the information page says, as plain text, offers
// the download when the web holds a newer version, and opens the downloaded file only
// when the maker's signature covers it under the name and version shown. It deletes
// itself when closed.
class UpdateForm : public QWidget
{
    Q_OBJECT
public:
    // What the window needs from the program around it.
    struct Environment
    {
        LangStringTable LangStrings;
        WebUpdate::Options update;
        QString DocumentsDir;  // first folder of the save dialog
        double scale = 1.0;
        QFont font;            // the main window's font
        // SaveUpdateDialog: the chosen path, or empty when the user cancels.
        std::function<QString(QWidget* parent, const QString& proposedPath)> chooseSavePath;
        // Opens a verified download with the desktop's default handler.
        std::function<void(const QString& path)> openFile;
        // Ends the program at once, without its closing steps.
        std::function<void()> endProgram;
    };

    // UpdateFormCreate: builds the window with caption `capt`, shown when `bshow`.
    UpdateForm(const QString& capt, bool bshow, Environment environment, QWidget* parent = nullptr);

    // The check of ShowWebUpdate: "checking" in the detail line, the window drawn,
    // then the information page read.
    void startCheck();

    void SetWebDownLabels(const QString& l1, const QString& l2, const QString& l3, const QString& l4);
    void SetProgDownLabels(const QString& l5, const QString& l6);

    WebUpdate* webUpdate() const { return updater; }

    QGroupBox* UpGroup = nullptr;
    QLabel* ProdLbl = nullptr;
    QLabel* FileLbl = nullptr;
    QLabel* OldLbl = nullptr;
    QLabel* NewLbl = nullptr;
    QLabel* W1Lbl = nullptr;
    QLabel* W2Lbl = nullptr;
    QLabel* W3Lbl = nullptr;
    QLabel* W4Lbl = nullptr;
    QLabel* StatLbl = nullptr;
    QLabel* DownLbl = nullptr;
    QProgressBar* ProgBar = nullptr;
    QPushButton* DownBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    // Handlers of the update's stages.
    void AfterGetInfo();
    void UpdateAvailable(const QString& ActualVersion, const QString& NewVersion);
    void BeforeDownload(const QString& FileName);
    void Download(qint64 Total, qint64 Downloaded);
    void AfterDownload(const QString& FileName);
    void notVerifiable(const QString& reason);
    void checkFailed(const QString& reason);
    void downloadFailed(const QString& reason);
    void verificationFailed(const QString& reason);
    void downloadVerified(const QString& FileName);
    void Save1BtnClick();
    void Cancel4BtnClick();

    QLabel* addLabel(const char* name, const QString& text, int x, int y);
    void setLabelText(QLabel* label, const QString& text);
    void setStatusText(const QString& text);
    // The detail line shows its text whole: a text longer than the line wraps (inside a
    // word too where one word is longer), and the progress bar, the group and the window
    // make room below it.
    void setDetailText(const QString& text);
    void placeBelowDetail();
    int roomRightOf(const QLabel* label) const;
    // The detail text followed by the note on an ignored settings key, if there is one.
    QString withKeyNote(const QString& detail) const;
    int ScaledDim(int n) const;
    void changeEvent(QEvent* event) override;
    // Esc closes the window, from whichever of its controls does not use the key itself.
    void keyPressEvent(QKeyEvent* event) override;
    void colourStatusLine();

    Environment env;
    WebUpdate* updater = nullptr;
};

// The standard SaveUpdateDialog: title "Save file", filter "Zipped files", asking
// before it replaces a file.
QString showSaveUpdateDialog(QWidget* parent, const QString& proposedPath);

} // namespace gridora::shell
