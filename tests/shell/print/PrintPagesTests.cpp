/*
 * Tests printing. paintPrintPage draws a fixed painting onto scaled images for a print-shop page
 * and for one poster sheet. pagesForPrinter and printPages write a poster to a PDF, which is read
 * back with pdfinfo and pdftotext. The options dialog's controls and units are checked, and
 * printPainting is driven through its modal dialogs. SamplePainting builds the same painting for
 * every test. Each modal dialog is handled by a zero-time single-shot timer that fires once that
 * dialog's event loop is running.
 */
#include "printing/PagePainter.h"
#include "printing/PrintCommand.h"
#include "printing/PrintOptionsDialog.h"

#include "session/PaintingTypes.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace gridora;
using namespace gridora::shell;
using gridora::test::TempDir;

namespace {

struct SamplePainting
{
    PaintingValues values;
    std::unique_ptr<Painting> painting = std::make_unique<Painting>();
    PaintingRectangles rects;

    SamplePainting()
    {
        // A 300 by 200 picture with six swatches and a pen width of 3.
        values.swatches = {0xFF0000, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x000000, 0x303030};
        values.paintWidth = 300;
        values.paintHeight = 200;
        values.widthBar = 3;
        RandomGenerator random;
        // A fixed seed makes the painting the same on every run, so the pixel checks can be
        // repeated.
        random.fixSeed(21);
        EXPECT_EQ(paintByType(*painting, values, random), PaintStatus::Painted);
        // The print rectangles are taken from the finished painting and are what every page draws.
        rects = printRectangles(*painting, values);
    }
};

// Painting pixels whose centre lands inside `clip` (mm, a device pixel in from its edge)
// and show another colour on the image drawn at `perMm` pixels per millimetre.
int mismatches(const QImage& page, double perMm, const Bitmap32& picture, const RectMm& at, const RectMm& clip)
{
    // For example, 300 picture pixels placed 150 mm wide give 0.5 mm per pixel, which is 5 device
    // pixels at 10 per mm.
    const double mmPerPixel = at.width / picture.width();
    int wrong = 0, seen = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Each picture pixel's centre is mapped to the device pixel it lands in.
            const int dx = int(std::floor((at.x + (x + 0.5) * mmPerPixel) * perMm));
            const int dy = int(std::floor((at.y + (y + 0.5) * mmPerPixel) * perMm));
            // Centres within one device pixel of the clip's edge are skipped, since that device
            // pixel may share the boundary with what lies outside.
            if (dx <= clip.x * perMm + 1 || dx >= clip.right() * perMm - 1 || dy <= clip.y * perMm + 1 ||
                dy >= clip.bottom() * perMm - 1)
                continue;
            ++seen;
            // A pixel counts as wrong when the two colours differ after opaque().
            wrong += opaque(page.pixel(dx, dy)) != opaque(picture.pixel(x, y));
        }
    // If the clip excluded every pixel, the count of wrong pixels would pass without testing
    // anything.
    EXPECT_GT(seen, 0);
    return wrong;
}

QString tool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    // The tool gets up to 20 seconds. If it cannot run, its output is empty and the checks on it
    // fail.
    p.start(program, arguments);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

