// corvane-artgen: draws corvane's skin, splash, icons, logos and help pages into a folder.
//
// Run at build time (QT_QPA_PLATFORM=offscreen) with the output folder as its one argument.
// Every picture is drawn here with QPainter at the size and cell layout the program cuts and
// places; nothing is copied from elsewhere.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Palette.
const QColor kNavy(0x12, 0x2b, 0x4a);
const QColor kNavyLight(0x1d, 0x41, 0x6b);
const QColor kBlue(0x1f, 0x6f, 0xeb);
// Fill of the lit look, drawn under kBlue ink in the navigation, button and editor sheets.
const QColor kBlueSoft(0xdb, 0xe8, 0xfd);
const QColor kTeal(0x0e, 0xa5, 0x93);
const QColor kInk(0x1e, 0x29, 0x3b);
const QColor kMuted(0x5b, 0x6b, 0x80);
const QColor kLine(0xcb, 0xd5, 0xe1);
const QColor kPanel(0xf4, 0xf7, 0xfb);
const QColor kBand(0xe6, 0xec, 0xf3);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kRed(0xe0, 0x4b, 0x4f);

// Output folder, set once in main before any picture is made; save and writeText put it in front
// of their file names.
QString g_out;

// Sizes are in pixels, not points, so the captions keep their size in the fixed cells whatever the
// screen resolution. The families are tried in order, the second one filling in when the first is
// not installed.
QFont uiFont(int pixelSize, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// RGB32 has no transparency, so these pictures are opaque. The fill matters because a new QImage
// starts with undefined pixels.
QImage canvas(int w, int h, const QColor& fill) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Ends the whole run with status 1 on a failed write, so a build step that checks the status does
// not go on with a picture missing. The format is given explicitly and does not depend on the file
// suffix.
void save(const QImage& image, const QString& name, const char* format = "BMP") {
    const QString path = g_out + "/" + name;
    if (!image.save(path, format)) {
        std::fprintf(stderr, "corvane-artgen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Leaves its font and pen set on the painter, so a caller that draws lines afterwards must set its
// own pen again.
void text(QPainter& p, const QRectF& r, const QString& s, const QFont& f, const QColor& c, int flags = Qt::AlignCenter) {
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, s);
}

// ---- glyphs: simple line icons drawn in a box of side s at (x, y) ----

using Glyph = std::function<void(QPainter&, QRectF, const QColor&)>;

// Round caps and joins let separately drawn strokes meet without notches at their ends.
QPen strokePen(const QColor& c, double w) {
    QPen pen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// The stroke and every position scale with the box: a 24 pixel box gets a 2 pixel line, a 28 pixel
// box about 2.3. Only the corner radius of the frame is fixed in pixels.
void glyphPicture(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    QRectF f = r.adjusted(r.width() * .1, r.height() * .18, -r.width() * .1, -r.height() * .18);
    p.drawRoundedRect(f, 3, 3);
    QPainterPath m;
    m.moveTo(f.left() + f.width() * .12, f.bottom() - f.height() * .15);
    m.lineTo(f.left() + f.width() * .42, f.top() + f.height() * .42);
    m.lineTo(f.left() + f.width() * .62, f.top() + f.height() * .66);
    m.lineTo(f.left() + f.width() * .74, f.top() + f.height() * .52);
    m.lineTo(f.right() - f.width() * .1, f.bottom() - f.height() * .15);
    p.drawPath(m);
    // The brush is switched on only here: the frame and the mountain line must stay hollow, while
    // the dot is filled.
    p.setBrush(c);
    p.drawEllipse(QPointF(f.right() - f.width() * .25, f.top() + f.height() * .28), f.width() * .07, f.width() * .07);
}

// Each stem stands .09 of the width right of its head's centre, just inside the head's radius of
// .1, so stem and head join. The right-hand head and stem top both sit .1 higher, which slants the
// beam.
void glyphNote(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 12));
    const double w = r.width(), h = r.height();
    QPointF a(r.left() + w * .38, r.top() + h * .72), b(r.left() + w * .76, r.top() + h * .62);
    p.drawLine(QPointF(a.x() + w * .09, a.y()), QPointF(a.x() + w * .09, r.top() + h * .2));
    p.drawLine(QPointF(b.x() + w * .09, b.y()), QPointF(b.x() + w * .09, r.top() + h * .1));
    p.drawLine(QPointF(a.x() + w * .09, r.top() + h * .2), QPointF(b.x() + w * .09, r.top() + h * .1));
    p.setBrush(c);
    p.drawEllipse(a, w * .1, h * .08);
    p.drawEllipse(b, w * .1, h * .08);
}

void glyphContacts(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    p.drawRoundedRect(QRectF(r.left() + w * .18, r.top() + h * .08, w * .64, h * .84), 3, 3);
    p.drawEllipse(QPointF(r.center().x(), r.top() + h * .4), w * .12, w * .12);
    QPainterPath body;
    body.moveTo(r.left() + w * .32, r.top() + h * .76);
    // The control point at .5 only pulls the curve: it peaks halfway between .76 and .5, at .63 of
    // the height, and so stays below the head circle.
    body.quadTo(r.center().x(), r.top() + h * .5, r.left() + w * .68, r.top() + h * .76);
    p.drawPath(body);
}

void glyphMessage(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(r.left() + w * .1, r.top() + h * .15, w * .8, h * .56), 5, 5);
    p.drawPath(bubble);
    QPainterPath tail;
    // The tail starts and ends at .71 of the height, the bubble's lower edge (.15 + .56). Changing
    // the bubble's box means moving these points too.
    tail.moveTo(r.left() + w * .3, r.top() + h * .71);
    tail.lineTo(r.left() + w * .26, r.top() + h * .88);
    tail.lineTo(r.left() + w * .46, r.top() + h * .71);
    p.drawPath(tail);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(c);
        // The dots stand at .32, .50 and .68 of the width, centred in the bubble; .43 is the
        // middle of its height (.15 + .28).
        p.drawEllipse(QPointF(r.left() + w * (.32 + .18 * i), r.top() + h * .43), w * .04, w * .04);
    }
}

