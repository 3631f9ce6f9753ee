// Draws the icons of the display and notation panels (":/gui/icons/") at
// build time and writes the resource collection that lists them.
//   PanelPictures <output folder> <collection.qrc>
#include "PictureTools.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Draws a set of small square icons with QPainter and lists them in a resource collection under
// one prefix. The drawing functions take the canvas side s and place nearly everything in
// fractions of it. Related icons share a function and differ by its arguments, which lambdas in
// main's table bind, so that all rows fit the same draw signature. main passes each row to
// renderPicture and writes its entry after success. Functions set the pen and brush they need
// rather than restoring them.
const QColor INK(60, 60, 70);
const QColor BAND(170, 70, 170); // the semitone bands
const QColor CURVE(0, 0, 180);   // the sung curve
const QColor OK(0, 190, 0);
const QColor NOK(230, 0, 0);

struct CPicture
{
    // Also the file's name in the output folder, so two rows with the same alias would overwrite
    // each other's picture.
    const char* szAlias; // file name below the prefix
    int nSize;
    // The second argument is the canvas side that renderPicture reports, which need not equal
    // nSize.
    std::function<void(QPainter&, double)> draw;
};

void sign(QPainter& p, double s, bool bPlus)
{
    p.setPen(QPen(bPlus ? QColor(0, 140, 0) : QColor(200, 0, 0), 0.2 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.2 * s, 0.5 * s), QPointF(0.8 * s, 0.5 * s));
    if (bPlus)
        p.drawLine(QPointF(0.5 * s, 0.2 * s), QPointF(0.5 * s, 0.8 * s));
}

void triangleDown(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(INK);
    QPolygonF tri;
    tri << QPointF(0.2 * s, 0.35 * s) << QPointF(0.8 * s, 0.35 * s) << QPointF(0.5 * s, 0.7 * s);
    p.drawPolygon(tri);
}

void sun(QPainter& p, double s)
{
    const QPointF c(0.5 * s, 0.5 * s);
    p.setPen(QPen(QColor(120, 110, 40), 0.07 * s, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; i++) {
        const double a = i * M_PI / 4;
        // Eight rays, 45 degrees apart, run from 0.3 to 0.45 of the side. The disc's radius of 0.2
        // plus half its outline leaves a gap before them.
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 0.3 * s, c + QPointF(std::cos(a), std::sin(a)) * 0.45 * s);
    }
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(c, 0.2 * s, 0.2 * s);
}

// Keyboard keys lying as the background of the piano roll.
void keyboard(QPainter& p, double s)
{
    const int n = 7;
    // The keys share the height left after a margin of 1 at top and bottom: a side of 72 gives
    // keys 10 high. Margins and pen are fixed canvas units, not fractions.
    const double h = (s - 2) / n;
    p.setPen(QPen(INK, 1));
    for (int i = 0; i < n; i++) {
        const bool bBlack = i == 1 || i == 3 || i == 5;
        p.setBrush(bBlack ? QColor(90, 90, 100) : QColor(250, 250, 250));
        p.drawRect(QRectF(1.5, 1 + i * h, s - 3, h));
    }
}

