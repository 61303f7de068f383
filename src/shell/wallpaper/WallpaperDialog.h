#pragma once

#include "wallpaper/WallpaperPictures.h"

#include <QDialog>

class QRadioButton;

namespace gridora::shell {

// Tools > Set as wallpaper: lists the screens with their sizes in device pixels and asks
// for one painting per screen or one across all of them.
class WallpaperDialog : public QDialog
{
    Q_OBJECT
public:
    WallpaperDialog(const std::vector<ScreenPlace>& screens, QWidget* parent = nullptr);

    WallpaperLayout layout() const;

private:
    QRadioButton* perScreen;
    QRadioButton* spanning;
};

} // namespace gridora::shell