void glyphCamera(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    p.drawRoundedRect(QRectF(r.left() + w * .1, r.top() + h * .28, w * .8, h * .56), 4, 4);
    // The hump ends at .28 of the height (.18 + .1), exactly where the body begins, and the lens
    // at .56 is the body's own middle.
    p.drawRect(QRectF(r.left() + w * .36, r.top() + h * .18, w * .28, h * .1));
    p.drawEllipse(QPointF(r.center().x(), r.top() + h * .56), w * .16, w * .16);
}

void glyphGame(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    // The corner radius of .2 is nearly half the body's height of .44, which gives the almost
    // round ends.
    p.drawRoundedRect(QRectF(r.left() + w * .08, r.top() + h * .3, w * .84, h * .44), h * .2, h * .2);
    p.drawLine(QPointF(r.left() + w * .22, r.top() + h * .52), QPointF(r.left() + w * .38, r.top() + h * .52));
    p.drawLine(QPointF(r.left() + w * .3, r.top() + h * .44), QPointF(r.left() + w * .3, r.top() + h * .6));
    p.setBrush(c);
    p.drawEllipse(QPointF(r.left() + w * .66, r.top() + h * .48), w * .04, w * .04);
    p.drawEllipse(QPointF(r.left() + w * .76, r.top() + h * .58), w * .04, w * .04);
}

// Three list lines at .25, .45 and .65 of the height, with a cross to their right. The cross spans
// .4 to .7, so its middle lies at .55, between the lower two lines.
void glyphTrashAll(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 11));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(r.left() + w * .12, r.top() + h * (.25 + .2 * i)), QPointF(r.left() + w * .52, r.top() + h * (.25 + .2 * i)));
    p.drawLine(QPointF(r.left() + w * .6, r.top() + h * .4), QPointF(r.left() + w * .88, r.top() + h * .7));
    p.drawLine(QPointF(r.left() + w * .88, r.top() + h * .4), QPointF(r.left() + w * .6, r.top() + h * .7));
}

void glyphTrash(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 11));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    p.drawLine(QPointF(r.left() + w * .18, r.top() + h * .24), QPointF(r.left() + w * .82, r.top() + h * .24));
    p.drawLine(QPointF(r.left() + w * .4, r.top() + h * .12), QPointF(r.left() + w * .6, r.top() + h * .12));
    // The path stays open at the top because the lid line, drawn at the same .24 height, closes
    // it; the sides taper from .26 and .74 to .32 and .68.
    QPainterPath can;
    can.moveTo(r.left() + w * .26, r.top() + h * .24);
    can.lineTo(r.left() + w * .32, r.top() + h * .88);
    can.lineTo(r.left() + w * .68, r.top() + h * .88);
    can.lineTo(r.left() + w * .74, r.top() + h * .24);
    p.drawPath(can);
    p.drawLine(QPointF(r.center().x(), r.top() + h * .38), QPointF(r.center().x(), r.top() + h * .74));
}

