// Draws the icons of the sound tool bar, the sound panel and the MIDI sound
// dialogs at build time and writes the resource collection that lists them.
//   SoundPictures <output folder> <collection.qrc>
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

// Paints a fixed set of square icons with QPainter and lists them in a Qt resource collection. The
// painter functions work in fractions of the side length s, mostly through pt, so one function
// suits different icon sizes. main puts them into two tables, one per resource prefix, and hands
// each entry to renderPicture, which draws at four times the size and scales down. An entry joins
// the collection once its PNG is saved; the first picture that cannot be saved ends the run with
// code 1.
const QColor INK(50, 50, 60);
const QColor PLAY(0, 150, 0);
const QColor REC(220, 0, 0);
const QColor BLUE(0, 90, 200);
const QColor TONE(170, 70, 170);

// One row of the tables in main. draw receives the side of the enlarged canvas, not nSize: a 24
// pixel icon is drawn with s = 96.
struct CPicture
{
    const char* szPath; // below the prefix
    int nSize;
    std::function<void(QPainter&, double)> draw;
};

// Turns fractions of the side into canvas pixels, with y growing downwards: pt(128, 0.5, 0.25) is
// (64, 32).
QPointF pt(double s, double x, double y)
{
    return QPointF(x * s, y * s);
}

// The stop square drawn over the running state of an action.
void stopSquare(QPainter& p, double s)
{
    // Covers 0.56 to 0.92 in both directions, the lower right corner. It must be drawn after the
    // action's own picture, or that would paint over it.
    p.setPen(QPen(INK, 0.03 * s));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(pt(s, 0.56, 0.56), QSizeF(0.36 * s, 0.36 * s)));
}

void rewindSign(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(BLUE);
    // The bar ends at 0.23 and the triangle's tip starts at 0.28, so a narrow gap keeps them apart
    // after scaling down.
    p.drawRect(QRectF(pt(s, 0.15, 0.22), QSizeF(0.08 * s, 0.56 * s)));
    QPolygonF tri;
    tri << pt(s, 0.8, 0.22) << pt(s, 0.28, 0.5) << pt(s, 0.8, 0.78);
    p.drawPolygon(tri);
}

