// The painter panel the option window shows from "Tools" > "The painter": one of our own
// paintings and a few words about the painter.
#include "window/MainForm.h"

#include "views/PaintingView.h"

#include "painting/TypeOne.h"

#include <QLabel>
#include <QVBoxLayout>

namespace gridora::shell {

namespace {

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The painter after whom this style of painting is named: one of our own paintings
// and a few words about him.
QWidget* TForm1::createPainterPanel()
{
    auto* panel = named(new QWidget, "PainterPanel");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 10, 10, 10);
    painterPicture = named(new PaintingView(panel), "PainterPicture");
    painterPicture->setFixedSize(300, 200);
    column->addWidget(painterPicture, 0, Qt::AlignHCenter);
    auto* text = label(QStringLiteral(
                           "<p>The painter behind this style began with landscapes and trees and pared "
                           "them down, year after year, to their bare structure. In the end his canvases "
                           "held only straight black lines on a white ground and a few rectangles of pure "
                           "red, blue and yellow.</p>"
                           "<p>He wanted a balance of unequal parts rather than symmetry. The paintings "
                           "this program makes follow that style.</p>"),
                       panel, "PainterText");
    text->setWordWrap(true);
    text->setFixedWidth(300);
    column->addWidget(text);

    // A painting of our own, made with a generator of its own so the program's
    // sequence of random numbers stays untouched.
    ControlValues values;
    values.swatches = DesignSwatchColours;
    values.paintWidth = 600;
    values.paintHeight = 400;
    values.widthBar = 6;
    RandomGenerator random;
    random.setState(20240611u);
    auto painting = std::make_unique<Painting>();
    MakeGridora(*painting, values, random);
    Bitmap32ToImageEn(painting->WorkBitmap, *painterPicture);
    painterPicture->setScaling(PaintingView::Scaling::Smooth);
    return panel;
}

} // namespace gridora::shell
