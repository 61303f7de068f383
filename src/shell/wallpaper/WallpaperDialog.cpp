/*
 * Offers the choice between one painting per screen and one across all screens, above a list of
 * each screen's name and pixel size. Both radio buttons have the dialog as parent, so Qt's default
 * auto-exclusivity makes them one group. layout() is read after the dialog is accepted.
 */
#include "wallpaper/WallpaperDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gridora::shell {

WallpaperDialog::WallpaperDialog(const std::vector<ScreenPlace>& screens, QWidget* parent)
    : QDialog(parent),
      perScreen(new QRadioButton(tr("One painting per screen"), this)),
      spanning(new QRadioButton(tr("One painting across all screens"), this))
{
    setWindowTitle(tr("Set as wallpaper"));
    setObjectName(QStringLiteral("WallpaperDialog"));
    perScreen->setObjectName(QStringLiteral("WallpaperPerScreen"));
    spanning->setObjectName(QStringLiteral("WallpaperSpanning"));
    perScreen->setChecked(true);
    // With a single screen, spanning cannot be chosen, so the default, per screen, is the only
    // option.
    spanning->setEnabled(screens.size() > 1);

    QStringList lines;
    for (const ScreenPlace& s : screens)
        lines << tr("%1: %2 x %3 pixels").arg(s.name).arg(s.pixels.width()).arg(s.pixels.height());
    auto* list = new QLabel(lines.join(QLatin1Char('\n')), this);
    list->setObjectName(QStringLiteral("WallpaperScreens"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("A new painting with the current settings at each screen's size:"), this));
    layout->addWidget(list);
    layout->addWidget(perScreen);
    layout->addWidget(spanning);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

WallpaperLayout WallpaperDialog::layout() const
{
    // Any state other than spanning checked, including neither button checked, maps to PerScreen.
    return spanning->isChecked() ? WallpaperLayout::Spanning : WallpaperLayout::PerScreen;
}

} // namespace gridora::shell
