/*
 * Every picture is drawn with QPainter at the pixel size asked for, so none is scaled from a
 * bitmap. The feature pictures share one path: FeaturePixmap clears a square, scales the painter
 * so a 64-unit canvas covers it, draws the tile in the feature's colour and then a white glyph
 * chosen by the same enum. FeatureIcon gathers several sizes of that pixmap into one icon. Logo
 * and SearchPicture use the same canvas scaling, DevicePicture uses a 240-unit canvas on an opaque
 * white image, and StartBackground draws in pixels directly. The glyph helpers set pen and brush
 * without saving them, so each one sets what it needs before it draws.
 */
#include "ui/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Every feature picture is drawn on a 64 by 64 canvas and scaled to the size asked for.
constexpr qreal Canvas = 64.0;

// Each feature has its own tile colour, which FeaturePixmap also hands to the glyph helpers that
// fill details in it; the last return is reached only for a value outside the listed enumerators.
QColor TileColour(Pictures::Feature feature) {
    switch (feature) {
    case Pictures::Feature::Start:
        return QColor(0x3b, 0x7d, 0xd8);
    case Pictures::Feature::Communication:
        return QColor(0x1f, 0x8a, 0x7e);
    case Pictures::Feature::Search:
        return QColor(0xd9, 0x8a, 0x1c);
    case Pictures::Feature::Configurate:
        return QColor(0x5b, 0x4f, 0xc4);
    case Pictures::Feature::Write:
        return QColor(0xc9, 0x3c, 0x4f);
    case Pictures::Feature::Batch:
        return QColor(0x7a, 0x5c, 0x4f);
    case Pictures::Feature::Options:
        return QColor(0x54, 0x6e, 0x7a);
    case Pictures::Feature::About:
        return QColor(0x2f, 0x7c, 0xb8);
    }
    return Qt::gray;
}

// Round caps and joins give the thick glyph strokes rounded ends and corners.
QPen GlyphPen(qreal width) {
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The tile fills the canvas less a 4-unit margin on each side (4 to 60); for a 16-pixel icon the
// scale is 16/64 = 0.25, so the tile covers pixels 1 to 15 and its 12-unit corner radius becomes 3
// pixels.
void DrawTile(QPainter& p, const QColor& colour) {
    const QRectF tile(4, 4, 56, 56);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(tile, 12, 12);
    // A soft highlight on the upper half gives the tile some depth.
    QLinearGradient shine(tile.topLeft(), QPointF(4, 32));
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // The highlight sits 2 units inside the tile and ends at y 32, where its gradient has faded to
    // full transparency.
    p.drawRoundedRect(QRectF(6, 6, 52, 26), 10, 10);
}

// The roof is an open stroke above the white body, and the door is filled with the tile colour so
// that it reads as an opening in the body.
void DrawHouse(QPainter& p, const QColor& colour) {
    p.setPen(GlyphPen(4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{16, 33}, {32, 18}, {48, 33}}));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(22, 31, 20, 16));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(29, 37, 6, 10), 1, 1);
}

void DrawConnector(QPainter& p, const QColor& colour) {
    // A nine-pin serial plug seen from the front, its cable leaving downwards.
    p.setPen(GlyphPen(4));
    p.setBrush(Qt::NoBrush);
    // The cable is drawn first so that the plug body drawn after it covers its upper end.
    p.drawLine(QPointF(32, 40), QPointF(32, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 18, 44, 22), 4, 4);
    p.setBrush(colour);
    p.drawEllipse(QPointF(15, 29), 2.6, 2.6);
    p.drawEllipse(QPointF(49, 29), 2.6, 2.6);
    // The inner face is a trapezoid in the tile colour, wider at the top, and the two mounting
    // holes lie outside it at x 15 and 49.
    p.drawPolygon(QPolygonF({{19.5, 21.5}, {44.5, 21.5}, {41, 36.5}, {23, 36.5}}));
    p.setBrush(Qt::white);
    // Five pins from x 23 to 41, 4.5 units apart, sit over four pins shifted by half a pitch
    // (25.25 to 38.75), so the lower row falls between the upper pins.
    for (int pin = 0; pin < 5; ++pin)
        p.drawEllipse(QPointF(23 + pin * 4.5, 26), 1.5, 1.5);
    for (int pin = 0; pin < 4; ++pin)
        p.drawEllipse(QPointF(25.25 + pin * 4.5, 32), 1.5, 1.5);
}

