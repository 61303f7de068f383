#include "updating/UpdateForm.h"

#include "help/HelpLayout.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace gridora::shell {
namespace {

QString fromPage(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString lang(const LangStringTable& table, std::size_t n)
{
    return QString::fromStdString(table[n]);
}

// A tool tip that shows `text` as written: Qt would otherwise read a tool tip that looks
// like markup as rich text, and texts here may come from the information page.
QString plainToolTip(const QString& text)
{
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}

double luminance(const QColor& colour)
{
    return (0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF());
}

} // namespace

QString showSaveUpdateDialog(QWidget* parent, const QString& proposedPath)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save file"), proposedPath,
                                        QStringLiteral("Zipped files (*.zip)"));
}

UpdateForm::UpdateForm(const QString& capt, bool bshow, Environment environment, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , env(std::move(environment))
{
    setObjectName(QStringLiteral("UpdateForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(capt);
    setFont(env.font);
    setFixedSize(ScaledDim(520), ScaledDim(340));

    UpGroup = new QGroupBox(QLatin1Char(' ') + lang(env.LangStrings, 18) + QLatin1Char(' '), this);
    UpGroup->setObjectName(QStringLiteral("UpGroup"));
    UpGroup->setGeometry((width() - ScaledDim(482)) / 2, ScaledDim(12), ScaledDim(482), ScaledDim(260));

    ProdLbl = addLabel("ProdLbl", lang(env.LangStrings, 11) + QLatin1Char(':'), 20, 32);
    FileLbl = addLabel("FileLbl", lang(env.LangStrings, 12) + QLatin1Char(':'), 20, 52);
    OldLbl = addLabel("OldLbl", lang(env.LangStrings, 13) + QLatin1Char(':'), 20, 98);
    NewLbl = addLabel("NewLbl", lang(env.LangStrings, 14) + QLatin1Char(':'), 20, 118);
    W1Lbl = addLabel("W1Lbl", {}, 260, 32);
    W2Lbl = addLabel("W2Lbl", {}, 260, 52);
    W3Lbl = addLabel("W3Lbl", {}, 260, 98);
    W4Lbl = addLabel("W4Lbl", {}, 260, 118);
    StatLbl = addLabel("StatLbl", {}, 20, 172);
    QFont bold = StatLbl->font();
    bold.setBold(true);
    StatLbl->setFont(bold);
    colourStatusLine();
    DownLbl = addLabel("DownLbl", {}, 20, 192);

    ProgBar = new QProgressBar(UpGroup);
    ProgBar->setObjectName(QStringLiteral("ProgBar"));
    ProgBar->setGeometry(ScaledDim(20), ScaledDim(220), ScaledDim(440), ScaledDim(20));
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    ProgBar->setTextVisible(false);

    DownBtn = new QPushButton(lang(env.LangStrings, 16), this);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    DownBtn->setGeometry(ScaledDim(53), ScaledDim(288), ScaledDim(120), ScaledDim(35));
    DownBtn->setEnabled(false);
    DownBtn->setCursor(Qt::PointingHandCursor);
    connect(DownBtn, &QPushButton::clicked, this, &UpdateForm::Save1BtnClick);

    CancelBtn = new QPushButton(lang(env.LangStrings, 25), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(ScaledDim(353), ScaledDim(288), ScaledDim(120), ScaledDim(35));
    CancelBtn->setCursor(Qt::PointingHandCursor);
    connect(CancelBtn, &QPushButton::clicked, this, &UpdateForm::Cancel4BtnClick);

    updater = new WebUpdate(env.update, this);
    connect(updater, &WebUpdate::afterGetInfo, this, &UpdateForm::AfterGetInfo);
    connect(updater, &WebUpdate::updateAvailable, this, &UpdateForm::UpdateAvailable);
    connect(updater, &WebUpdate::notVerifiable, this, &UpdateForm::notVerifiable);
    connect(updater, &WebUpdate::checkFailed, this, &UpdateForm::checkFailed);
    connect(updater, &WebUpdate::beforeDownload, this, &UpdateForm::BeforeDownload);
    connect(updater, &WebUpdate::download, this, &UpdateForm::Download);
    connect(updater, &WebUpdate::afterDownload, this, &UpdateForm::AfterDownload);
    connect(updater, &WebUpdate::downloadFailed, this, &UpdateForm::downloadFailed);
    connect(updater, &WebUpdate::verificationFailed, this, &UpdateForm::verificationFailed);
    connect(updater, &WebUpdate::verified, this, &UpdateForm::downloadVerified);

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (bshow)
        show();
}

int UpdateForm::ScaledDim(int n) const
{
    return scaledDim(n, env.scale);
}

QLabel* UpdateForm::addLabel(const char* name, const QString& text, int x, int y)
{
    auto* label = new QLabel(UpGroup);
    // Every label shows its text as written: the values and reasons come from the
    // information page, and markup there must neither be drawn nor load anything.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setObjectName(QLatin1String(name));
    label->move(ScaledDim(x), ScaledDim(y));
    label->adjustSize();
    return label;
}

int UpdateForm::roomRightOf(const QLabel* label) const
{
    return UpGroup->width() - label->x() - ScaledDim(8);
}

void UpdateForm::setLabelText(QLabel* label, const QString& text)
{
    // A label fits its text, but never reaches past the group's right edge.
    const int room = roomRightOf(label);
    label->setToolTip(label->fontMetrics().horizontalAdvance(text) > room ? plainToolTip(text) : QString());
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    label->adjustSize();
}

void UpdateForm::setStatusText(const QString& text)
{
    // The status line says what happened in full: a text longer than the line wraps,
    // and the label grows upwards into the free space above it, so that its last line
    // stays where a single line stands and the detail line below keeps its place.
    const int room = roomRightOf(StatLbl);
    const bool wraps = StatLbl->fontMetrics().horizontalAdvance(text) > room;
    StatLbl->setWordWrap(wraps);
    StatLbl->setText(text);
    if (wraps)
        StatLbl->resize(room, StatLbl->heightForWidth(room));
    else
        StatLbl->adjustSize();
    const int oneLine = StatLbl->fontMetrics().height();
    StatLbl->move(StatLbl->x(), ScaledDim(172) - std::max(0, StatLbl->height() - oneLine));
}

void UpdateForm::setDetailText(const QString& text)
{
    const int room = roomRightOf(DownLbl);
    const QFontMetrics metrics = DownLbl->fontMetrics();
    const bool wraps = metrics.horizontalAdvance(text) > room;
    DownLbl->setWordWrap(wraps);
    if (!wraps) {
        DownLbl->setToolTip(QString());
        DownLbl->setText(text);
        DownLbl->adjustSize();
        placeBelowDetail();
        return;
    }
    // A word wider than the line may break anywhere: a zero-width space after each of
    // its characters allows it. The tool tip holds the text as written, to copy.
    QString breakable;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (!breakable.isEmpty())
            breakable += QLatin1Char(' ');
        if (metrics.horizontalAdvance(word) <= room) {
            breakable += word;
            continue;
        }
        for (const QChar c : word)
            breakable += QString(c) + QChar(0x200B);
    }
    DownLbl->setToolTip(plainToolTip(text));
    DownLbl->setText(breakable);
    DownLbl->resize(room, DownLbl->heightForWidth(room));
    placeBelowDetail();
}

void UpdateForm::placeBelowDetail()
{
    // At rest: the progress bar at 220, the group 260 high, the buttons at 288 in a
    // window 340 high; all of it moves down as far as the detail line reaches.
    const int barTop = std::max(ScaledDim(220), DownLbl->geometry().bottom() + 1 + ScaledDim(8));
    ProgBar->move(ProgBar->x(), barTop);
    const int groupHeight = std::max(ScaledDim(260), barTop + ProgBar->height() + ScaledDim(20));
    UpGroup->resize(UpGroup->width(), groupHeight);
    const int grown = groupHeight - ScaledDim(260);
    DownBtn->move(DownBtn->x(), ScaledDim(288) + grown);
    CancelBtn->move(CancelBtn->x(), ScaledDim(288) + grown);
    setFixedSize(ScaledDim(520), ScaledDim(340) + grown);
}

QString UpdateForm::withKeyNote(const QString& detail) const
{
    const QString note = updater->keyNote();
    if (note.isEmpty())
        return detail;
    return detail.isEmpty() ? note : detail + QLatin1Char(' ') + note;
}

void UpdateForm::colourStatusLine()
{
    // The status line's grey (red, green and blue 69) reads well on light windows
    // only; on the dark styles it takes the style's text colour.
    QPalette palette = StatLbl->palette();
    const QColor background = UpGroup->palette().color(QPalette::Window);
    palette.setColor(QPalette::WindowText, luminance(background) > 0.5
                                               ? QColor(69, 69, 69)
                                               : UpGroup->palette().color(QPalette::WindowText));
    StatLbl->setPalette(palette);
}

void UpdateForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && StatLbl)
        colourStatusLine();
    QWidget::changeEvent(event);
}

void UpdateForm::startCheck()
{
    // The program knows its own version whatever the page says, or whether it is read.
    setLabelText(W3Lbl, env.update.ownVersion);
    SetProgDownLabels({}, lang(env.LangStrings, 19) + QStringLiteral("..."));
    // The page is read through the event loop, which draws the label before any answer.
    DownBtn->setEnabled(false);
    updater->checkForUpdate();
}

void UpdateForm::SetWebDownLabels(const QString& l1, const QString& l2, const QString& l3, const QString& l4)
{
    setLabelText(W1Lbl, l1);
    setLabelText(W2Lbl, l2);
    setLabelText(W3Lbl, l3);
    setLabelText(W4Lbl, l4);
}

void UpdateForm::SetProgDownLabels(const QString& l5, const QString& l6)
{
    setStatusText(l5);
    setDetailText(l6);
}

void UpdateForm::AfterGetInfo()
{
    const ReleaseData& offer = updater->offer();
    ProgBar->setValue(0);
    SetProgDownLabels(lang(env.LangStrings, 20), withKeyNote(lang(env.LangStrings, 21)));
    DownBtn->setEnabled(false);
    SetWebDownLabels(fromPage(offer.product), fromPage(offer.fileName), env.update.ownVersion, fromPage(offer.version));
}

void UpdateForm::UpdateAvailable(const QString&, const QString&)
{
    SetProgDownLabels(lang(env.LangStrings, 22), withKeyNote(lang(env.LangStrings, 15)));
    DownBtn->setEnabled(true);
}

void UpdateForm::notVerifiable(const QString& reason)
{
    ProgBar->setValue(0);
    DownBtn->setEnabled(false);
    SetProgDownLabels(tr("A newer version is listed, but it is not offered in a form this program can verify."),
                      withKeyNote(reason));
}

void UpdateForm::checkFailed(const QString& reason)
{
    ProgBar->setValue(0);
    DownBtn->setEnabled(false);
    SetProgDownLabels(tr("The update information could not be read."), withKeyNote(reason));
}

void UpdateForm::Save1BtnClick()
{
    // The name shown, which the signature covers (already a safe base name, which
    // safeDownloadName keeps as it is); a page that names none gets a plain one.
    const QString name = QString::fromStdString(safeDownloadName(updater->offer().fileName));
    const QString proposed = QDir(env.DocumentsDir).filePath(name);
    const QString path = env.chooseSavePath ? env.chooseSavePath(this, proposed) : QString();
    if (path.isEmpty())
        return;
    DownBtn->setEnabled(false);
    updater->downloadUpdate(path);
}

void UpdateForm::BeforeDownload(const QString& FileName)
{
    SetProgDownLabels({}, QStringLiteral("%1: %2").arg(lang(env.LangStrings, 24), QFileInfo(FileName).fileName()));
}

void UpdateForm::Download(qint64 Total, qint64 Downloaded)
{
    // An unknown total (the server sent no length) shows a busy bar.
    const qint64 limit = std::numeric_limits<int>::max();
    ProgBar->setMaximum(int(std::clamp<qint64>(Total, 0, limit)));
    ProgBar->setValue(int(std::clamp<qint64>(Downloaded, 0, limit)));
}

void UpdateForm::AfterDownload(const QString&)
{
    SetProgDownLabels(lang(env.LangStrings, 23), {});
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
}

void UpdateForm::downloadFailed(const QString& reason)
{
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    SetProgDownLabels(tr("The download failed."), reason);
    DownBtn->setEnabled(true);
}

void UpdateForm::verificationFailed(const QString& reason)
{
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    SetProgDownLabels(tr("The downloaded file failed its signature check."),
                      withKeyNote(tr("Neither saved nor opened: %1.").arg(reason)));
    DownBtn->setEnabled(true);
}

void UpdateForm::downloadVerified(const QString& FileName)
{
    // The page's run parameters are never passed on: the signature does not cover them.
    if (env.openFile)
        env.openFile(FileName);
    if (env.endProgram)
        env.endProgram();
}

void UpdateForm::Cancel4BtnClick()
{
    close();
}

void UpdateForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace gridora::shell
