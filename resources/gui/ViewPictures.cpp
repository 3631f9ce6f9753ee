// Draws the pictures and icons of the practice view (":/gui/images/",
// ":/gui/icons/") at build time and writes the resource collection that
// lists them.
//   ViewPictures <output folder> <collection.qrc>
#include "PictureTools.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Turns a table of painter functions into PNG files and a matching Qt resource collection. The
// functions receive the painter and the picture's width and height; the square icons scale with
// the width alone, while pageTurn mixes in fixed pixel positions. renderPicture is called with the
// factor 1, so shapes are drawn at their final size and antialiasing is the only smoothing. main
// adds an entry to the collection after its picture has been saved and ends with code 1 at the
// first one that fails.
const QColor INK(60, 60, 70);
const QColor GLASS(235, 242, 255, 220);

// One row of the table in main. The alias is also the file's path below the output folder, so its
// subfolder must be one that main creates.
struct CPicture
{
    const char* szAlias; // path below the prefix
    int nW, nH;
    std::function<void(QPainter&, double, double)> draw;
};

// A magnifying glass filling a square of side s; sign +1 plus, -1 minus, 0 none.
void magnifier(QPainter& p, double s, int nSign)
{
    // The line width has a floor of 1.5 pixels, which takes effect below a side of about 17. At 24
    // it is 2.16, at 55 it is 4.95.
    const double r = 0.3 * s, cx = 0.4 * s, cy = 0.4 * s, w = std::max(1.5, 0.09 * s);
    p.setPen(QPen(INK, 2.2 * w, Qt::SolidLine, Qt::RoundCap));
    // Moving d right and down from the centre reaches the rim at 45 degrees, where the handle
    // starts. For s = 55, r is 16.5 and d about 11.7, so the handle runs from 33.7 to 49.5.
    const double d = r / std::sqrt(2.0);
    // Drawn before the glass, so that the rim covers the handle's thick round end.
    p.drawLine(QPointF(cx + d, cy + d), QPointF(0.9 * s, 0.9 * s));
    p.setPen(QPen(INK, w));
    p.setBrush(GLASS);
    p.drawEllipse(QPointF(cx, cy), r, r);
    if (nSign != 0) {
        p.setPen(QPen(INK, w, Qt::SolidLine, Qt::FlatCap));
        // Plus and minus share the horizontal bar; only plus adds the vertical one.
        p.drawLine(QPointF(cx - 0.55 * r, cy), QPointF(cx + 0.55 * r, cy));
        if (nSign > 0)
            p.drawLine(QPointF(cx, cy - 0.55 * r), QPointF(cx, cy + 0.55 * r));
    }
}

