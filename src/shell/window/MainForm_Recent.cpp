// Never lose a painting: the recent paintings ("Project" > "Previous painting", "Next
// painting", "Recent paintings…") and the recovery file the working painting is saved to
// a few seconds after each change, offered back at the next start after a crash.
#include "window/MainForm.h"

#include "views/PaintingView.h"

#include "session/RecoveryFile.h"

#include <QDateTime>
#include <QDebug>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace gridora::shell {

namespace {

// How long after a change the working painting is saved for recovery.
constexpr int RecoveryDelayMs = 2000;

} // namespace

QWidget* TForm1::createRecentPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName("RecentPanel");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 8, 8, 8);
    RecentList = new QListWidget(panel);
    RecentList->setObjectName("RecentList");
    RecentList->setViewMode(QListView::IconMode);
    RecentList->setIconSize(QSize(120, 90));
    RecentList->setGridSize(QSize(136, 116));
    RecentList->setResizeMode(QListView::Adjust);
    RecentList->setMovement(QListView::Static);
    RecentList->setToolTip(QStringLiteral("Double-click a painting to bring it back"));
    RecentList->setFixedSize(560, 360);
    column->addWidget(RecentList);
    connect(RecentList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { RestoreRecent(item->data(Qt::UserRole).toInt()); });

    // The store lives in the user's data folder; entries it cannot read are noted, skipped
    // and left as they are.
    recentPaintings = std::make_unique<RecentPaintings>(appFolders.dataDir / "Recent paintings");
    for (const std::string& note : recentPaintings->load())
        qWarning().noquote() << QString::fromStdString(note);
    document.keepRecentIn(recentPaintings.get());

    recoveryTimer = new QTimer(this);
    recoveryTimer->setSingleShot(true);
    recoveryTimer->setInterval(RecoveryDelayMs);
    connect(recoveryTimer, &QTimer::timeout, this, &TForm1::saveRecovery);
    recoverySave = new QFutureWatcher<FileResult>(this);
    // The save's result comes back on the window's thread; a failure is said, naming the file.
    connect(recoverySave, &QFutureWatcher<FileResult>::finished, this, [this] {
        if (const FileResult saved = recoverySave->result(); !saved)
            statusBar()->showMessage(
                QStringLiteral("The painting could not be saved for recovery: %1").arg(QString::fromStdString(saved.message)),
                10000);
    });
    return panel;
}

// Newest first, each with its thumbnail and the time it was put on the list.
void TForm1::fillRecentList()
{
    RecentList->clear();
    for (int i = recentPaintings->size() - 1; i >= 0; --i) {
        const RecentEntry& entry = recentPaintings->at(i);
        QImage thumbnail;
        thumbnail.loadFromData(reinterpret_cast<const uchar*>(entry.thumbnail.data()), int(entry.thumbnail.size()),
                               "PNG");
        const QString when = QDateTime::fromSecsSinceEpoch(entry.time).toString(QStringLiteral("d MMM HH:mm"));
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)), when, RecentList);
        item->setData(Qt::UserRole, i);
        item->setToolTip(QStringLiteral("%1 x %2 pixels, %3")
                             .arg(entry.painting.values.paintWidth)
                             .arg(entry.painting.values.paintHeight)
                             .arg(entry.painting.source == KeptPainting::Source::Seed
                                      ? QStringLiteral("seed %1").arg(entry.painting.seed)
                                      : QStringLiteral("with its edits")));
        if (i == recentPaintings->cursor())
            RecentList->setCurrentItem(item);
    }
}

void TForm1::StepRecent(bool back)
{
    ControlValues values = readControls();
    if (const FileResult result = document.stepRecent(back, values); !result) {
        statusBar()->showMessage(QString::fromStdString(result.message), 5000);
        updateActions();
        return;
    }
    showRestoredPainting(values);
}

void TForm1::RestoreRecent(int index)
{
    ControlValues values = readControls();
    if (const FileResult result = document.restoreRecent(index, values); !result) {
        dialogs->showError(dialogParent(), QString::fromStdString(result.message));
        return;
    }
    showRestoredPainting(values);
}

// A painting brought back: the controls take its values as for a project read.
void TForm1::showRestoredPainting(const ControlValues& values)
{
    takePaintingValues(values);
    showNewPainting(PaintStatus::Painted);  // the views, the thumbnail and the size labels
    if (emptyFormShown() && dockedPanel() == 5)
        fillRecentList();
}

std::filesystem::path TForm1::recoveryFile() const
{
    return appFolders.dataDir / "Recovery" / "working-painting.gridora";
}

void TForm1::scheduleRecoverySave()
{
    if (recoveryTimer && document.hasPainting())
        recoveryTimer->start();
}

// The text is made and written on a worker thread from copies of the tables and the
// picture, so the window goes on at once; one save at a time.
void TForm1::saveRecovery()
{
    if (!document.hasPainting())
        return;
    if (recoverySave->isRunning()) {
        recoveryTimer->start();
        return;
    }
    std::shared_ptr<Painting> tables = tablesCopy(document.painting());
    auto picture = std::make_shared<Bitmap32>(document.painting().WorkBitmap);
    recoverySave->setFuture(QtConcurrent::run([tables, picture, values = readControls(), file = recoveryFile()] {
        return writeRecoveryFile(file, recoveryText(*tables, values, picture.get()));
    }));
}

// At start: a recovery file left behind means the last run did not end normally.
void TForm1::offerRecovery()
{
    std::error_code error;
    if (!std::filesystem::exists(recoveryFile(), error))
        return;
    if (dialogs->askYesNo(dialogParent(), QStringLiteral("Recover painting"),
                          QStringLiteral("Gridora Creator did not end normally last time. Bring back the painting "
                                         "you were working on, with its edits?"))) {
        ControlValues values = readControls();
        if (const FileResult result = document.restoreRecovery(recoveryFile(), values); !result) {
            dialogs->showError(dialogParent(), QString::fromStdString(result.message));
            return;  // the file stays for another try
        }
        showRestoredPainting(values);
    }
    removeRecoveryFile(recoveryFile());
}

// A normal end: the working painting, with its edits, goes on the recent list, so the
// next start can step back to it; only once it is safely there is the recovery file
// given up. Otherwise the file stays and the next start offers it.
void TForm1::endRecovery()
{
    if (!recoveryTimer)
        return;
    recoveryTimer->stop();
    recoverySave->waitForFinished();
    if (document.hasPainting() && !document.keepAtExit())
        return;
    removeRecoveryFile(recoveryFile());
}

} // namespace gridora::shell