// The one drawing routine of preview and printer, on an image at 10 pixels per mm: the
// painting at its place and size, its edge carried into the bleed, and a poster sheet
// showing its own part.
TEST(PagePainter, DrawsThePaintingAtItsPlaceIntoTheBleedAndOnPosterSheets)
{
    const SamplePainting sample;
    const Bitmap32& picture = sample.painting->WorkBitmap;
    const PrintPage shop = printShopPage({150, 100}, 3);
    // At 10 pixels per mm this image is a page of 170 by 120 mm.
    QImage page(1700, 1200, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // The scale lets paintPrintPage draw in millimetres.
        painter.scale(10, 10);
        paintPrintPage(painter, sample.rects, shop);
    }
    EXPECT_EQ(mismatches(page, 10, picture, shop.painting, *shop.bleedBox), 0);
    for (const int y : {30, 120, 190}) {
        // With 5 device pixels per picture pixel and the top at device row 100, row y lands at 100
        // + 5y, and + 2 takes the middle of its band. Columns 75 and 1625 lie just outside the
        // painting's 1500-pixel width, so they show the edge columns 0 and 299 carried into the
        // bleed.
        EXPECT_EQ(opaque(page.pixel(75, 100 + 5 * y + 2)), opaque(picture.pixel(0, y))) << y;
        EXPECT_EQ(opaque(page.pixel(1625, 100 + 5 * y + 2)), opaque(picture.pixel(299, y))) << y;
    }
    // Column 50 is 5 mm in from the left, outside the bleed, so the page stays white there.
    EXPECT_EQ(opaque(page.pixel(50, 600)), opaque(0xFFFFFF));  // beyond the bleed

    // The poster is 600 by 400 mm on A4 with 10 mm margins and a 10 mm overlap.
    const PosterPlan plan = planPoster({600, 400}, {210, 297}, {10, 10, 10, 10}, 10);
    const PrintPage sheet = posterPages(plan).at(5);  // row 2, column 2
    // At 5 pixels per mm this image is one A4 sheet of 210 by 297 mm.
    QImage paper(1050, 1485, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        painter.scale(5, 5);
        paintPrintPage(painter, sample.rects, sheet);
    }
    // The sheet is checked only within its own clip, the part of the poster this sheet shows.
    EXPECT_EQ(mismatches(paper, 5, picture, sheet.painting, sheet.clip), 0);
    // The margin stays free of the painting.
    EXPECT_EQ(opaque(paper.pixel(600, 20)), opaque(0xFFFFFF));
}

// A poster printed through Qt's printer to PDF: as many A4 pages as the plan, each with
// its label; a poster that fits one turned sheet turns the printer.
TEST(PrintCommand, PosterPrintsOnePageASheetAndTurnsThePrinter)
{
    const SamplePainting sample;
    TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("poster.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    PrintChoice choice;
    choice.size = PrintChoice::Size::Width;
    choice.widthMm = 600;
    choice.poster = true;
    // A 600 mm width makes the 300 by 200 picture a 600 by 400 mm poster, which needs eight
    // portrait A4 sheets.
    const PrintedPages pages = pagesForPrinter(printer, choice, 300, 200);
    ASSERT_TRUE(pages.error.empty()) << pages.error;
    EXPECT_EQ(pages.pages.size(), 8u);
    EXPECT_FALSE(pages.landscape);
    ASSERT_TRUE(printPages(printer, sample.rects, pages.pages));

    const QString info = tool(QStringLiteral("pdfinfo"), {QString::fromStdString(dir.file("poster.pdf"))});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +8\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    const QString text = tool(QStringLiteral("pdftotext"), {QString::fromStdString(dir.file("poster.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Row 2 of 2, column 4 of 4"))) << text.toStdString();

    // At 250 mm wide the picture is about 167 mm tall. That is too wide for portrait's 190 mm
    // printable width, but it fits within a landscape sheet's 277 by 190 mm.
    choice.widthMm = 250;
    const PrintedPages turned = pagesForPrinter(printer, choice, 300, 200);
    EXPECT_EQ(turned.pages.size(), 1u);
    EXPECT_TRUE(turned.landscape);
    // pagesForPrinter turns the printer itself, not just the result it returns.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);

    choice.size = PrintChoice::Size::FitToPage;
    // A poster asked to fit the page is given an error.
    EXPECT_FALSE(pagesForPrinter(printer, choice, 300, 200).error.empty());
}

TEST(PrintOptionsDialog, PosterNeedsASizeAndTheWidthKeepsItsLengthAcrossUnits)
{
    PrintOptionsDialog dialog(PrintChoice{});
    auto* fit = dialog.findChild<QRadioButton*>(QStringLiteral("PrintFit"));
    auto* poster = dialog.findChild<QCheckBox*>(QStringLiteral("PrintPoster"));
    auto* width = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("PrintWidth"));
    auto* unit = dialog.findChild<QComboBox*>(QStringLiteral("PrintUnit"));
    auto* overlap = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("PrintOverlap"));
    ASSERT_TRUE(fit && poster && width && unit && overlap);
    EXPECT_EQ(dialog.choice().size, PrintChoice::Size::FitToPage);
    EXPECT_FALSE(overlap->isEnabled());

    // Choosing a poster disables fit to page, switches to a width, enables the overlap and sets it
    // to 10 mm.
    poster->click();
    EXPECT_FALSE(fit->isEnabled());
    EXPECT_EQ(dialog.choice().size, PrintChoice::Size::Width);
    EXPECT_TRUE(overlap->isEnabled());
    EXPECT_DOUBLE_EQ(dialog.choice().overlapMm, 10);

    width->setValue(300);
    unit->setCurrentIndex(1);  // cm
    // Changing the unit converts what is shown: 300 mm becomes 30 cm while the stored width stays
    // 300 mm.
    EXPECT_DOUBLE_EQ(width->value(), 30);
    EXPECT_NEAR(dialog.choice().widthMm, 300, 1e-9);
    unit->setCurrentIndex(2);  // in
    width->setValue(20);
    // 20 inches times 25.4 gives 508 mm.
    EXPECT_NEAR(dialog.choice().widthMm, 508, 1e-9);
}