// Needs no brush because it draws plain lines only; the brush of the previous drawing stays on the
// painter.
void glyphPlus(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 9));
    const double w = r.width(), h = r.height();
    p.drawLine(QPointF(r.center().x(), r.top() + h * .18), QPointF(r.center().x(), r.top() + h * .82));
    p.drawLine(QPointF(r.left() + w * .18, r.center().y()), QPointF(r.left() + w * .82, r.center().y()));
}

void glyphPencil(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 11));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    QPainterPath pen;
    pen.moveTo(r.left() + w * .2, r.top() + h * .8);
    pen.lineTo(r.left() + w * .24, r.top() + h * .62);
    pen.lineTo(r.left() + w * .66, r.top() + h * .2);
    pen.lineTo(r.left() + w * .8, r.top() + h * .34);
    pen.lineTo(r.left() + w * .38, r.top() + h * .76);
    pen.closeSubpath();
    p.drawPath(pen);
}

// Draws with the caller's current pen. The two points must differ, since the direction is divided
// by their distance. The barbs go back from the tip by head and out to each side by .8 of it: a
// tip at (12, 15.84) pointing down with head 4.32 has barb ends at height 11.52, 3.456 to the left
// and right.
void arrow(QPainter& p, QPointF from, QPointF to, double head) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * head + n * head * .8);
    p.drawLine(to, to - d * head - n * head * .8);
}

void glyphImport(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 11));
    const double w = r.width(), h = r.height();
    QPainterPath tray;
    tray.moveTo(r.left() + w * .14, r.top() + h * .6);
    tray.lineTo(r.left() + w * .14, r.top() + h * .86);
    tray.lineTo(r.left() + w * .86, r.top() + h * .86);
    tray.lineTo(r.left() + w * .86, r.top() + h * .6);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tray);
    // The tip stops at .66 of the height, above the tray's floor at .86, so the arrow reaches into
    // the tray without touching its bottom line.
    arrow(p, QPointF(r.center().x(), r.top() + h * .1), QPointF(r.center().x(), r.top() + h * .66), w * .18);
}

void glyphGauge(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 11));
    p.setBrush(Qt::NoBrush);
    const double w = r.width();
    // Heights are taken from the width here, which keeps the ring a circle but assumes a square
    // box.
    QRectF ring(r.left() + w * .14, r.top() + w * .2, w * .72, w * .72);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
    // 180 * 16 is the upper half of the ring. The base line below closes it through the centre.
    p.drawArc(ring, 0, 180 * 16);
    p.drawLine(ring.center(), QPointF(ring.center().x() + w * .22, ring.center().y() - w * .2));
    p.drawLine(QPointF(ring.left(), ring.center().y()), QPointF(ring.right(), ring.center().y()));
}

void glyphSend(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    QPainterPath plane;
    plane.moveTo(r.left() + w * .1, r.top() + h * .46);
    plane.lineTo(r.left() + w * .88, r.top() + h * .14);
    plane.lineTo(r.left() + w * .62, r.top() + h * .88);
    plane.lineTo(r.left() + w * .46, r.top() + h * .58);
    plane.closeSubpath();
    p.drawPath(plane);
    // The fold runs from the notch to the nose, the path's second and fourth corners, so these
    // numbers must change together with the path.
    p.drawLine(QPointF(r.left() + w * .46, r.top() + h * .58), QPointF(r.left() + w * .88, r.top() + h * .14));
}

// The neck joins the screen's lower edge at .68 (.12 + .56) to the foot at .86. With arrowIn false
// the screen stays empty.
void glyphMonitor(QPainter& p, QRectF r, const QColor& c, bool arrowIn) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    p.drawRoundedRect(QRectF(r.left() + w * .08, r.top() + h * .12, w * .84, h * .56), 2, 2);
    p.drawLine(QPointF(r.left() + w * .34, r.top() + h * .86), QPointF(r.left() + w * .66, r.top() + h * .86));
    p.drawLine(QPointF(r.center().x(), r.top() + h * .68), QPointF(r.center().x(), r.top() + h * .86));
    if (arrowIn) arrow(p, QPointF(r.center().x(), r.top() + h * .2), QPointF(r.center().x(), r.top() + h * .56), w * .13);
}

void glyphPhoneArrow(QPainter& p, QRectF r, const QColor& c, bool toPhone) {
    p.setPen(strokePen(c, r.width() / 12));
    p.setBrush(Qt::NoBrush);
    const double w = r.width(), h = r.height();
    p.drawRoundedRect(QRectF(r.left() + w * .12, r.top() + h * .08, w * .38, h * .84), 3, 3);
    p.drawLine(QPointF(r.left() + w * .26, r.top() + h * .8), QPointF(r.left() + w * .36, r.top() + h * .8));
    // Both arrows use the same span right of the phone, whose side ends at .5; swapping the end
    // points turns the head towards the phone or away from it.
    if (toPhone) arrow(p, QPointF(r.left() + w * .92, r.center().y()), QPointF(r.left() + w * .6, r.center().y()), w * .12);
    else arrow(p, QPointF(r.left() + w * .6, r.center().y()), QPointF(r.left() + w * .92, r.center().y()), w * .12);
}