// This glyph, DrawDownload and DrawInformation take no colour: they use white alone, and the lens
// here is filled with translucent white.
void DrawMagnifier(QPainter& p) {
    p.setBrush(QColor(255, 255, 255, 60));
    p.setPen(GlyphPen(4.5));
    p.drawEllipse(QPointF(28, 28), 10, 10);
    p.setPen(GlyphPen(7));
    p.drawLine(QPointF(36, 36), QPointF(46, 46));
}

void DrawSliders(QPainter& p, const QColor& colour) {
    // The knobs sit at different places along their tracks, at x 39, 24 and 34, and each knob is
    // drawn after its track so that it covers it.
    const qreal rows[] = {21, 32, 43};
    const qreal knobs[] = {39, 24, 34};
    for (int i = 0; i < 3; ++i) {
        p.setPen(GlyphPen(3));
        p.drawLine(QPointF(16, rows[i]), QPointF(48, rows[i]));
        p.setPen(QPen(colour.darker(110), 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(knobs[i], rows[i]), 4.5, 4.5);
    }
}

void DrawDownload(QPainter& p) {
    p.setPen(GlyphPen(4));
    p.setBrush(Qt::NoBrush);
    // The open tray's upper ends and the arrow's tip share y 37, so the arrowhead ends level with
    // the tray's rim.
    p.drawPolyline(QPolygonF({{17, 37}, {17, 46}, {47, 46}, {47, 37}}));
    p.drawLine(QPointF(32, 16), QPointF(32, 37));
    p.drawPolyline(QPolygonF({{24, 29}, {32, 37}, {40, 29}}));
}

void DrawStack(QPainter& p, const QColor& colour) {
    // The cards are listed back to front, each shifted 5.5 units left and 7.5 down from the one
    // before, so each later card covers the one behind it and the front card at (15, 29) shows
    // whole.
    const QRectF cards[] = {{26, 14, 23, 17}, {20.5, 21.5, 23, 17}, {15, 29, 23, 17}};
    for (const QRectF& card : cards) {
        p.setPen(QPen(colour.darker(125), 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, 3, 3);
    }
    // Both lines fall inside the front card (x 15 to 38, y 29 to 46), as lines of text in the tile
    // colour.
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19.5, 35), QPointF(33.5, 35));
    p.drawLine(QPointF(19.5, 40), QPointF(29, 40));
    // The arrow says "one after the other".
    p.setPen(GlyphPen(3));
    p.drawLine(QPointF(42, 44), QPointF(49, 44));
    p.drawPolyline(QPolygonF({{46, 41}, {49, 44}, {46, 47}}));
}

void DrawGear(QPainter& p, const QColor& colour) {
    const QPointF centre(32, 32);
    const int teeth = 8;
    QPolygonF outline;
    // The outline has teeth × 4 = 32 points, 11.25 degrees apart; in each group of four, the first
    // two lie on the outer radius 16.5 and the next two on the inner radius 12. The half-step
    // offset places the first tooth's tips at −5.625 and +5.625 degrees, which centres that tooth
    // on the x axis.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal angle = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const qreal radius = (i % 4 == 0 || i % 4 == 1) ? 16.5 : 12;
        outline << centre + QPointF(qCos(angle) * radius, qSin(angle) * radius);
    }
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The hub is filled with the tile colour, so the gear's centre looks like a hole.
    p.drawEllipse(centre, 5.5, 5.5);
}

void DrawInformation(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The glyph is a dot over a stem; the two short bars at the stem's foot and at its upper left
    // are the serifs of an i.
    p.drawEllipse(QPointF(32, 19.5), 4, 4);
    p.drawRoundedRect(QRectF(28, 27, 8, 20), 2.5, 2.5);
    p.drawRoundedRect(QRectF(24, 43, 16, 4), 1.5, 1.5);
    p.drawRoundedRect(QRectF(24, 27, 9, 4), 1.5, 1.5);
}

} // namespace

