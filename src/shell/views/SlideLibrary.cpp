/*
 * Reads numbered PNG pictures out of a resource file on disk, and places a thumbnail of a picture
 * inside a panel band. picture() opens and parses the whole file on each call and looks up the
 * entry "PNG/" plus pictureName. A number out of range, an unreadable or oversized file, or a
 * missing entry gives a null image.
 */
#include "views/SlideLibrary.h"

#include "files/AppFolders.h"
#include "files/ResourceFile.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace gridora::shell {

bool SlideLibrary::exists() const
{
    std::error_code error;
    return std::filesystem::exists(file, error);
}

QString SlideLibrary::pictureName(int number)
{
    // Two digits, zero-padded: number 7 gives "grdo_07".
    return QStringLiteral("grdo_%1").arg(number, 2, 10, QLatin1Char('0'));
}

QImage SlideLibrary::picture(int number) const
{
    if (number < 1 || number > PictureCount)
        return {};
    QFile library(toQString(file));
    if (!library.open(QIODevice::ReadOnly) || library.size() > MaxFileSize)
        return {};
    const ResourceFile resources(library.readAll());
    const std::optional<QByteArray> png = resources.entry(QStringLiteral("PNG/") + pictureName(number));
    if (!png)
        return {};
    return QImage::fromData(*png, "PNG");
}

std::optional<QRect> thumbnailGeometry(QSize picture, int panelWidth, int longSide, int bandHeight)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    int width = longSide;
    int height = longSide;
    // A picture of 200 x 100 with longSide 120 gives 120 x 60; in a panel 140 wide and a band 90
    // high that is QRect(10, 15, 120, 60). A square picture takes the else branch and stays
    // longSide on both sides.
    if (double(picture.width()) / picture.height() > 1)
        height = std::max(1, int(std::nearbyint(double(picture.height()) * width / picture.width())));
    else
        width = std::max(1, int(std::nearbyint(double(picture.width()) * height / picture.height())));
    return QRect((panelWidth - width) / 2, (bandHeight - height) / 2, width, height);
}

} // namespace gridora::shell