void glyphLink(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 10));
    p.setBrush(Qt::NoBrush);
    const double w = r.width();
    // The painter is shared by the whole sheet, so the shift and rotation must be undone or later
    // cells would land in the wrong place.
    p.save();
    p.translate(r.center());
    p.rotate(-45);
    // Seen before the turn, the links reach from -.42 to .04 and from -.04 to .42 of the width;
    // the shared .08 in the middle makes them look joined.
    p.drawRoundedRect(QRectF(-w * .42, -w * .14, w * .46, w * .28), w * .14, w * .14);
    p.drawRoundedRect(QRectF(-w * .04, -w * .14, w * .46, w * .28), w * .14, w * .14);
    p.restore();
}

// The horizontal bar appears for in and out, and the vertical one only for in, which makes a plus
// or a minus. Mode 0 writes a 1 in the lens instead.
void glyphZoom(QPainter& p, QRectF r, const QColor& c, int mode) {  // 0 actual, 1 in, 2 out
    p.setPen(strokePen(c, r.width() / 10));
    p.setBrush(Qt::NoBrush);
    const double w = r.width();
    const QPointF centre(r.left() + w * .42, r.top() + w * .42);
    p.drawEllipse(centre, w * .28, w * .28);
    p.drawLine(QPointF(r.left() + w * .62, r.top() + w * .62), QPointF(r.left() + w * .88, r.top() + w * .88));
    if (mode != 0) p.drawLine(QPointF(centre.x() - w * .13, centre.y()), QPointF(centre.x() + w * .13, centre.y()));
    if (mode == 1) p.drawLine(QPointF(centre.x(), centre.y() - w * .13), QPointF(centre.x(), centre.y() + w * .13));
    // Comes last because text changes the pen. A 20 pixel box gives int(7.2), a 7 pixel font.
    if (mode == 0) text(p, QRectF(centre.x() - w * .2, centre.y() - w * .2, w * .4, w * .4), "1", uiFont(int(w * .36), true), c);
}

// Two right angles cross: one has its corner at (.28, .72), the other at (.72, .28), and they
// enclose the square between those points.
void glyphCrop(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 10));
    const double w = r.width();
    p.drawLine(QPointF(r.left() + w * .28, r.top() + w * .1), QPointF(r.left() + w * .28, r.top() + w * .72));
    p.drawLine(QPointF(r.left() + w * .28, r.top() + w * .72), QPointF(r.left() + w * .9, r.top() + w * .72));
    p.drawLine(QPointF(r.left() + w * .1, r.top() + w * .28), QPointF(r.left() + w * .72, r.top() + w * .28));
    p.drawLine(QPointF(r.left() + w * .72, r.top() + w * .28), QPointF(r.left() + w * .72, r.top() + w * .9));
}

void glyphFit(QPainter& p, QRectF r, const QColor& c) {
    p.setPen(strokePen(c, r.width() / 10));
    p.setBrush(Qt::NoBrush);
    const double w = r.width();
    p.drawRect(QRectF(r.left() + w * .12, r.top() + w * .12, w * .76, w * .76));
    // Both arrows start at the centre and end .24 in from opposite corners, inside the frame that
    // stands at .12.
    arrow(p, QPointF(r.center().x(), r.center().y()), QPointF(r.left() + w * .24, r.top() + w * .24), w * .14);
    arrow(p, QPointF(r.center().x(), r.center().y()), QPointF(r.right() - w * .24, r.bottom() - w * .24), w * .14);
}

// ---- pieces ----

// The toolbar strip's vertical gradient, for a picture whose top stands `top` pixels down the strip.
constexpr int kToolButtonTopPx = 4;
// The gradient always covers the strip's 48 rows, shifted up by top. With top 4 it runs from -4 to
// 44, so row 0 of the picture gets the colour of strip row 4.
QLinearGradient toolbarGradient(int top) {
    QLinearGradient g(0, -top, 0, 48 - top);
    g.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    g.setColorAt(1, QColor(0xee, 0xf2, 0xf7));
    return g;
}

