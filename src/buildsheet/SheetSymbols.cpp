#include "buildsheet/SheetSymbols.h"

#include "painting/PixelClasses.h"

#include <QPolygonF>
#include <QTransform>

#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace gridora::sheet {

namespace {
// A symbol's larger side as a share of its cell's side.
constexpr double SymbolExtent = 0.56;
} // namespace

QColor qColour(Colour32 colour)
{
    return QColor(int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF));
}

QColor symbolColour(Colour32 fill)
{
    const QColor c = qColour(fill);
    const double luma = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    return luma > 140 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

namespace {

// The polygon through `corners` (offsets from `centre` in units of the symbol size `s`),
// rounded to whole units.
void addPolygon(QPainterPath& path, QPointF centre, double s, std::initializer_list<QPointF> corners)
{
    QPolygonF polygon;
    for (const QPointF& c : corners)
        polygon << QPointF(std::round(centre.x() + c.x() * s), std::round(centre.y() + c.y() * s));
    polygon << polygon.first();
    path.addPolygon(polygon);
    path.closeSubpath();
}

} // namespace

void addSymbol(QPainterPath& path, int k, const QRectF& cell)
{
    const QPointF c = cell.center();
    const double s = cell.width() * SymbolExtent;
    switch (k) {
    case Red: {  // a disc: twelve corners look round at this size
        QPolygonF disc;
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            disc << QPointF(std::round(c.x() + 0.5 * s * std::cos(a)), std::round(c.y() + 0.5 * s * std::sin(a)));
        }
        disc << disc.first();
        path.addPolygon(disc);
        path.closeSubpath();
        break;
    }
    case Blue:
        addPolygon(path, c, s, {{-0.4, -0.4}, {0.4, -0.4}, {0.4, 0.4}, {-0.4, 0.4}});
        break;
    case Yellow:
        addPolygon(path, c, s, {{0, -0.5}, {0.5, 0.4}, {-0.5, 0.4}});
        break;
    case Black: {  // two crossing bars, each 1.1 long and 0.2 thick, at 45 degrees
        const double a = 0.55 * M_SQRT1_2, b = 0.1 * M_SQRT1_2;
        addPolygon(path, c, s, {{-a - b, -a + b}, {-a + b, -a - b}, {a + b, a - b}, {a - b, a + b}});
        addPolygon(path, c, s, {{a - b, -a - b}, {a + b, -a + b}, {-a + b, a + b}, {-a - b, a - b}});
        break;
    }
    case LineColour:
        addPolygon(path, c, s, {{-0.5, -0.15}, {0.5, -0.15}, {0.5, 0.15}, {-0.5, 0.15}});
        break;
    default:  // white cells stay blank
        break;
    }
}

namespace {

// The characters that draw the class symbols as glyphs: disc, square, triangle, cross, bar.
constexpr std::array<char32_t, PixelClassCount> SymbolCharacters{0, 0x25CF, 0x25A0, 0x25B2, 0, 0x2716, 0x25AC};

struct SymbolGlyph
{
    QRawFont font;   // at the size that gives the symbol its extent
    quint32 glyph = 0;
    QPointF offset;  // from a cell's centre to the glyph's origin
};

// The glyph of class k's symbol whose larger side is `extent` device units, from a font
// that has it; none when no installed font has the character.
std::optional<SymbolGlyph> symbolGlyph(int k, double extent)
{
    static const QRawFont base = QRawFont::fromFont(QFont(QStringLiteral("DejaVu Sans")));
    static std::map<std::pair<int, int>, std::optional<SymbolGlyph>> cache;
    const auto key = std::make_pair(k, int(std::lround(extent * 16)));
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;

    std::optional<SymbolGlyph> made;
    const char32_t character = SymbolCharacters[std::size_t(k)];
    if (character != 0 && base.isValid() && base.supportsCharacter(character)) {
        SymbolGlyph g;
        g.font = base;
        const QString text = QString::fromUcs4(&character, 1);
        g.glyph = g.font.glyphIndexesForString(text).value(0);
        g.font.setPixelSize(100);
        const QRectF unit = g.font.boundingRect(g.glyph);
        if (g.glyph != 0 && !unit.isEmpty()) {
            g.font.setPixelSize(100 * extent / std::max(unit.width(), unit.height()));
            g.offset = -g.font.boundingRect(g.glyph).center();
            made = g;
        }
    }
    cache.emplace(key, made);
    return made;
}

} // namespace

void fillSymbols(QPainter& painter, int k, const QVector<QRectF>& cells, const QColor& colour)
{
    if (cells.isEmpty())
        return;
    // Drawn in device units: the glyph positions and polygon corners round to whole
    // units, which keeps a page of thousands of symbols small.
    const QTransform toDevice = painter.transform();
    const double extent = toDevice.mapRect(cells.first()).width() * SymbolExtent;
    if (const std::optional<SymbolGlyph> g = symbolGlyph(k, extent)) {
        QVector<QPointF> positions;
        positions.reserve(cells.size());
        for (const QRectF& cell : cells) {
            const QPointF at = toDevice.mapRect(cell).center() + g->offset;
            positions.append(QPointF(std::round(at.x()), std::round(at.y())));
        }
        QGlyphRun run;
        run.setRawFont(g->font);
        run.setGlyphIndexes(QVector<quint32>(cells.size(), g->glyph));
        run.setPositions(positions);
        painter.save();
        painter.resetTransform();
        painter.setPen(colour);
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.restore();
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF& cell : cells)
        addSymbol(path, k, toDevice.mapRect(cell));
    painter.save();
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.restore();
}

QString classLabel(int k)
{
    switch (k) {
    case Red: return QStringLiteral("Red areas");
    case Blue: return QStringLiteral("Blue areas");
    case Yellow: return QStringLiteral("Yellow areas");
    case White: return QStringLiteral("White areas");
    case Black: return QStringLiteral("Black areas");
    case LineColour: return QStringLiteral("Lines");
    default: return {};
    }
}

QString hexText(Colour32 colour)
{
    return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace gridora::sheet
