/*
 * Keeps the recent project list in three places: in memory, in a list file and as menu entries.
 * The constructor loads the file once. note moves a path to the front, rewrites the file and
 * rebuilds the menu. rebuild turns the list into actions each time the menu opens, skipping paths
 * that no longer exist, and an entry emits chosen with its path when triggered.
 */
#include "desktop/RecentProjectsMenu.h"

#include "storage/AtomicFile.h"
#include "storage/FileText.h"

#include <QAction>
#include <QFileInfo>

namespace gridora::shell {

RecentProjectsMenu::RecentProjectsMenu(std::filesystem::path file, QWidget* parent)
    : QMenu(QStringLiteral("Recent pro&jects"), parent), listFile(std::move(file))
{
    setObjectName(QStringLiteral("RecentProjects"));
    std::string text, reason;
    // The file is read with a 64 KiB limit. Repeated lines and lines past the first Limit distinct
    // ones are dropped, so a hand-edited file still yields at most ten entries.
    if (readFileText(listFile, text, reason, 64 * 1024) == ReadStatus::Read)
        for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (recent.size() < Limit && !recent.contains(line))
                recent << line;
    // Files that went since are left out each time the menu opens.
    connect(this, &QMenu::aboutToShow, this, &RecentProjectsMenu::rebuild);
    rebuild();
}

void RecentProjectsMenu::note(const QString& file)
{
    recent.removeAll(file);
    recent.prepend(file);
    while (recent.size() > Limit)
        recent.removeLast();
    std::error_code error;
    // A failure to create the folder is only recorded in `error`; whether the list reaches disk is
    // then up to the write below.
    std::filesystem::create_directories(listFile.parent_path(), error);
    writeFileAtomically(listFile, (recent.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8().toStdString());
    rebuild();
}

void RecentProjectsMenu::rebuild()
{
    clear();
    int shown = 0;
    for (const QString& file : recent) {
        if (!QFileInfo::exists(file))
            continue;
        ++shown;
        // The entries take the keys 1 to 9, then 0.
        const QString caption = QStringLiteral("&%1 %2").arg(shown % 10).arg(QFileInfo(file).fileName());
        QAction* entry = addAction(caption);
        entry->setToolTip(file);
        entry->setData(file);
        // The lambda holds its own copy of the path, so the entry still names it after `recent`
        // changes.
        connect(entry, &QAction::triggered, this, [this, file] { emit chosen(file); });
    }
    if (shown == 0)
        addAction(QStringLiteral("No recent projects"))->setEnabled(false);
}

} // namespace gridora::shell