// Draws one 78 by 66 cell from the top down: the icon in rows 4 to 32, the Chinese caption from 33
// and the English one from 49. The icon is centred, 25 + 28 + 25 = 78.
void drawNavCell(QPainter& p, int x, const Glyph& glyph, const QString& zh, const QString& en, bool lit) {
    const QRectF cell(x, 0, 78, 66);
    p.fillRect(cell, kWhite);
    if (lit) {
        p.setPen(QPen(kBlue, 1.2));
        p.setBrush(kBlueSoft);
        p.drawRoundedRect(cell.adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
    }
    const QColor ink = lit ? kBlue : kMuted;
    glyph(p, QRectF(x + 25, 4, 28, 28), ink);
    text(p, QRectF(x, 33, 78, 16), zh, uiFont(13, lit), lit ? kBlue : kInk);
    if (!en.isEmpty()) text(p, QRectF(x, 49, 78, 13), en, uiFont(10), ink);
}

void makeNavSheet() {
    // Two looks of six cells, 78 pixels each, give 936. The lit copies start at 468, so a cell's
    // lit picture lies 468 pixels to the right of its plain one.
    QImage sheet = canvas(936, 66, kWhite);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    struct Item { Glyph glyph; const char* zh; const char* en; };
    const Item items[] = {
        {glyphPicture, "墙纸", "Picture"}, {glyphNote, "铃声", "Ring"}, {glyphContacts, "电话本", "Contact"},
        {glyphMessage, "短信", "SMS"},     {glyphCamera, "照片", "Photo"}, {glyphGame, "Java", "Games"},
    };
    for (int lit = 0; lit < 2; ++lit) {
        for (int k = 0; k < 6; ++k)
            drawNavCell(p, 468 * lit + 78 * k, items[k].glyph, QString::fromUtf8(items[k].zh), QString::fromUtf8(items[k].en), lit == 1);
    }
    // Painting ends before the image is saved; other functions get the same effect by closing the
    // block that holds the painter.
    p.end();
    save(sheet, "toolbar-buttons.bmp");
}

void makeButtonSheet() {
    // Two looks of eleven cells, 50 pixels each, make 1100; the second look starts at 550.
    QImage sheet = canvas(1100, 40, kWhite);
    QPainter p(&sheet);
    // The buttons stand 4 pixels down the toolbar strip: their cells carry the strip's gradient
    // from there, so no lighter box shows around a button.
    p.fillRect(0, 0, 1100, 40, toolbarGradient(kToolButtonTopPx));
    p.setRenderHint(QPainter::Antialiasing);
    // The order here is the order of the cells, and entry 10 must stay the link icon because the
    // loop colours that cell differently. The lambdas fix the extra bool argument, so those
    // functions fit the Glyph signature.
    const Glyph glyphs[11] = {
        glyphTrashAll, glyphTrash, glyphPlus, glyphPencil, glyphImport, glyphGauge, glyphSend,
        [](QPainter& q, QRectF r, const QColor& c) { glyphMonitor(q, r, c, true); },
        [](QPainter& q, QRectF r, const QColor& c) { glyphPhoneArrow(q, r, c, false); },
        [](QPainter& q, QRectF r, const QColor& c) { glyphPhoneArrow(q, r, c, true); },
        glyphLink,
    };
    for (int look = 0; look < 2; ++look) {
        for (int i = 0; i <= 10; ++i) {
            const QRectF cell(550 * look + 50 * i, 0, 50, 40);
            const bool connect = i == 10;
            QColor face = connect ? kTeal : kWhite;
            // In the second look the button at 10 only darkens its teal, so its white icon stays
            // readable; the others turn soft blue with a blue icon.
            if (look == 1) face = connect ? kTeal.darker(115) : kBlueSoft;
            p.setPen(QPen(connect ? face.darker(115) : kLine, 1));
            p.setBrush(face);
            // The half-pixel insets put the middle of the 1 pixel pen on pixel centres, so the
            // straight edges stay sharp despite antialiasing.
            p.drawRoundedRect(cell.adjusted(3.5, 2.5, -3.5, -3.5), 7, 7);
            const QColor ink = connect ? kWhite : (look == 1 ? kBlue : kNavyLight);
            // The 24 pixel icon is centred across the cell: 13 + 24 + 13 = 50.
            glyphs[i](p, QRectF(cell.left() + 13, 7, 24, 24), ink);
        }
    }
    p.end();
    save(sheet, "buttons.bmp");
}

// The font of a caption that must fit width: pixelSize, or smaller down to a readable 7
// pixels; a caption that does not fit even then stops the build.
QFont fittedFont(const QString& caption, int pixelSize, bool bold, double width) {
    for (int size = pixelSize; size >= 7; --size) {
        const QFont f = uiFont(size, bold);
        // Measures with the very font that is returned, weight included, so the first size that
        // passes is the largest that fits.
        if (QFontMetricsF(f).horizontalAdvance(caption) <= width) return f;
    }
    std::fprintf(stderr, "corvane-artgen: the caption \"%s\" does not fit its button\n", qPrintable(caption));
    // std::exit does not return, so no path leaves the function without a font.
    std::exit(1);
}

// Takes its horizontal place from the cell but uses fixed rows for the icon and captions, so cells
// are expected to start at y 0 and stand 28 pixels tall.
void drawEditorButton(QPainter& p, QRectF cell, const Glyph& glyph, const QString& zh, const QString& en, bool lit) {
    p.setPen(QPen(lit ? kBlue : kLine, 1));
    p.setBrush(lit ? kBlueSoft : kWhite);
    p.drawRoundedRect(cell.adjusted(.5, .5, -.5, -.5), 6, 6);
    const QColor ink = lit ? kBlue : kNavyLight;
    glyph(p, QRectF(cell.left() + 5, 4, 20, 20), ink);
    // The captions begin at 27, just right of the icon that ends at 25. A 97 pixel cell leaves
    // them 67 pixels.
    const QRectF zhRoom(cell.left() + 27, 1, cell.width() - 30, 14);
    const QRectF enRoom(cell.left() + 27, 14, cell.width() - 30, 12);
    // A lit caption is measured in bold, so it may come out smaller than the plain one when the
    // room is tight.
    text(p, zhRoom, zh, fittedFont(zh, 11, lit, zhRoom.width()), lit ? kBlue : kInk, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, enRoom, en, fittedFont(en, 9, false, enRoom.width()), ink, Qt::AlignLeft | Qt::AlignVCenter);
}

void makeEditorSheets() {
    const Glyph actual = [](QPainter& q, QRectF r, const QColor& c) { glyphZoom(q, r, c, 0); };
    const Glyph in = [](QPainter& q, QRectF r, const QColor& c) { glyphZoom(q, r, c, 1); };
    const Glyph out = [](QPainter& q, QRectF r, const QColor& c) { glyphZoom(q, r, c, 2); };
    const Glyph down = [](QPainter& q, QRectF r, const QColor& c) { glyphPhoneArrow(q, r, c, true); };
    QImage one = canvas(1029, 28, kPanel);
    {
        QPainter p(&one);
        p.setRenderHint(QPainter::Antialiasing);
        for (int lit = 0; lit < 2; ++lit) {
            // The lit half starts at 515, where the plain half ends: the last plain button covers
            // 393 to 515.
            const int base = lit ? 515 : 0;
            drawEditorButton(p, QRectF(base + 0, 0, 97, 28), actual, "实际大小", "Actual size", lit);
            drawEditorButton(p, QRectF(base + 131, 0, 97, 28), in, "放大", "Zoom in", lit);
            drawEditorButton(p, QRectF(base + 262, 0, 97, 28), out, "缩小", "Zoom out", lit);
        }
        drawEditorButton(p, QRectF(393, 0, 122, 28), glyphFit, "适合整个图片", "Fit whole picture", false);
        // Drawn outside the loop because the lit copy starts at 907, not at 515 + 393 = 908; 907 +
        // 122 ends exactly at the sheet's width of 1029.
        drawEditorButton(p, QRectF(907, 0, 122, 28), glyphFit, "适合整个图片", "Fit whole picture", true);
    }
    save(one, "photo-buttons01.bmp");
    QImage two = canvas(456, 28, kPanel);
    {
        QPainter p(&two);
        p.setRenderHint(QPainter::Antialiasing);
        for (int lit = 0; lit < 2; ++lit) {
            // Each half is 228 wide, the second button's offset 131 plus its width 97, which makes
            // 456 for both looks.
            const int base = lit ? 228 : 0;
            drawEditorButton(p, QRectF(base + 0, 0, 97, 28), glyphCrop, "裁剪", "Crop", lit);
            drawEditorButton(p, QRectF(base + 131, 0, 97, 28), down, "下载到手机", "To handset", lit);
        }
    }
    save(two, "photo-buttons02.bmp");
}

void drawLogo(QPainter& p, QRectF r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kBlue);
    g.setColorAt(1, kTeal);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() * .22, r.width() * .22);
    const double w = r.width();
    p.setPen(strokePen(kWhite, w / 14));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r.left() + w * .32, r.top() + w * .16, w * .36, w * .68), w * .06, w * .06);
    p.drawLine(QPointF(r.left() + w * .44, r.top() + w * .72), QPointF(r.left() + w * .56, r.top() + w * .72));
}

