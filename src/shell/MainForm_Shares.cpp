// The shares each colour and the lines really cover in the current painting, shown
// under the share spins, so the targets can be compared with the result.
#include "MainForm.h"

#include "PaintingView.h"

#include "painting/ShareCount.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace gridora::shell {

namespace {

// The layout below `root` that holds `widget` directly.
QBoxLayout* layoutHolding(QLayout* root, QWidget* widget)
{
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(root);
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout* inner = layoutHolding(root->itemAt(i)->layout(), widget))
            return inner;
    return nullptr;
}

// A table the count cannot take (the generators and edits leave one only on a canvas
// no wider or higher than the pen) is counted pixel by pixel: up to this many pixels at
// once, above it (a 4800 x 4800 painting takes about half a second) beside the window.
constexpr qint64 CountAtOncePixels = qint64(2) << 20;

QString percent(double share)
{
    return QStringLiteral("%1%").arg(share, 0, 'f', 1);
}

} // namespace

void TForm1::createShareLabels()
{
    const std::array<QSpinBox*, 5> spins{RedSpin, BlueSpin, YellowSpin, WhiteSpin, BlackSpin};
    const char* names[] = {"AchievedRed", "AchievedBlue", "AchievedYellow", "AchievedWhite", "AchievedBlack"};
    QLayout* tabLayout = RedSpin->parentWidget()->layout();
    for (std::size_t i = 0; i < spins.size(); ++i) {
        auto* label = new QLabel(spins[i]->parentWidget());
        label->setObjectName(names[i]);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(QStringLiteral("Share of the canvas this colour covers in the painting"));
        if (QBoxLayout* cell = layoutHolding(tabLayout, spins[i]))
            cell->addWidget(label);
        achievedLabels[i] = label;
    }
    auto* lines = new QLabel(Label6->parentWidget());
    lines->setObjectName("AchievedLines");
    lines->setToolTip(QStringLiteral("Share of the canvas the lines cover in the painting"));
    if (QBoxLayout* bar = layoutHolding(tabLayout, Label6))
        bar->insertWidget(bar->indexOf(Label6) + 1, lines);
    achievedLabels[5] = lines;
    sharesCount = new QFutureWatcher<ClassShares>(this);
    connect(sharesCount, &QFutureWatcher<ClassShares>::finished, this, [this] {
        // A newer request counts again; until then the labels show this count.
        if (sharesRequested)
            startSharesCount();
        else if (!ResultView->picture().isNull())
            setShareLabels(sharesCount->result());
    });
    showAchievedShares();
}

// Counted from the area table and the line geometry at the painting's own size, with
// the pen width and edge switch the painting was drawn with (the current controls).
void TForm1::showAchievedShares()
{
    if (ResultView->picture().isNull() || paintingModel->width <= 0 || paintingModel->height <= 0) {
        sharesRequested = false;
        for (QLabel* label : achievedLabels)
            label->clear();
        return;
    }
    if (!sharesCount->isRunning()) {
        const ControlValues values = readControls();
        std::optional<ClassCounts> counts = countClassesFromTables(*paintingModel, values.widthBar, values.drawEdge);
        if (!counts && qint64(paintingModel->width) * paintingModel->height <= CountAtOncePixels)
            counts = countPaintedClasses(*paintingModel, values.widthBar, values.drawEdge);
        if (counts) {
            setShareLabels(sharesOf(*counts));
            return;
        }
    }
    sharesRequested = true;
    if (!sharesCount->isRunning())
        startSharesCount();
}

void TForm1::startSharesCount()
{
    sharesRequested = false;
    const ControlValues values = readControls();
    sharesCount->setFuture(QtConcurrent::run(
        [tables = std::shared_ptr<const Painting>(tablesCopy(*paintingModel)), pen = values.widthBar,
         edge = values.drawEdge] {
            return sharesOf(countPaintedClasses(*tables, pen, edge));
        }));
}

void TForm1::setShareLabels(const ClassShares& shares)
{
    for (std::size_t i = 0; i < 5; ++i)
        achievedLabels[i]->setText(percent(shares[i + 1]));
    achievedLabels[5]->setText(QStringLiteral("Lines ") + percent(shares[LineColour]));
}

} // namespace gridora::shell
