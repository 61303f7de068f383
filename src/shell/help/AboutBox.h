#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace gridora::shell {

// The about window's picture: 500 x 116 pixels, built into the program.
QPixmap aboutPicture();

// A picture that fills its window and closes the window when clicked.
class AboutPicture : public QLabel
{
    Q_OBJECT
public:
    explicit AboutPicture(QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A right-aligned label `name` with `text` in `font` on the about window, its top-right
// corner at `topRight`, drawn dark on the picture's light panel in every style.
QLabel* addAboutLabel(QWidget* window, const QString& text, const QFont& font, QPoint topRight, const char* name);

// Fills the about window `window`: the picture `img` stretched over the whole client
// area, closing the window when clicked, and the texts `cap1` and `cap2` as
// right-aligned labels in `font` whose top-right corners lie at (x1, y1) and
// (x2, y2). The window is then shown.
void ShowAboutForm(QWidget* window, const QPixmap& img, const QString& cap1, const QString& cap2, int x1, int y1,
                   int x2, int y2, const QFont& font);

} // namespace gridora::shell
