/*
 * Draws the program's icons as vector shapes on a 16 by 16 grid rather than loading images.
 * GlyphIcon hands each QIcon a TGlyphIconEngine. When Qt asks that engine for a size, it picks a
 * scale of 1, 2 or 4 and renders the glyph once at that scale through DrawPixmap and Draw. The
 * result is kept in a QIcon inside the engine, which then serves that size and later ones. Draw
 * builds each glyph from plain Qt shapes and from a few helpers: a ruled sheet, white letter
 * strokes, a dot and an arrow.
 */
#include "Glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The palette the glyphs share; Folder is also darkened, by 115 for the back of the open folder
// and by 120 for the clipboard's board.
const QColor Ink(0x33, 0x33, 0x33);
const QColor Blue(0x2a, 0x6f, 0xc9);
const QColor Paper(0xfa, 0xfa, 0xf7);
const QColor Folder(0xe8, 0xb8, 0x3a);
const QColor Red(0xc8, 0x32, 0x32);
const QColor Green(0x2e, 0x8b, 0x57);

// A ruled page: an Ink outline on Paper, then grey rules every 2.5 units from 3 below the top,
// inset 2 on each side and stopping 1 above the bottom. For (1.5, 1.5, 8, 10) the bottom is 11.5,
// so the rules fall at y 4.5, 7 and 9.5.
void Sheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// The glyphs' letters are strokes rather than text: drawing text would load a font for each size
// a glyph is drawn in, the dearest part of drawing the icons at start.
void Letters(QPainter& p, const QPainterPath& strokes, qreal width)
{
    // Flat caps and mitre joins keep the strokes' ends and corners square; the white shows on the
    // coloured ground beneath.
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(strokes);
}

// Letters leaves its paths unfilled, so the dots of "?" and "i" are drawn separately as filled
// white discs without an outline.
void Dot(QPainter& p, QPointF centre, qreal radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
}

// "?" in the circle of (1, 1, 14, 14), without its dot.
QPainterPath QuestionMark()
{
    QPainterPath path;
    // The hook runs over the top and down to end its stem at (8, 9.6), which leaves room for the
    // dot at (8, 11.9).
    path.moveTo(5.4, 6.1);
    path.cubicTo(5.4, 3.2, 10.6, 3.2, 10.6, 5.9);
    path.cubicTo(10.6, 7.6, 8, 7.6, 8, 9.6);
    return path;
}

// "i" in the circle of (1, 1, 14, 14), without its dot.
QPainterPath SmallI()
{
    QPainterPath path;
    // The stem runs from 6.6 down to 12.2, below the dot at (8, 4.5).
    path.moveTo(8, 6.6);
    path.lineTo(8, 12.2);
    return path;
}

// "En" in the box of (0.5, 0.5, 10, 9) and "Fr" in the box of (5.5, 6.5, 10, 9).
QPainterPath LettersEnFr()
{
    // Each moveTo starts a separate stroke, so a bar such as E's middle one is not joined to the
    // letter's other lines; the arcs of n and r start partway up their stems.
    QPainterPath path;
    // E
    path.moveTo(5.2, 2.4);
    path.lineTo(2.6, 2.4);
    path.lineTo(2.6, 7.6);
    path.lineTo(5.2, 7.6);
    path.moveTo(2.6, 5);
    path.lineTo(4.8, 5);
    // n
    path.moveTo(6.6, 7.6);
    path.lineTo(6.6, 4.2);
    path.moveTo(6.6, 5.3);
    path.cubicTo(6.9, 4.1, 8.9, 4, 8.9, 5.4);
    path.lineTo(8.9, 7.6);
    // F
    path.moveTo(10.4, 8.4);
    path.lineTo(7.9, 8.4);
    path.lineTo(7.9, 13.6);
    path.moveTo(7.9, 11);
    path.lineTo(10, 11);
    // r
    path.moveTo(11.6, 13.6);
    path.lineTo(11.6, 10.2);
    path.moveTo(11.6, 11.4);
    path.cubicTo(11.9, 10.3, 12.8, 10.1, 13.8, 10.3);
    return path;
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color)
{
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to + u * 1.5);
    head.lineTo(to - u * 3 + n * 3);
    head.lineTo(to - u * 3 - n * 3);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(head);
}