void curve(QPainter& p, double s, const QColor& col, double dWidth)
{
    QPainterPath path;
    path.moveTo(0.08 * s, 0.7 * s);
    // One cubic curve with its control points far above and below, which gives the wave. dWidth is
    // a fraction of the side, like the coordinates.
    path.cubicTo(0.3 * s, 0.1 * s, 0.5 * s, 0.95 * s, 0.92 * s, 0.3 * s);
    p.setPen(QPen(col, dWidth * s, Qt::SolidLine, Qt::RoundCap));
    // An open path is filled too if a brush is set, which would turn the curve into a blob.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void noneSign(QPainter& p, double s)
{
    p.setPen(QPen(QColor(150, 150, 150), 0.1 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.32 * s, 0.32 * s);
    // The ends lie 0.23 from the centre in both directions, a distance of about 0.325, so the
    // stroke just meets the ring of radius 0.32.
    p.drawLine(QPointF(0.27 * s, 0.73 * s), QPointF(0.73 * s, 0.27 * s));
}

// Three semitone bands in the given colours, stepping upwards.
void bands(QPainter& p, double s, const std::vector<QColor>& cols)
{
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < cols.size(); i++) {
        p.setBrush(cols[i]);
        // Left edges are 0.05, 0.36 and 0.67, so the third band ends at 0.95. A fourth would start
        // at 0.98 and run out of the icon; more colours need narrower steps.
        p.drawRect(QRectF((0.05 + 0.31 * i) * s, (0.62 - 0.22 * i) * s, 0.28 * s, 0.18 * s));
    }
}

// A staff with two notes in the given colours.
void notes(QPainter& p, double s, const QColor& c1, const QColor& c2)
{
    // The lower limit of 1 keeps the staff lines from fading on a small canvas.
    p.setPen(QPen(INK, std::max(1.0, 0.035 * s)));
    for (int i = 0; i < 5; i++)
        p.drawLine(QPointF(0.04 * s, (0.25 + 0.13 * i) * s), QPointF(0.96 * s, (0.25 + 0.13 * i) * s));
    // x and y are the centre of the note head, already multiplied by s. The stem is drawn before
    // the head, which then covers its lower end.
    const auto note = [&](double x, double y, const QColor& c) {
        p.setPen(QPen(c, 0.07 * s));
        p.drawLine(QPointF(x + 0.11 * s, y), QPointF(x + 0.11 * s, y - 0.45 * s));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.save();
        p.translate(x, y);
        // Tilts the head about its own centre, as the origin was moved there; restore undoes both
        // for the next note.
        p.rotate(-25);
        p.drawEllipse(QPointF(0, 0), 0.13 * s, 0.085 * s);
        p.restore();
    };
    // The lines lie at 0.25, 0.38, 0.51, 0.64 and 0.77, so 0.71 falls into the lowest space and
    // 0.58 into the one above.
    note(0.3 * s, 0.71 * s, c1);
    note(0.68 * s, 0.58 * s, c2);
}

void metronome(QPainter& p, double s)
{
    QPolygonF body;
    body << QPointF(0.38 * s, 0.08 * s) << QPointF(0.62 * s, 0.08 * s) << QPointF(0.82 * s, 0.92 * s)
         << QPointF(0.18 * s, 0.92 * s);
    p.setPen(QPen(INK, 0.05 * s));
    p.setBrush(QColor(200, 150, 90));
    p.drawPolygon(body);
    p.setPen(QPen(INK, 0.06 * s, Qt::SolidLine, Qt::RoundCap));
    // Drawn after the body so that the pendulum lies on top of it.
    p.drawLine(QPointF(0.5 * s, 0.8 * s), QPointF(0.72 * s, 0.22 * s));
    p.setBrush(INK);
    p.drawRect(QRectF(0.62 * s, 0.36 * s, 0.1 * s, 0.08 * s));
}

void syllables(QPainter& p, double s, bool bAccent)
{
    // No family is given, so the letters come from the application's default font and can look
    // different on another build machine.
    QFont font;
    font.setPixelSize(int(0.5 * s));
    font.setBold(true);
    p.setFont(font);
    p.setPen(INK);
    p.drawText(QRectF(0, 0, 0.5 * s, s), Qt::AlignCenter, "La");
    // Only the second syllable changes colour; the first keeps INK in both variants.
    p.setPen(bAccent ? QColor(255, 0, 255) : INK);
    p.drawText(QRectF(0.5 * s, 0, 0.5 * s, s), Qt::AlignCenter, "la");
}

// A bar line with arrow heads: nDir -1 left, +1 right, 0 both.
void moveBar(QPainter& p, double s, int nDir)
{
    p.setPen(QPen(INK, 0.1 * s, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(0.5 * s, 0.1 * s), QPointF(0.5 * s, 0.9 * s));
    p.setPen(QPen(QColor(0, 90, 200), 0.08 * s, Qt::SolidLine, Qt::RoundCap));
    const double y = 0.5 * s;
    for (int d : {-1, 1}) {
        if (nDir != 0 && d != nDir)
            continue;
        // d mirrors the arrow: with 1 it runs from 0.6 to 0.92 and its head reaches back to 0.78;
        // with -1 it runs from 0.4 to 0.08 and back to 0.22.
        const double x0 = 0.5 * s + d * 0.1 * s, x1 = 0.5 * s + d * 0.42 * s;
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
        p.drawLine(QPointF(x1, y), QPointF(x1 - d * 0.14 * s, y - 0.14 * s));
        p.drawLine(QPointF(x1, y), QPointF(x1 - d * 0.14 * s, y + 0.14 * s));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Created before the count is checked, because it takes Qt's own options out of argc, and
    // before any drawing, because the syllables need fonts.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: PanelPictures <output folder> <collection.qrc>\n");
        return 2;
    }
    const QString sDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(sDir);
    // A local colour, so the lambdas that use it must capture it; the colours at namespace level
    // need no capture.
    const QColor mix(200, 160, 0);
    const std::vector<CPicture> pictures = {
        {"reduceSmall.png", 16, triangleDown},
        {"add.png", 24, [](QPainter& p, double s) { sign(p, s, true); }},
        {"remove.png", 24, [](QPainter& p, double s) { sign(p, s, false); }},
        {"brightness.png", 24, sun},
        {"backgrClav.png", 24, keyboard},
        {"songCurve.png", 24, [](QPainter& p, double s) { curve(p, s, CURVE, 0.12); }},
        {"none.png", 24, noneSign},
        {"songCurveThin.png", 24, [](QPainter& p, double s) { curve(p, s, QColor(64, 64, 64), 0.05); }},
        {"songCurveThick.png", 24, [](QPainter& p, double s) { curve(p, s, CURVE, 0.16); }},
        {"discrPitch.png", 24,
         [](QPainter& p, double s) {
             bands(p, s, {BAND, BAND, BAND});
         }},
        {"discrPitchNoRating.png", 24,
         [](QPainter& p, double s) {
             bands(p, s, {BAND, BAND, BAND});
         }},
        {"discrPitchColor2.png", 24,
         [](QPainter& p, double s) {
             bands(p, s, {OK, NOK, OK});
         }},
        {"discrPitchColorSmooth.png", 24,
         [mix](QPainter& p, double s) {
             // From green through the mixed colour to red, where the icon above has only the two
             // end colours.
             bands(p, s, {OK, mix, NOK});
         }},
        {"score.png", 24, [](QPainter& p, double s) { notes(p, s, INK, INK); }},
        {"scoreNoRating.png", 24, [](QPainter& p, double s) { notes(p, s, INK, INK); }},
        {"scoreColor2.png", 24, [](QPainter& p, double s) { notes(p, s, OK, NOK); }},
        {"scoreColorMix.png", 24, [mix](QPainter& p, double s) { notes(p, s, OK, mix); }},
        {"metronome.png", 24, metronome},
        {"lyrics.png", 24, [](QPainter& p, double s) { syllables(p, s, false); }},
        {"lyricsColAccent.png", 24, [](QPainter& p, double s) { syllables(p, s, true); }},
        {"moveBar.png", 20, [](QPainter& p, double s) { moveBar(p, s, 0); }},
        {"moveBarL.png", 20, [](QPainter& p, double s) { moveBar(p, s, -1); }},
        {"moveBarR.png", 20, [](QPainter& p, double s) { moveBar(p, s, 1); }},
    };
    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/gui/icons\">\n";
    for (const CPicture& pic : pictures) {
        const QString sFile = sDir + "/" + pic.szAlias;
        // Adapts the two signatures: renderPicture's callback receives width and height, but the
        // pictures are square and draw takes one side, so the second is dropped.
        if (!renderPicture(sFile, pic.nSize, pic.nSize, 4, [&pic](QPainter& p, int nBig, int) { pic.draw(p, nBig); }))
            return 1;
        // Reached only after the picture was written, so the collection does not name a picture
        // that failed.
        out << "    <file alias=\"" << pic.szAlias << "\">" << sFile << "</file>\n";
    }
    out << "  </qresource>\n</RCC>\n";
    return 0;
}