void makeWindowSkin() {
    QImage bg = canvas(784, 534, kPanel);
    {
        QPainter p(&bg);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient title(0, 0, 0, 30);
        title.setColorAt(0, kNavyLight);
        title.setColorAt(1, kNavy);
        p.fillRect(0, 0, 784, 30, title);
        p.fillRect(0, 30, 784, 28, kBand);
        // Painted after the band and over its last row, 57, so the white header can begin at 58
        // without a gap.
        p.fillRect(0, 57, 784, 1, kLine);
        p.fillRect(0, 58, 784, 76, kWhite);
        text(p, QRectF(500, 66, 270, 30), "Lintora", uiFont(24, true), kNavy, Qt::AlignRight | Qt::AlignVCenter);
        text(p, QRectF(500, 96, 270, 20), QString::fromUtf8("手机助手 · Handset manager"), uiFont(12), kMuted,
             Qt::AlignRight | Qt::AlignVCenter);
        p.fillRect(0, 500, 784, 34, kBand);
        p.fillRect(0, 500, 784, 1, kLine);
        p.setPen(kNavy);
        // The outline comes last so the bands cannot cover it, and without a brush, since the
        // rectangle would otherwise fill the whole picture. From 0.5 to 783.5 the pen covers
        // exactly the outermost pixels.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 783, 533));
    }
    save(bg, "bg.bmp");

    QImage title = canvas(735, 30, kNavy);
    {
        QPainter p(&title);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 30);
        g.setColorAt(0, kNavyLight);
        g.setColorAt(1, kNavy);
        p.fillRect(0, 0, 735, 30, g);
        // The logo stands centred in the strip, 5 + 20 + 5 = 30 rows, and the caption starts at
        // 36, right of its edge at 28.
        drawLogo(p, QRectF(8, 5, 20, 20));
        text(p, QRectF(36, 0, 400, 30), "Vandrel VM-200 Lintora", uiFont(13, true), kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    }
    save(title, "title.bmp");

    QImage hide = canvas(22, 22, kNavy);
    {
        QPainter p(&hide);
        // The title strip's own gradient (30 pixels tall), so the button does not show as a box.
        QLinearGradient g(0, 0, 0, 30);
        g.setColorAt(0, kNavyLight);
        g.setColorAt(1, kNavy);
        p.fillRect(0, 0, 22, 22, g);
        p.fillRect(6, 14, 10, 2, kWhite);
    }
    save(hide, "btn-hide.bmp");

    QImage close = canvas(26, 22, kRed);
    {
        QPainter p(&close);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(strokePen(kWhite, 2));
        // The two strokes cross at (13, 11), the middle of the 26 by 22 button.
        p.drawLine(QPointF(9, 7), QPointF(17, 15));
        p.drawLine(QPointF(17, 7), QPointF(9, 15));
    }
    save(close, "btn-close.bmp");

    QImage strip = canvas(784, 48, kWhite);
    {
        QPainter p(&strip);
        // The height of 48 must match the span in toolbarGradient, or the button cells no longer
        // blend into the strip.
        p.fillRect(0, 0, 784, 48, toolbarGradient(0));
        p.fillRect(0, 0, 784, 1, kLine);
        p.fillRect(0, 47, 784, 1, kLine);
        // The strip spans the whole window: carry the window's outline across it.
        p.fillRect(0, 0, 1, 48, kNavy);
        // The side columns are painted after the two horizontal lines, so the corner pixels take
        // the outline's colour.
        p.fillRect(783, 0, 1, 48, kNavy);
    }
    save(strip, "toolbar-back.bmp");
}