// A sheet of music whose lower right corner is being turned.
void pageTurn(QPainter& p, double w, double h)
{
    // At 66 x 64 this is 0.42 * 64 = 26.88. The cut then runs from (64, 35.12) to (37.12, 62).
    const double c = 0.42 * std::min(w, h); // size of the turned corner
    QPainterPath sheet;
    sheet.moveTo(2, 2);
    sheet.lineTo(w - 2, 2);
    sheet.lineTo(w - 2, h - 2 - c);
    sheet.lineTo(w - 2 - c, h - 2);
    sheet.lineTo(2, h - 2);
    sheet.closeSubpath();
    p.setPen(QPen(INK, 1.5));
    p.setBrush(QColor(255, 255, 250));
    p.drawPath(sheet);
    p.setPen(QPen(QColor(90, 90, 100), 1));
    // The five lines lie at y 10 to 30. These and the note heads are fixed pixels that suit the
    // size given in the table; they do not follow w and h downwards.
    for (int i = 0; i < 5; i++) {
        const double y = 10 + i * 5.0;
        p.drawLine(QPointF(8, y), QPointF(w - 8, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    // The heads sit in spaces of the staff: 26 between the lines at 25 and 30, 21 between those at
    // 20 and 25.
    p.drawEllipse(QPointF(18, 26), 3.2, 2.4);
    p.drawEllipse(QPointF(34, 21), 3.2, 2.4);
    QPainterPath fold;
    fold.moveTo(w - 2, h - 2 - c);
    // The curve joins the two ends of the sheet's cut, so fold and sheet meet without a gap. Its
    // third corner lies 0.8 * c in from the sheet's corner, on the paper, and looks like the
    // underside folded over.
    fold.quadTo(w - 2 - 0.55 * c, h - 2 - 0.55 * c, w - 2 - c, h - 2);
    fold.lineTo(w - 2 - 0.8 * c, h - 2 - 0.8 * c);
    fold.closeSubpath();
    p.setPen(QPen(INK, 1.5));
    p.setBrush(QColor(215, 220, 235));
    p.drawPath(fold);
    // The arrow that shows the turning.
    p.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    // drawPath also fills, even an open path. Without this the arrow's curve would be filled with
    // the fold's colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(w - 0.95 * c, h - 0.3 * c);
    arc.quadTo(w - 1.5 * c, h - 1.3 * c, w - 2.1 * c, h - 1.25 * c);
    p.drawPath(arc);
    // Both strokes of the arrowhead start at the curve's end point, so the three have to be moved
    // together.
    p.drawLine(QPointF(w - 2.1 * c, h - 1.25 * c), QPointF(w - 1.8 * c, h - 1.55 * c));
    p.drawLine(QPointF(w - 2.1 * c, h - 1.25 * c), QPointF(w - 1.75 * c, h - 1.02 * c));
}

// The unnamed height keeps the signature of CPicture::draw, so the function can stand in the table
// without a lambda.
void looping(QPainter& p, double s, double)
{
    p.setPen(QPen(INK, 0.1 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF r(0.15 * s, 0.25 * s, 0.7 * s, 0.5 * s);
    // From 30 over 280 degrees counterclockwise, which leaves an opening of 80 degrees at the
    // right for the arrowhead.
    p.drawArc(r, 30 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    // A reference point, not a corner: the three corners are offsets from it, at (0.94, 0.3),
    // (0.72, 0.18) and (0.76, 0.42) of s.
    const QPointF tip(0.82 * s, 0.3 * s);
    QPolygonF head;
    head << tip + QPointF(0.12 * s, 0.0) << tip + QPointF(-0.1 * s, -0.12 * s) << tip + QPointF(-0.06 * s, 0.12 * s);
    p.drawPolygon(head);
}

void punching(QPainter& p, double s, double)
{
    p.setPen(QPen(INK, 0.08 * s));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(0.15 * s, 0.2 * s), QPointF(0.15 * s, 0.8 * s));
    p.drawLine(QPointF(0.85 * s, 0.2 * s), QPointF(0.85 * s, 0.8 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    // The dot spans 0.28 to 0.72 and so keeps clear of the bars at 0.15 and 0.85.
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.22 * s, 0.22 * s);
}

void expandSmall(QPainter& p, double s, double)
{
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    QPolygonF tri;
    // The apex at 0.3 is above the base at 0.65, so this triangle points up.
    tri << QPointF(0.2 * s, 0.65 * s) << QPointF(0.8 * s, 0.65 * s) << QPointF(0.5 * s, 0.3 * s);
    p.drawPolygon(tri);
}

// A loudspeaker with two sound waves.
void volume(QPainter& p, double s, double)
{
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    QPolygonF cone;
    cone << QPointF(0.1 * s, 0.38 * s) << QPointF(0.28 * s, 0.38 * s) << QPointF(0.5 * s, 0.18 * s)
         << QPointF(0.5 * s, 0.82 * s) << QPointF(0.28 * s, 0.62 * s) << QPointF(0.1 * s, 0.62 * s);
    p.drawPolygon(cone);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(INK, 0.07 * s, Qt::SolidLine, Qt::RoundCap));
    // The waves are centred on the cone's straight edge and reach x 0.64 and 0.78.
    for (double r : {0.14, 0.28})
        p.drawArc(QRectF(0.5 * s - r * s, 0.5 * s - r * s, 2 * r * s, 2 * r * s), -45 * 16, 90 * 16);
}

// A quaver: the instrument.
void instr(QPainter& p, double s, double)
{
    // Same proportions as instr in SoundPictures.cpp; a change in one makes the two notes differ.
    p.setPen(QPen(INK, 0.08 * s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(0.62 * s, 0.72 * s), QPointF(0.62 * s, 0.12 * s));
    p.drawLine(QPointF(0.62 * s, 0.14 * s), QPointF(0.85 * s, 0.36 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    p.save();
    p.translate(0.46 * s, 0.74 * s);
    p.rotate(-25);
    p.drawEllipse(QPointF(0, 0), 0.19 * s, 0.13 * s);
    p.restore();
}

// An eye: the view.
void view(QPainter& p, double s, double)
{
    QPainterPath eye;
    eye.moveTo(0.08 * s, 0.5 * s);
    // A quadratic curve goes only halfway to its control point: the lids reach y 0.275 and 0.725,
    // not 0.05 and 0.95. The iris from 0.33 to 0.67 therefore fits between them.
    eye.quadTo(0.5 * s, 0.05 * s, 0.92 * s, 0.5 * s);
    eye.quadTo(0.5 * s, 0.95 * s, 0.08 * s, 0.5 * s);
    p.setPen(QPen(INK, 0.07 * s));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.17 * s, 0.17 * s);
}

// Keys of a keyboard, either narrowing to the right (linear frequency) or
// even (linear pitch).
void clavAxis(QPainter& p, double s, bool bLinFrq)
{
    // Left borders of the white keys, closed by the right end of the keyboard. There is one more
    // border than keys.
    std::vector<double> x;
    double pos = 0.06 * s, w = bLinFrq ? 0.3 * s : 0.175 * s;
    // Stops 0.02 * s before the end so that no sliver of a key remains: the even steps would
    // otherwise add a border at 0.935, just before 0.94. Both kinds come out with five keys. The
    // shrinking widths must still add up to more than 0.86 * s, or the loop would not end; 0.3 /
    // (1 - 0.72) gives about 1.07.
    while (pos < 0.94 * s - 0.02 * s) {
        x.push_back(pos);
        pos += w;
        if (bLinFrq)
            w *= 0.72;
    }
    x.push_back(0.94 * s);
    p.setPen(QPen(INK, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.06 * s, 0.15 * s, 0.88 * s, 0.7 * s));
    // The first and last borders are skipped, as the frame already draws them.
    for (size_t i = 1; i + 1 < x.size(); i++)
        p.drawLine(QPointF(x[i], 0.15 * s), QPointF(x[i], 0.85 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    // A black key on every second inner border, here 1 and 3. Its width is half that of the white
    // key to its right, so it narrows along with the keys; the loop's bound guarantees that x[i +
    // 1] exists.
    for (size_t i = 1; i + 1 < x.size(); i += 2) {
        const double bw = 0.5 * (x[i + 1] - x[i]);
        p.drawRect(QRectF(x[i] - 0.5 * bw, 0.15 * s, bw, 0.4 * s));
    }
}

// A small triangle pointing down (expand) or up (reduce).
void triangle(QPainter& p, double s, bool bDown)
{
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    QPolygonF tri;
    // The two shapes mirror each other about the middle: 0.3 and 0.75 become 0.7 and 0.25.
    if (bDown)
        tri << QPointF(0.15 * s, 0.3 * s) << QPointF(0.85 * s, 0.3 * s) << QPointF(0.5 * s, 0.75 * s);
    else
        tri << QPointF(0.15 * s, 0.7 * s) << QPointF(0.85 * s, 0.7 * s) << QPointF(0.5 * s, 0.25 * s);
    p.drawPolygon(tri);
}

} // namespace

int main(int argc, char* argv[])
{
    // Takes Qt's own options out of argc and argv, so it has to come before the check of the
    // count.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ViewPictures <output folder> <collection.qrc>\n");
        return 2;
    }
    const QString sDir = QString::fromLocal8Bit(argv[1]);
    // renderPicture only saves and would fail if the folder were absent.
    QDir().mkpath(sDir + "/images");
    QDir().mkpath(sDir + "/icons");
    const std::vector<CPicture> pictures = {
        {"images/zoom.png", 55, 55, [](QPainter& p, double s, double) { magnifier(p, s, 0); }},
        {"images/pageTurn.png", 66, 64, pageTurn},
        {"icons/zoomIn.png", 24, 24, [](QPainter& p, double s, double) { magnifier(p, s, 1); }},
        {"icons/zoomOut.png", 24, 24, [](QPainter& p, double s, double) { magnifier(p, s, -1); }},
        {"icons/soundLooping.png", 24, 24, looping},
        {"icons/soundPunching.png", 24, 24, punching},
        {"icons/expandSmall.png", 16, 16, expandSmall},
        {"icons/volume.png", 16, 16, volume},
        {"icons/instr.png", 16, 16, instr},
        {"icons/view.png", 16, 16, view},
        {"icons/clavLinFrq.png", 24, 24, [](QPainter& p, double s, double) { clavAxis(p, s, true); }},
        {"icons/clavLinPitch.png", 24, 24, [](QPainter& p, double s, double) { clavAxis(p, s, false); }},
        {"icons/expand.png", 12, 12, [](QPainter& p, double s, double) { triangle(p, s, true); }},
        {"icons/reduce.png", 12, 12, [](QPainter& p, double s, double) { triangle(p, s, false); }},
    };
    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&qrc);
    // One prefix is enough, because the aliases carry images/ or icons/ themselves.
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/gui\">\n";
    for (const CPicture& pic : pictures) {
        const QString sFile = sDir + "/" + pic.szAlias;
        // The sizes arrive as int and are converted to the double parameters of draw. A table size
        // is thus also the coordinate range the function paints in.
        if (!renderPicture(sFile, pic.nW, pic.nH, 1, pic.draw))
            return 1;
        // The stream goes out of scope before the file does and flushes what it still holds.
        out << "    <file alias=\"" << pic.szAlias << "\">" << sFile << "</file>\n";
    }
    out << "  </qresource>\n</RCC>\n";
    return 0;
}
