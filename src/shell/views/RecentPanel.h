#pragma once

#include <QHash>
#include <QIcon>
#include <QWidget>

#include <cstdint>

class QListWidget;

namespace gridora {
class RecentPaintings;
}

namespace gridora::shell {

// The recent paintings as a grid of thumbnails, newest first, the entry the shown
// painting came from selected. Each item names its entry by its id, so an item stays
// right while entries come and go. The grid fills the panel's width; the panel starts
// wide enough for four whole columns.
class RecentPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RecentPanel(QWidget* parent = nullptr);

    // Shows the entries of `store` as they are now. Thumbnails are decoded once per entry
    // (bounded, in the core); one that cannot be is shown blank and reported by problem().
    void showEntries(const RecentPaintings& store);
    QListWidget* list() const { return entries; }
    // Four whole columns and three rows of thumbnails.
    QSize sizeHint() const override { return startSize; }

signals:
    // The user chose the entry of that id (RecentPaintings::idOf) to bring back.
    void entryChosen(std::uint64_t id);
    // "file: reason" for a thumbnail that cannot be shown; each entry once.
    void problem(const QString& message);

private:
    QIcon iconOf(const RecentPaintings& store, int index);

    QListWidget* entries = nullptr;
    QSize startSize;
    QHash<quint64, QIcon> icons;  // by entry id; an entry's thumbnail never changes
};

} // namespace gridora::shell
