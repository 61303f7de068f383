/*
 * Runs printing from the options to the preview: the options dialog settles a PrintChoice,
 * pagesForPrinter turns it into pages for the printer's current paper and margins, and the
 * preview's paint request draws them through printPages. The pages are worked out once, so that an
 * impossible poster is refused early, and again at each paint request, because the preview can
 * change paper and orientation in between.
 */
#include "printing/PrintCommand.h"

#include "printing/PagePainter.h"
#include "printing/PrintOptionsDialog.h"

#include "print/PaintingRectangles.h"

#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace gridora::shell {

namespace {

SizeMm paperOf(const QPageLayout& layout)
{
    // The whole sheet, margins included, in the orientation the layout has now.
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    return {full.width(), full.height()};
}

} // namespace

PrintedPages pagesForPrinter(QPrinter& printer, const PrintChoice& choice, int widthPx, int heightPx)
{
    const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
    const Margins margins{m.left(), m.top(), m.right(), m.bottom()};
    PrintedPages pages = printedPages(choice, widthPx, heightPx, paperOf(printer.pageLayout()), margins);
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Only a poster turns the sheet, and only when its plan differs from the printer; the pages
    // are then worked out again on the swapped paper, e.g. 210 x 297 mm becoming 297 x 210.
    if (choice.poster && pages.error.empty() && pages.landscape != landscape) {
        printer.setPageOrientation(pages.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        pages = printedPages(choice, widthPx, heightPx, paperOf(printer.pageLayout()), margins);
    }
    return pages;
}

bool printPainting(QWidget* parent, const Painting& painting, const PaintingValues& madeWith, PrintChoice& choice)
{
    PrintOptionsDialog options(choice, parent);
    if (options.exec() != QDialog::Accepted)
        return false;
    choice = options.choice();

    QPrinter printer(QPrinter::HighResolution);
    // The sheet starts turned like the painting; a square painting starts portrait.
    printer.setPageOrientation(painting.width > painting.height ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A poster beyond the sheet limit is refused here, before a preview is built.
    if (const PrintedPages pages = pagesForPrinter(printer, choice, painting.width, painting.height);
        !pages.error.empty()) {
        QMessageBox::warning(parent, QStringLiteral("Print"), QString::fromStdString(pages.error));
        return false;
    }
    const PaintingRectangles rectangles = printRectangles(painting, madeWith);
    QPrintPreviewDialog preview(&printer, parent);
    const PrintChoice chosen = choice;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
        // Worked out again because the target's paper, margins or orientation may have changed in
        // the preview.
        const PrintedPages pages = pagesForPrinter(*target, chosen, painting.width, painting.height);
        if (!pages.error.empty()) {
            // The preview shows why there is nothing to print.
            QPainter painter(target);
            painter.drawText(QRectF(target->pageRect(QPrinter::DevicePixel)), Qt::AlignCenter,
                             QString::fromStdString(pages.error));
            return;
        }
        printPages(*target, rectangles, pages.pages);
    });
    return preview.exec() == QDialog::Accepted;
}

} // namespace gridora::shell