void makeSplashAndLogos() {
    QImage splash = canvas(480, 240, kNavy);
    {
        QPainter p(&splash);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 480, 240);
        g.setColorAt(0, kNavy);
        g.setColorAt(1, kNavyLight);
        p.fillRect(0, 0, 480, 240, g);
        p.setPen(Qt::NoPen);
        // White at alpha 18 of 255, about 7 percent, only tints the gradient. The circle reaches
        // past the top and right edges and is clipped there.
        p.setBrush(QColor(0xff, 0xff, 0xff, 18));
        p.drawEllipse(QPointF(420, 40), 140, 140);
        drawLogo(p, QRectF(36, 60, 72, 72));
        text(p, QRectF(128, 58, 330, 44), "Lintora", uiFont(36, true), kWhite, Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(130, 100, 330, 26), QString::fromUtf8("手机助手"), uiFont(20), QColor(0xd6, 0xe4, 0xf5),
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(130, 126, 330, 20), "Handset manager", uiFont(14), QColor(0xa9, 0xc3, 0xe3), Qt::AlignLeft | Qt::AlignVCenter);
        // The line leaves the same margin of 36 on both sides: 36 + 408 + 36 = 480.
        p.fillRect(36, 176, 408, 2, kTeal);
        text(p, QRectF(36, 186, 408, 22), QString::fromUtf8("正在启动… · Starting…"), uiFont(12), QColor(0xa9, 0xc3, 0xe3),
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    save(splash, "splash.bmp");

    // Draws on a transparent ground so the area outside the rounded corners stays clear in the
    // icon file.
    auto logo = [](int side) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawLogo(p, QRectF(0, 0, side, side));
        return image;
    };
    save(logo(48), "tools.ico", "ICO");
    // The logo is laid over solid grey, which shows at its rounded corners, because the canvas
    // holds no transparency.
    QImage about = canvas(64, 64, QColor(0xf0, 0xf0, 0xf0));
    {
        QPainter p(&about);
        p.drawImage(0, 0, logo(64));
    }
    save(about, "about-logo.bmp");
    QImage small = canvas(32, 32, QColor(0xf0, 0xf0, 0xf0));
    {
        QPainter p(&small);
        p.drawImage(0, 0, logo(32));
    }
    save(small, "logo-32.bmp");

    // Both icons share the envelope shape and differ only in colour, blue for in and teal for out.
    // The flap lines meet at x 16, the middle of the icon.
    auto trayIcon = [](bool in) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(strokePen(in ? kBlue : kTeal, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(4, 8, 24, 18), 3, 3);
        p.drawLine(QPointF(4, 10), QPointF(16, 18));
        p.drawLine(QPointF(28, 10), QPointF(16, 18));
        return image;
    };
    save(trayIcon(true), "inbox.ico", "ICO");
    save(trayIcon(false), "outbox.ico", "ICO");
}