void mouse(QPainter& p, double s, bool bStop)
{
    p.setPen(QPen(INK, 0.05 * s));
    p.setBrush(QColor(235, 235, 245));
    p.drawRoundedRect(QRectF(pt(s, 0.28, 0.12), QSizeF(0.44 * s, 0.7 * s)), 0.2 * s, 0.2 * s);
    p.drawLine(pt(s, 0.5, 0.12), pt(s, 0.5, 0.38));
    p.drawLine(pt(s, 0.28, 0.38), pt(s, 0.72, 0.38));
    p.setPen(QPen(BLUE, 0.05 * s, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. From 90
    // over 180 degrees gives the left half of the ellipse, a curve beside the mouse.
    p.drawArc(QRectF(pt(s, 0.02, 0.3), QSizeF(0.2 * s, 0.3 * s)), 90 * 16, 180 * 16);
    if (bStop)
        stopSquare(p, s);
}

// A metronome-like tempo sign; nDir -1 slower, +1 faster, 0 neutral.
void tempo(QPainter& p, double s, int nDir)
{
    QPolygonF body;
    body << pt(s, 0.35, 0.1) << pt(s, 0.55, 0.1) << pt(s, 0.72, 0.9) << pt(s, 0.18, 0.9);
    p.setPen(QPen(INK, 0.04 * s));
    p.setBrush(QColor(200, 150, 90));
    p.drawPolygon(body);
    p.setPen(QPen(INK, 0.05 * s, Qt::SolidLine, Qt::RoundCap));
    // The pendulum's upper end at x 0.62 leans out past the sloping side of the body, which is
    // near 0.58 at that height.
    p.drawLine(pt(s, 0.45, 0.8), pt(s, 0.62, 0.22));
    if (nDir == 0)
        return;
    const QColor col = nDir > 0 ? PLAY : REC;
    p.setPen(QPen(col, 0.08 * s, Qt::SolidLine, Qt::RoundCap));
    // The arrow runs from y0 to its tip y1, and a smaller y is higher. Faster goes from 0.62 up to
    // 0.2 with the arms ending at 0.32; slower goes from 0.2 down to 0.62 with the arms ending at
    // 0.5.
    const double y0 = nDir > 0 ? 0.62 : 0.2, y1 = nDir > 0 ? 0.2 : 0.62;
    p.drawLine(pt(s, 0.85, y0), pt(s, 0.85, y1));
    p.drawLine(pt(s, 0.85, y1), pt(s, 0.73, y1 + (nDir > 0 ? 0.12 : -0.12)));
    p.drawLine(pt(s, 0.85, y1), pt(s, 0.97, y1 + (nDir > 0 ? 0.12 : -0.12)));
}

// Tempo back to the recording tempo: a red dot with a return arrow.
void tempoResetRec(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(REC);
    p.drawEllipse(pt(s, 0.7, 0.62), 0.18 * s, 0.18 * s);
    p.setPen(QPen(BLUE, 0.09 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Starts at the right side, passes over the top and ends 20 degrees below the left side.
    p.drawArc(QRectF(pt(s, 0.12, 0.18), QSizeF(0.5 * s, 0.5 * s)), 0, 200 * 16);
    p.drawLine(pt(s, 0.13, 0.38), pt(s, 0.08, 0.56));
    p.drawLine(pt(s, 0.13, 0.38), pt(s, 0.3, 0.48));
}

void resetSign(QPainter& p, double s)
{
    p.setPen(QPen(BLUE, 0.1 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Runs from 60 to 340 degrees and leaves a gap of 80 degrees at the right. The arrowhead below
    // sits on the starting point: 0.5 + 0.3 * cos 60 = 0.65 and 0.5 - 0.3 * sin 60 = 0.24. A
    // change of the start angle or the radius has to move it too.
    p.drawArc(QRectF(pt(s, 0.2, 0.2), QSizeF(0.6 * s, 0.6 * s)), 60 * 16, 280 * 16);
    p.drawLine(pt(s, 0.65, 0.24), pt(s, 0.72, 0.06));
    p.drawLine(pt(s, 0.65, 0.24), pt(s, 0.85, 0.3));
}

// Make the current tempo the recording tempo: an arrow into a red dot.
void recTempoSet(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(REC);
    p.drawEllipse(pt(s, 0.7, 0.5), 0.2 * s, 0.2 * s);
    p.setPen(QPen(PLAY, 0.1 * s, Qt::SolidLine, Qt::RoundCap));
    // The tip stops at 0.45; its round cap adds half the pen width, 0.05, and so just reaches the
    // dot's left edge at 0.5.
    p.drawLine(pt(s, 0.1, 0.5), pt(s, 0.45, 0.5));
    p.drawLine(pt(s, 0.45, 0.5), pt(s, 0.32, 0.36));
    p.drawLine(pt(s, 0.45, 0.5), pt(s, 0.32, 0.64));
}

// Unlike pt, x and y are already canvas pixels, so callers multiply them by s themselves. They
// give the centre of the head; the stem rises 0.5 * s from there.
void noteHead(QPainter& p, double s, double x, double y, const QColor& col)
{
    p.setPen(QPen(col, 0.07 * s));
    p.drawLine(QPointF(x + 0.11 * s, y), QPointF(x + 0.11 * s, y - 0.5 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // Turning about the head's centre needs the origin moved there first. restore takes both
    // changes back, or later shapes would be shifted and tilted as well.
    p.save();
    p.translate(x, y);
    p.rotate(-25);
    p.drawEllipse(QPointF(0, 0), 0.13 * s, 0.09 * s);
    p.restore();
}

void specTones(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(TONE);
    p.drawRect(QRectF(pt(s, 0.05, 0.7), QSizeF(0.4 * s, 0.14 * s)));
    p.drawRect(QRectF(pt(s, 0.5, 0.45), QSizeF(0.45 * s, 0.14 * s)));
    // Drawn last, so the stem at x 0.66 stays visible where it crosses the right bar.
    noteHead(p, s, 0.55 * s, 0.78 * s, INK);
}

void accompaniment(QPainter& p, double s)
{
    // Two heads with the same x share their stem line: the pieces from 0.8 to 0.3 and from 0.62 to
    // 0.12 merge into one stem, which makes a chord.
    noteHead(p, s, 0.2 * s, 0.8 * s, INK);
    noteHead(p, s, 0.2 * s, 0.62 * s, INK);
    noteHead(p, s, 0.6 * s, 0.72 * s, QColor(90, 90, 150));
    noteHead(p, s, 0.6 * s, 0.5 * s, QColor(90, 90, 150));
}

// An eighth note, as the keyboards' instrument button shows it; bChanged
// adds a red dot (an own instrument instead of the template's).
void instr(QPainter& p, double s, bool bChanged)
{
    // Flat caps end the lines exactly at their points, so the stem does not grow beyond 0.12 at
    // the top.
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
    // restore has brought back the state without a pen, so the dot gets no outline.
    if (bChanged) {
        p.setBrush(REC);
        p.drawEllipse(pt(s, 0.8, 0.8), 0.18 * s, 0.18 * s);
    }
}

// A loudspeaker with sound waves (the test buttons).
void speaker(QPainter& p, double s)
{
    QPolygonF body;
    body << pt(s, 0.1, 0.38) << pt(s, 0.28, 0.38) << pt(s, 0.5, 0.18) << pt(s, 0.5, 0.82) << pt(s, 0.28, 0.62)
         << pt(s, 0.1, 0.62);
    p.setPen(QPen(INK, 0.04 * s));
    p.setBrush(QColor(90, 90, 100));
    p.drawPolygon(body);
    p.setPen(QPen(BLUE, 0.06 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two arcs of 90 degrees around the centre, facing right; they reach x 0.66 and 0.8, clear of
    // the body that ends at 0.5.
    for (double r : {0.16, 0.3})
        p.drawArc(QRectF(pt(s, 0.5 - r, 0.5 - r), QSizeF(2 * r * s, 2 * r * s)), -45 * 16, 90 * 16);
}

void folder(QPainter& p, double s)
{
    p.setPen(QPen(QColor(150, 110, 20), 0.05 * s));
    p.setBrush(QColor(240, 200, 90));
    QPolygonF f;
    // The first four points form the tab: its top at 0.22 slopes down to the folder's edge at
    // 0.32.
    f << pt(s, 0.08, 0.22) << pt(s, 0.4, 0.22) << pt(s, 0.48, 0.32) << pt(s, 0.92, 0.32) << pt(s, 0.92, 0.82)
      << pt(s, 0.08, 0.82);
    p.drawPolygon(f);
}

} // namespace

int main(int argc, char* argv[])
{
    // Created before argc is checked, because Qt takes the options it knows, such as -platform,
    // out of argc and argv. The check then counts just the program name and the two paths.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: SoundPictures <output folder> <collection.qrc>\n");
        return 2;
    }
    const QString sDir = QString::fromLocal8Bit(argv[1]);
    // Saving an image does not create folders, so both must exist beforehand. mkpath also succeeds
    // if they are already there.
    QDir().mkpath(sDir + "/gui");
    QDir().mkpath(sDir + "/include");
    // Functions that take only the painter and the side go in directly; those with a further
    // argument are wrapped in a lambda that fixes it.
    const std::vector<CPicture> gui = {
        {"soundRewind.png", 32, rewindSign},
        {"soundMouse.png", 32, [](QPainter& p, double s) { mouse(p, s, false); }},
        {"soundMouseStop.png", 32, [](QPainter& p, double s) { mouse(p, s, true); }},
        {"soundTempo.png", 32, [](QPainter& p, double s) { tempo(p, s, 0); }},
        {"soundTempoDown.png", 32, [](QPainter& p, double s) { tempo(p, s, -1); }},
        {"soundTempoUp.png", 32, [](QPainter& p, double s) { tempo(p, s, 1); }},
        {"soundTempoResetRec.png", 24, tempoResetRec},
        {"reset.png", 24, resetSign},
        {"soundRecTempoSet.png", 24, recTempoSet},
        {"specTones.png", 24, specTones},
        {"accompaniment.png", 24, accompaniment},
        {"instrChanged.png", 16, [](QPainter& p, double s) { instr(p, s, true); }},
    };
    const std::vector<CPicture> include = {
        {"sound.png", 24, speaker},
        {"midiGroup.png", 16, folder},
        {"midiInstr.png", 16, [](QPainter& p, double s) { instr(p, s, false); }},
    };
    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    // Declared after qrc and so destroyed before it: the stream flushes its buffer while the file
    // is still open, on the early return too.
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    // The name serves both as the folder below sDir and as the first part of the resource prefix.
    // The pointers avoid copying the tables.
    const std::pair<const char*, const std::vector<CPicture>*> groups[] = {{"gui", &gui}, {"include", &include}};
    for (const auto& g : groups) {
        out << "  <qresource prefix=\"/" << g.first << "/icons\">\n";
        for (const CPicture& pic : *g.second) {
            const QString sFile = sDir + "/" + g.first + "/" + pic.szPath;
            // The canvas is square, so its height is ignored. The factor 4 turns a pen of 0.05 * s
            // on a 24 pixel icon into 4.8 pixels, which scale down to 1.2.
            if (!renderPicture(sFile, pic.nSize, pic.nSize, 4,
                               [&pic](QPainter& p, int nBig, int) { pic.draw(p, nBig); }))
                return 1;
            // With the prefix, the alias gives the name used at run time, such as
            // :/gui/icons/reset.png. rcc looks up a relative file path from the collection's own
            // folder.
            out << "    <file alias=\"" << pic.szPath << "\">" << sFile << "</file>\n";
        }
        out << "  </qresource>\n";
    }
    out << "</RCC>\n";
    return 0;
}