// File > Print… as a person uses it: the options ask for a 600 mm poster, the preview
// then shows its eight sheets; closing the preview prints nothing and keeps the options.
TEST(PrintCommand, OptionsThenPreviewOfThePosterSheets)
{
    const SamplePainting sample;
    PrintChoice choice;
    int previewPages = -1;
    // The outer timer runs inside the options dialog's loop. The inner one is queued before the
    // accept, so it runs inside the preview's loop.
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<PrintOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(options);
        options->findChild<QCheckBox*>(QStringLiteral("PrintPoster"))->click();
        options->findChild<QDoubleSpinBox*>(QStringLiteral("PrintWidth"))->setValue(600);
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(preview);
            QPrinter* printer = preview->printer();
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            ASSERT_TRUE(pages);
            // The preview is laid out again after the page size and margins change, so the page
            // count reflects them.
            pages->updatePreview();
            previewPages = pages->pageCount();
            preview->reject();
        });
        options->accept();
    });
    // Rejecting the preview prints nothing, so the call returns false, yet the choice passed in
    // keeps the dialog's options.
    EXPECT_FALSE(printPainting(nullptr, *sample.painting, sample.values, choice));
    EXPECT_EQ(previewPages, 8);
    EXPECT_TRUE(choice.poster);
    EXPECT_DOUBLE_EQ(choice.widthMm, 600);
}

// A poster beyond the sheet limit (1 dpi and the widest overlap: well over 1,000 sheets of
// the printer's paper) is refused with its count and the limit before any preview is built.
TEST(PrintCommand, APosterBeyondTheSheetLimitIsRefusedBeforeAnyPreview)
{
    const SamplePainting sample;
    PrintChoice choice;
    choice.poster = true;
    choice.size = PrintChoice::Size::Resolution;
    // At 1 dpi the 300 by 200 picture becomes 300 by 200 inches, about 7.6 by 5.1 metres. With a
    // 100 mm overlap this gives far more sheets than the limit.
    choice.dotsPerInch = 1;
    choice.overlapMm = 100;
    QString refusal;
    bool previewBuilt = false;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<PrintOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(options);
        QTimer::singleShot(0, [&] {
            // Whichever modal comes next is closed, so printPainting can return even if a preview
            // were built.
            QWidget* next = QApplication::activeModalWidget();
            previewBuilt = qobject_cast<QPrintPreviewDialog*>(next) != nullptr;
            if (auto* box = qobject_cast<QMessageBox*>(next)) {
                refusal = box->text();
                box->accept();
            } else if (next) {
                next->close();
            }
        });
        options->accept();
    });
    EXPECT_FALSE(printPainting(nullptr, *sample.painting, sample.values, choice));
    EXPECT_FALSE(previewBuilt);
    EXPECT_TRUE(refusal.contains(QStringLiteral("more than the limit of 1000 sheets"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QRegularExpression(QStringLiteral("would take \\d+ sheets")))) << refusal.toStdString();
}