namespace Pictures {

// The pixmap starts transparent so that the area outside the rounded tile stays see-through; after
// the scale, every draw call below works in 64-unit canvas coordinates, whatever the pixel size.
QPixmap FeaturePixmap(Feature feature, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Canvas, size / Canvas);
    const QColor colour = TileColour(feature);
    DrawTile(p, colour);
    switch (feature) {
    case Feature::Start:
        DrawHouse(p, colour);
        break;
    case Feature::Communication:
        DrawConnector(p, colour);
        break;
    case Feature::Search:
        DrawMagnifier(p);
        break;
    case Feature::Configurate:
        DrawSliders(p, colour);
        break;
    case Feature::Write:
        DrawDownload(p);
        break;
    case Feature::Batch:
        DrawStack(p, colour);
        break;
    case Feature::Options:
        DrawGear(p, colour);
        break;
    case Feature::About:
        DrawInformation(p);
        break;
    }
    return pixmap;
}

QIcon FeatureIcon(Feature feature) {
    QIcon icon;
    // Each of the seven sizes is drawn on its own instead of scaled from one, so the icon holds a
    // directly drawn pixmap at each of these sizes.
    for (int size : {16, 24, 32, 48, 64, 96, 128})
        icon.addPixmap(FeaturePixmap(feature, size));
    return icon;
}

// The pixmap is not cleared first because the gradient fill covers every pixel; the gradient runs
// diagonally from the top left corner to the bottom right one.
QPixmap StartBackground(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor(0x1c, 0x27, 0x33));
    fill.setColorAt(1, QColor(0x2b, 0x3d, 0x50));
    p.fillRect(pixmap.rect(), fill);
    // Faint signal traces: the line a field device talks on.
    for (int trace = 0; trace < 4; ++trace) {
        QPainterPath path;
        // Trace t has its baseline at (0.35 + 0.14t) of the height, an amplitude of (0.10 −
        // 0.018t) of it and alpha 38 − 6t. For a 200-pixel band, trace 0 runs around y 70 with a
        // swing of 20, and trace 3 runs around y 154 with a swing of about 9 at alpha 20. The
        // larger divisors stretch the lower traces' waves, and adding t shifts their phase.
        const qreal base = size.height() * (0.35 + trace * 0.14);
        const qreal amplitude = size.height() * (0.10 - trace * 0.018);
        path.moveTo(0, base);
        // Points every 4 pixels, up to and including the right edge, make up the curve.
        for (int x = 0; x <= size.width(); x += 4)
            path.lineTo(x, base + amplitude * qSin(x / (40.0 + trace * 17) + trace));
        p.setPen(QPen(QColor(0x7f, 0xb8, 0xd6, 38 - trace * 6), 1.5));
        p.drawPath(path);
    }
    return pixmap;
}

// The logo is square, height by height, on the same 64-unit canvas as the feature pictures.
QPixmap Logo(int height) {
    QPixmap pixmap(height, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(height / Canvas, height / Canvas);
    QRadialGradient fill(QPointF(24, 20), 44);
    fill.setColorAt(0, QColor(0x4f, 0xc3, 0xb5));
    fill.setColorAt(1, QColor(0x15, 0x6b, 0x7c));
    p.setPen(QPen(QColor(0xd0, 0xd8, 0xe0), 2));
    p.setBrush(fill);
    p.drawEllipse(QRectF(3, 3, 58, 58));
    // A square wave running into a sine: a bit on the line becoming a measured value.
    QPainterPath wave;
    wave.moveTo(12, 38);
    wave.lineTo(17, 38);
    wave.lineTo(17, 26);
    wave.lineTo(23, 26);
    wave.lineTo(23, 38);
    wave.lineTo(29, 38);
    // From x 29 to 52 the argument runs from 0 to 2π, so the sine makes one full period of
    // amplitude 6 around y 32, in 47 points half a unit apart.
    for (qreal x = 29; x <= 52; x += 0.5)
        wave.lineTo(x, 32 + 6 * qSin((x - 29) / 23 * 2 * M_PI));
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    return pixmap;
}

// No tile is drawn here: the device shapes and the lens stand directly on the transparent pixmap.
QPixmap SearchPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Device silhouette behind the lens.
    p.scale(size / Canvas, size / Canvas);
    p.setPen(QPen(QColor(0x5d, 0x66, 0x70), 1.5));
    QLinearGradient metal(QPointF(8, 10), QPointF(8, 40));
    metal.setColorAt(0, QColor(0xe4, 0xe8, 0xec));
    metal.setColorAt(1, QColor(0x9a, 0xa3, 0xad));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(6, 10, 30, 26), 10, 10);
    p.setBrush(QColor(0x2f, 0x3b, 0x45));
    p.drawRoundedRect(QRectF(12, 16, 18, 11), 2, 2);
    p.setBrush(metal);
    p.drawRect(QRectF(17, 36, 8, 8));
    p.drawRect(QRectF(14, 44, 14, 6));
    // The lens.
    QRadialGradient glass(QPointF(38, 34), 14);
    glass.setColorAt(0, QColor(255, 255, 255, 150));
    glass.setColorAt(1, QColor(0x9f, 0xd3, 0xf0, 110));
    // The lens is drawn after the device and filled with a translucent gradient, so the device's
    // right side shows through it.
    p.setBrush(glass);
    p.setPen(QPen(QColor(0xd9, 0x8a, 0x1c), 4));
    p.drawEllipse(QPointF(38, 34), 12, 12);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x0c), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(47, 43), QPointF(57, 53));
    return pixmap;
}

