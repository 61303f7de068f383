#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <filesystem>
#include <optional>

namespace gridora::shell {

// The slide-show library "Artwork.dll": a resource file (ResourceFile) holding the
// pictures "grdo_01".."grdo_28" as PNG data in the directory "PNG". The file is read
// anew for every picture, so a library put in place or removed while the program runs
// is taken as it is then.
class SlideLibrary
{
public:
    static constexpr int PictureCount = 28;
    // Larger files are not slide libraries; they are not read.
    static constexpr qint64 MaxFileSize = qint64(256) << 20;

    explicit SlideLibrary(std::filesystem::path file) : file(std::move(file)) {}

    // True when the library file exists.
    bool exists() const;
    // Picture `number` (1..28). A null image when the library, the picture or its data is
    // missing or unreadable: the slide show then simply shows nothing new.
    QImage picture(int number) const;

    // "grdo_01".."grdo_28".
    static QString pictureName(int number);

private:
    std::filesystem::path file;
};

// Where the slide view shows a picture of `picture` size in the left panel: `longSide`
// pixels along the longer side (along the width for a square), the other side in
// proportion (rounded to nearest, halves to even), centred horizontally in a panel
// `panelWidth` wide and vertically in its top `bandHeight` pixels. Nothing for an empty
// picture.
std::optional<QRect> thumbnailGeometry(QSize picture, int panelWidth, int longSide, int bandHeight);

} // namespace gridora::shell
