/*
 * Shows the recent paintings as an icon-mode list of thumbnails. showEntries rebuilds every item
 * from the store, walking from the last index to the first. It keeps each entry's icon in a hash
 * by id, so a thumbnail is decoded only when its entry first appears. iconOf does the decoding and
 * reports a failure through problem(). Activating an item emits entryChosen with the id stored in
 * the item's user data.
 */
#include "views/RecentPanel.h"

#include "views/ViewImages.h"

#include "session/RecentPaintings.h"
#include "session/Thumbnail.h"

#include <QDateTime>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

namespace gridora::shell {

namespace {

constexpr int Margin = 8;
constexpr int StartColumns = 4;
constexpr int StartRows = 3;
const QSize IconSize(120, 90);
const QSize GridSize(136, 116);

} // namespace

RecentPanel::RecentPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("RecentPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Margin, Margin, Margin, Margin);
    entries = new QListWidget(this);
    entries->setObjectName("RecentList");
    entries->setViewMode(QListView::IconMode);
    entries->setIconSize(IconSize);
    entries->setGridSize(GridSize);
    entries->setResizeMode(QListView::Adjust);
    entries->setMovement(QListView::Static);
    entries->setToolTip(QStringLiteral("Double-click a painting to bring it back"));
    column->addWidget(entries);
    connect(entries, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit entryChosen(item->data(Qt::UserRole).toULongLong()); });

    // Room for whole columns beside the scroll bar, whatever the style's frame.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, entries);
    const int frame = 2 * entries->frameWidth();
    startSize = QSize(StartColumns * GridSize.width() + scrollBar + frame + 2 * Margin + 4,
                      StartRows * GridSize.height() + frame + 2 * Margin);
    resize(startSize);
    // The smallest size still holds one whole grid cell beside the scroll bar, inside the frame
    // and margins.
    setMinimumSize(GridSize.width() + scrollBar + frame + 2 * Margin, GridSize.height() + frame + 2 * Margin);
}

void RecentPanel::showEntries(const RecentPaintings& store)
{
    // Entries that left the list take their icons with them.
    QHash<quint64, QIcon> kept;
    // Clearing deletes the old items; the icons survive in `icons` and are reused below by id.
    entries->clear();
    for (int i = store.size() - 1; i >= 0; --i) {
        const RecentEntry& entry = store.at(i);
        const quint64 id = store.idOf(i);
        // A failed decode gives an empty icon, which is kept like any other, so problem() fires
        // only the first time an entry is shown.
        const QIcon icon = icons.contains(id) ? icons.value(id) : iconOf(store, i);
        kept.insert(id, icon);
        // The entry time is in seconds since the epoch, shown as day, short month, hour and
        // minute.
        const QString when = QDateTime::fromSecsSinceEpoch(entry.time).toString(QStringLiteral("d MMM HH:mm"));
        auto* item = new QListWidgetItem(icon, when, entries);
        item->setData(Qt::UserRole, QVariant::fromValue(id));
        item->setToolTip(QStringLiteral("%1 x %2 pixels, %3")
                             .arg(entry.painting.values.paintWidth)
                             .arg(entry.painting.values.paintHeight)
                             .arg(entry.painting.source == KeptPainting::Source::Seed
                                      ? QStringLiteral("seed %1").arg(entry.painting.seed)
                                      : QStringLiteral("with its edits")));
        if (i == store.cursor())
            entries->setCurrentItem(item);
    }
    // Replacing the hash drops the icons of entries no longer in the store.
    icons = std::move(kept);
}

QIcon RecentPanel::iconOf(const RecentPaintings& store, int index)
{
    Bitmap32 thumbnail;
    const std::string label = store.fileOf(index).string();
    if (const FileResult decoded = decodeThumbnail(store.at(index).thumbnail, label, thumbnail); !decoded) {
        emit problem(QString::fromStdString(decoded.message));
        return {};
    }
    QImage picture = sharedPicture(thumbnail);
    // No shared picture means the thumbnail's pixels cannot be shown as they are, so they are
    // copied into a Format_RGB32 image of its own.
    if (picture.isNull()) {
        picture = QImage(thumbnail.width(), thumbnail.height(), QImage::Format_RGB32);
        copyBitmapBlock(thumbnail, AreaRect{0, 0, thumbnail.width(), thumbnail.height()}, picture);
    }
    // The picture shares the thumbnail's pixels: the pixmap takes a copy of its own.
    return QIcon(QPixmap::fromImage(picture));
}

} // namespace gridora::shell