void makeProgressSkin() {
    QImage back = canvas(344, 95, kWhite);
    {
        QPainter p(&back);
        p.fillRect(0, 0, 344, 95, kPanel);
        p.fillRect(0, 0, 344, 4, kBlue);
        p.setPen(kLine);
        // Without antialiasing a 1 pixel pen covers one pixel more than the given width and
        // height, so 343 by 94 frames all 344 by 95. Drawn last, it also runs over the edge of the
        // blue stripe.
        p.drawRect(0, 0, 343, 94);
    }
    save(back, "connecting-back.bmp");
    QImage empty = canvas(306, 25, QColor(0xe2, 0xe8, 0xf0));
    {
        QPainter p(&empty);
        p.setPen(kLine);
        p.drawRect(0, 0, 305, 24);
    }
    save(empty, "connecting-bar0.bmp");
    // Has the same 306 by 25 size as the empty bar, so the two match pixel for pixel when one is
    // laid over the other.
    QImage full = canvas(306, 25, kBlue);
    {
        QPainter p(&full);
        QLinearGradient g(0, 0, 306, 0);
        g.setColorAt(0, kBlue);
        g.setColorAt(1, kTeal);
        p.fillRect(0, 0, 306, 25, g);
    }
    save(full, "connecting-bar100.bmp");
}

// Replaces an existing file and writes UTF-8 without line-end translation, so the bytes are the
// same on every platform. A file that cannot be opened ends the run, as in save; the destructor
// closes the file.
void writeText(const QString& name, const QString& content) {
    QFile file(g_out + "/" + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "corvane-artgen: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    file.write(content.toUtf8());
}

// Declared early because main calls it, while the body comes from HelpPages.inc, included after
// main. The definition there must also stand in an unnamed namespace, or it would be a different
// function.
void makeHelpPages();

}  // namespace

int main(int argc, char** argv) {
    // Must exist before any text is drawn, as Qt's fonts need it. It also takes Qt's own options,
    // such as -platform, out of argc, so the count below sees only the program's arguments.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane-artgen OUTPUT-FOLDER\n");
        // Status 2 marks wrong usage; failures to create or write something end with 1.
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    // mkpath creates missing parent folders too and succeeds when the folder is already there, so
    // a repeated run simply overwrites its files.
    if (!QDir().mkpath(g_out)) {
        std::fprintf(stderr, "corvane-artgen: cannot create %s\n", argv[1]);
        return 1;
    }
    // The steps share nothing but g_out and the constants, and each one builds its pictures from
    // scratch, so their order does not matter. A failing save or writeText ends the program in the
    // middle and leaves the earlier files in place.
    makeWindowSkin();
    makeNavSheet();
    makeButtonSheet();
    makeEditorSheets();
    makeSplashAndLogos();
    makeProgressSkin();
    makeHelpPages();
    return 0;
}

#include "HelpPages.inc"
