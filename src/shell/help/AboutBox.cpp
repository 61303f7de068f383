/*
 * Builds the about window from widgets laid directly on it. A picture label is stretched over the
 * client area and emits clicked on a left press, which closes the window. Two dark, right-aligned
 * caption labels are then placed on top of it by their top-right corners.
 */
#include "help/AboutBox.h"

#include <QMouseEvent>

namespace gridora::shell {

QPixmap aboutPicture()
{
    return QPixmap(QStringLiteral(":/gridora/help/AboutPicture.png"));
}

AboutPicture::AboutPicture(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("image"));
    // Stretches the pixmap to the label's geometry instead of showing it at its natural size.
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void AboutPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // The base handler still runs, so the press is handled as usual after the signal.
    QLabel::mousePressEvent(event);
}

QLabel* addAboutLabel(QWidget* window, const QString& text, const QFont& font, QPoint topRight, const char* name)
{
    auto* label = new QLabel(text, window);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The labels lie on the picture's light panel in every visual style.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    label->setPalette(palette);
    // The width must be known before moving the label. For example, a label 120 wide with its
    // top-right corner at (480, 10) lands at (360, 10).
    label->adjustSize();
    label->move(topRight.x() - label->width(), topRight.y());
    label->show();  // the window may be on screen already
    return label;
}

void ShowAboutForm(QWidget* window, const QPixmap& img, const QString& cap1, const QString& cap2, int x1, int y1,
                   int x2, int y2, const QFont& font)
{
    auto* image = new AboutPicture(window);
    image->setPixmap(img);
    image->setGeometry(window->contentsRect());
    image->show();  // the window may be on screen already
    QObject::connect(image, &AboutPicture::clicked, window, &QWidget::close); // Cancel5BtnClick
    // The labels are created after the picture, so as later sibling widgets they are stacked above
    // it.
    addAboutLabel(window, cap1, font, {x1, y1}, "AboutLbl1");
    addAboutLabel(window, cap2, font, {x2, y2}, "AboutLbl2");
    window->show();
}

} // namespace gridora::shell