// Coordinates are in a 16 by 16 box. Outlines 1 unit wide sit on half units such as 1.5, so at
// scale 1 each line covers one whole pixel instead of blurring across two.
void Draw(QPainter& p, TGlyph glyph)
{
    switch (glyph) {
    case TGlyph::Open:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Folder.darker(115));
        p.drawRect(QRectF(1.5, 3.5, 12, 10));
        p.setBrush(Folder);
        p.drawPolygon(QPolygonF({{3.5, 6.5}, {15.5, 6.5}, {13.5, 13.5}, {1.5, 13.5}}));
        break;
    case TGlyph::Clear:
        p.setPen(QPen(Red, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TGlyph::Save:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xdd, 0xdd, 0xdd));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
        break;
    case TGlyph::Copy:
        Sheet(p, QRectF(1.5, 1.5, 8, 10));
        Sheet(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case TGlyph::Paste:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Folder.darker(120));
        p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12), 1, 1);
        p.setBrush(QColor(0x99, 0x99, 0x99));
        p.drawRect(QRectF(5.5, 1.5, 4, 3));
        Sheet(p, QRectF(7.5, 6.5, 7, 8));
        break;
    case TGlyph::Swap:
        Arrow(p, {4, 3}, {4, 12}, Blue);
        Arrow(p, {10, 13}, {10, 4}, Green);
        break;
    case TGlyph::Print:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0x88, 0x88, 0x88));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case TGlyph::Help:
    // Help and About share the disc; they differ only in its colour, the letter and where its dot
    // sits.
    case TGlyph::About: {
        p.setPen(Qt::NoPen);
        p.setBrush(glyph == TGlyph::Help ? Blue : Green);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        Letters(p, glyph == TGlyph::Help ? QuestionMark() : SmallI(), 1.9);
        Dot(p, glyph == TGlyph::Help ? QPointF(8, 11.9) : QPointF(8, 4.5), 1.1);
        break;
    }
    case TGlyph::Translate:
    case TGlyph::Application: {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(0.5, 0.5, 10, 9), 2, 2);
        p.setBrush(Red);
        p.drawRoundedRect(QRectF(5.5, 6.5, 10, 9), 2, 2);
        Letters(p, LettersEnFr(), 1.1);
        break;
    }
    case TGlyph::Options:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0x99, 0x99, 0x99));
        // Eight teeth, each the same small square turned by a further 45 degrees about the centre
        // (8, 8); save and restore undo each tooth's translate and rotate before the next.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.5, -7.5, 3, 3));
            p.restore();
        }
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.setBrush(Paper);
        p.drawEllipse(QRectF(6, 6, 4, 4));
        break;
    case TGlyph::WebSite:
        p.setPen(QPen(Blue, 1.2));
        p.setBrush(QColor(0xdd, 0xea, 0xfb));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case TGlyph::Listen: // a loudspeaker and its sound
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0x66, 0x66, 0x66));
        p.drawPolygon(
            QPolygonF({{1.5, 5.5}, {4.5, 5.5}, {8.5, 2}, {8.5, 14}, {4.5, 10.5}, {1.5, 10.5}}));
        p.setPen(QPen(Blue, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc takes sixteenths of a degree: both arcs start 60 degrees below three o'clock and
        // sweep 120 degrees, opening away from the speaker.
        p.drawArc(QRectF(7, 5, 5, 6), -60 * 16, 120 * 16);
        p.drawArc(QRectF(6.5, 2.5, 8.5, 11), -60 * 16, 120 * 16);
        break;
    case TGlyph::ContactUs:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawPolyline(QPolygonF({{1.5, 3.5}, {8, 9}, {14.5, 3.5}}));
        break;
    }
}

QPixmap DrawPixmap(TGlyph glyph, int scale)
{
    // A transparent square of 16 times the scale. The painter's scale makes Draw's 16-unit
    // coordinates fill it, and end() finishes the painting before the pixmap is returned.
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    Draw(painter, glyph);
    painter.end();
    return pixmap;
}

// A glyph at 16, 32 and 64 pixels, each drawn when it is first asked for rather than when the
// icon is made: a window's icons cost nothing until they show (the Help menu's until it opens),
// and then only in the size they show in. What is drawn is what a QIcon holding the three
// sizes would give.
class TGlyphIconEngine : public QIconEngine
{
public:
    explicit TGlyphIconEngine(TGlyph glyph) : FGlyph(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rect is in logical pixels, and the device's pixel ratio gives the pixels it really
        // needs. A 16 by 16 rect at ratio 2 asks for 32, so the scale-2 pixmap is drawn. Without a
        // device the ratio counts as 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        Drawn(QSizeF(rect.size()) * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(64, 64)};
    }
    // The engine reports content even before any pixmap has been drawn, since it draws on demand.
    bool isNull() override { return false; }
    // The copy takes the pixmaps drawn so far and FScales with them, so it does not draw those
    // sizes again.
    QIconEngine* clone() const override { return new TGlyphIconEngine(*this); }

private:
    // The pixmaps drawn so far, with the one that serves this size among them: the smallest
    // that is at least as large, else the largest.
    const QIcon& Drawn(const QSizeF& size)
    {
        // The larger side chooses the scale: up to 16 gives 1, up to 32 gives 2, and anything
        // above gives 4. A 24 by 20 request has a side of 24, so it gets the 32-pixel pixmap.
        // FScales keeps one bit per scale (1, 2, 4), so each size is drawn once, and the QIcon
        // chooses among those drawn.
        const qreal side = std::max(size.width(), size.height());
        const int scale = side <= 16 ? 1 : side <= 32 ? 2 : 4;
        if (!(FScales & scale)) {
            FScales |= scale;
            FPixmaps.addPixmap(DrawPixmap(FGlyph, scale));
        }
        return FPixmaps;
    }

    TGlyph FGlyph;
    int FScales = 0;
    QIcon FPixmaps;
};

} // namespace

// The QIcon takes the engine it is given; each call makes a new engine with nothing drawn yet.
QIcon GlyphIcon(TGlyph glyph)
{
    return QIcon(new TGlyphIconEngine(glyph));
}