// The picture is an opaque RGB32 image on white, drawn on a 240-unit canvas. ProportionalImage
// takes its bottom left colour, white here, as the background to clear.
QImage DevicePicture(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 240.0, size / 240.0);
    const QColor outline(0x5d, 0x66, 0x70);
    QLinearGradient metal(QPointF(0, 30), QPointF(0, 130));
    metal.setColorAt(0, QColor(0xee, 0xf1, 0xf4));
    metal.setColorAt(1, QColor(0x95, 0x9f, 0xaa));
    // Cable gland on the side of the housing.
    p.setPen(QPen(outline, 2));
    // The gland is drawn before the housing, which then covers its left end between x 176 and 190.
    p.setBrush(QColor(0x4a, 0x52, 0x5a));
    p.drawRoundedRect(QRectF(176, 68, 26, 26), 4, 4);
    p.drawRect(QRectF(202, 74, 18, 14));
    // Housing.
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(50, 28, 140, 104), 42, 42);
    // Display window with a reading.
    p.setBrush(QColor(0x24, 0x30, 0x3a));
    p.drawRoundedRect(QRectF(82, 54, 76, 48), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8f, 0xe0, 0x8a));
    const qreal digitsTop = 66;
    // Three digits stand 20 units apart, each built from the same five bars: top, upper right,
    // middle, lower left and bottom.
    for (int digit = 0; digit < 3; ++digit) {
        const qreal left = 92 + digit * 20;
        p.drawRect(QRectF(left, digitsTop, 12, 3));
        p.drawRect(QRectF(left + 10, digitsTop, 3, 12));
        p.drawRect(QRectF(left, digitsTop + 11, 12, 3));
        p.drawRect(QRectF(left, digitsTop + 11, 3, 12));
        p.drawRect(QRectF(left, digitsTop + 22, 12, 3));
    }
    p.drawEllipse(QPointF(133, 88), 2, 2);
    // Neck, hexagon and thread of the process connection.
    QLinearGradient neck(QPointF(100, 0), QPointF(140, 0));
    neck.setColorAt(0, QColor(0x9a, 0xa3, 0xad));
    neck.setColorAt(0.5, QColor(0xe8, 0xeb, 0xee));
    neck.setColorAt(1, QColor(0x8a, 0x93, 0x9d));
    p.setPen(QPen(outline, 2));
    p.setBrush(neck);
    p.drawRect(QRectF(104, 132, 32, 26));
    // The hexagon spans x 86 to 154, wider than the neck above it (104 to 136) and the thread
    // below it (108 to 132).
    p.drawPolygon(QPolygonF({{92, 158}, {148, 158}, {154, 170}, {148, 182}, {92, 182}, {86, 170}}));
    p.drawRect(QRectF(108, 182, 24, 30));
    p.setPen(QPen(outline, 1.5));
    // Four slanted lines at y 188, 194, 200 and 206, each dropping 3 units across the thread's
    // width, show the thread's turns.
    for (qreal y = 188; y < 212; y += 6)
        p.drawLine(QPointF(108, y), QPointF(132, y + 3));
    return image;
}

} // namespace Pictures
