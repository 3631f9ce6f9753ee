// Draws the course dialog's pictures at build time and writes the resource
// collection that lists them: the companion book's cover (":/gui/images/")
// and the icons of the user buttons (":/gui/icons/"); the reset action
// uses the sound controls' reset icon.
//   CoursePictures <output folder> <collection.qrc>
#include "PictureTools.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Draws three small icons and a book cover with QPainter and lists them in a resource collection
// under two prefixes. Each drawing function works in fractions of the canvas size it is given, so
// it does not depend on the final pixel size. main holds a table that pairs names and sizes with
// these functions, hands each row to renderPicture, and writes the picture's entry only after that
// call reports success. The painter's pen and brush carry over from one step to the next, so the
// drawing order matters.
const QColor INK(60, 60, 70);
const QColor ARROW(30, 110, 200);
const QColor PAPER(250, 250, 245);

struct CPicture
{
    // Selects the resource group and also begins the output file's name. main walks just these two
    // values, so a row with another prefix would be left out without a message.
    const char* szPrefix; // "icons" or "images"
    const char* szAlias;  // file name below the prefix
    int nW, nH;
    // Receives width and height; the icon functions ignore the second, as their canvases are
    // square.
    std::function<void(QPainter&, double, double)> draw; // on a canvas w x h
};

// A sheet of paper with a folded corner and three lines of text.
void sheet(QPainter& p, double x, double y, double w, double h)
{
    const double f = 0.3 * w;
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - f, y);
    path.lineTo(x + w, y + f);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(QPen(INK, 0.06 * w));
    p.setBrush(PAPER);
    p.drawPath(path);
    p.setPen(QPen(QColor(150, 150, 160), 0.06 * w));
    for (int i = 0; i < 3; ++i) {
        // For a height of 100 the lines lie 45, 62 and 79 below the sheet's top.
        const double ly = y + h * (0.45 + 0.17 * i);
        p.drawLine(QPointF(x + 0.18 * w, ly), QPointF(x + 0.82 * w, ly));
    }
}

// A thick arrow from a to b.
void arrow(QPainter& p, QPointF a, QPointF b, double width)
{
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    // u points along the arrow and n across it: for an arrow to the right, u is (1, 0) and n is
    // (0, 1). The two ends must differ, because the length is a divisor.
    const QPointF u = d / len, n(-u.y(), u.x());
    const double head = 2.2 * width;
    // The head takes 2.2 widths off the arrow's length, so a and b must lie further apart than
    // that. Its base is 3.3 widths across.
    const QPointF base = b - u * head;
    QPainterPath path;
    path.moveTo(a + n * width / 2);
    path.lineTo(base + n * width / 2);
    path.lineTo(base + n * head * 0.75);
    path.lineTo(b);
    path.lineTo(base - n * head * 0.75);
    path.lineTo(base - n * width / 2);
    path.lineTo(a - n * width / 2);
    path.closeSubpath();
    p.setPen(QPen(ARROW.darker(140), width * 0.25));
    p.setBrush(ARROW);
    p.drawPath(path);
}

void exportIcon(QPainter& p, double s, double)
{
    // The sheet comes first so that the arrow covers it. The arrow starts on the sheet and ends at
    // 0.96, beyond the sheet's edge at 0.66.
    sheet(p, 0.08 * s, 0.06 * s, 0.58 * s, 0.8 * s);
    arrow(p, QPointF(0.36 * s, 0.62 * s), QPointF(0.96 * s, 0.62 * s), 0.16 * s);
}

void importIcon(QPainter& p, double s, double)
{
    sheet(p, 0.36 * s, 0.06 * s, 0.58 * s, 0.8 * s);
    // Here the arrow starts left of the sheet, which begins at 0.36, and its tip ends on it at
    // 0.64.
    arrow(p, QPointF(0.02 * s, 0.62 * s), QPointF(0.64 * s, 0.62 * s), 0.16 * s);
}

// A pencil writing on a line.
void renameIcon(QPainter& p, double s, double)
{
    p.setPen(QPen(INK, 0.07 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.06 * s, 0.9 * s), QPointF(0.94 * s, 0.9 * s));
    p.save();
    // The pencil is drawn lying along the x axis with its point at the origin; the turn by -45
    // degrees then raises its far end to the right. save and restore confine this to the pencil.
    p.translate(0.22 * s, 0.76 * s);
    p.rotate(-45);
    const double L = 0.82 * s, W = 0.2 * s;
    QPainterPath tip;
    tip.moveTo(0, 0);
    tip.lineTo(0.22 * s, -W / 2);
    tip.lineTo(0.22 * s, W / 2);
    tip.closeSubpath();
    p.setPen(QPen(INK, 0.04 * s));
    p.setBrush(QColor(240, 210, 160));
    p.drawPath(tip);
    p.setBrush(QColor(250, 190, 40));
    // The shaft runs from 0.22 to 0.68 (0.22 + 0.82 - 0.36), exactly where the eraser begins,
    // which ends at L, 0.82.
    p.drawRect(QRectF(0.22 * s, -W / 2, L - 0.36 * s, W));
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(L - 0.14 * s, -W / 2, 0.14 * s, W));
    p.setBrush(INK);
    p.drawEllipse(QPointF(0.03 * s, 0), 0.035 * s, 0.035 * s);
    p.restore();
}

// The companion book's cover: its title over a staff with a rising melody.
void cover(QPainter& p, double w, double h)
{
    QLinearGradient bg(0, 0, w, h);
    bg.setColorAt(0, QColor(28, 58, 110));
    bg.setColorAt(1, QColor(14, 30, 64));
    p.fillRect(QRectF(0, 0, w, h), bg);
    // The spine's shadow and a light band along the top.
    QLinearGradient spine(0, 0, 0.08 * w, 0);
    spine.setColorAt(0, QColor(0, 0, 0, 120));
    spine.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 0.08 * w, h), spine);
    const QColor gold(232, 196, 104);
    p.setPen(QPen(gold, 0.006 * w));
    // Without this the frame's rectangle would be filled with whatever brush is set and could hide
    // the background.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.1 * w, 0.04 * h, 0.84 * w, 0.92 * h));

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(int(0.115 * w));
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 0.006 * w);
    p.setFont(title);
    p.setPen(gold);
    p.drawText(QRectF(0.1 * w, 0.1 * h, 0.84 * w, 0.16 * h), Qt::AlignCenter, QStringLiteral("VELMORA"));
    p.setPen(QPen(gold, 0.004 * w));
    p.drawLine(QPointF(0.3 * w, 0.27 * h), QPointF(0.74 * w, 0.27 * h));

    // A staff with a melody that climbs and comes home.
    const double x0 = 0.16 * w, x1 = 0.88 * w, top = 0.42 * h, gap = 0.028 * h;
    p.setPen(QPen(QColor(235, 235, 245), 0.004 * w));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(x0, top + i * gap), QPointF(x1, top + i * gap));
    p.drawLine(QPointF(x1, top), QPointF(x1, top + 4 * gap));
    // Heights in half line gaps above the bottom line: 0 lies on it, 4 on the middle line, and -2
    // a full gap below, on the ledger line.
    const int steps[] = {-2, -1, 0, 1, 2, 3, 4, 2, 0};
    const int nNotes = int(sizeof(steps) / sizeof(steps[0]));
    const double bottom = top + 4 * gap;
    for (int i = 0; i < nNotes; ++i) {
        // Nine notes have eight intervals. The first stands 0.07 w after the staff's start and the
        // last 0.05 w before its end, 0.075 w apart.
        const double x = x0 + 0.07 * w + i * (x1 - x0 - 0.12 * w) / (nNotes - 1);
        const double y = bottom - steps[i] * gap / 2;
        if (steps[i] <= -2) { // ledger line below the staff
            p.setPen(QPen(QColor(235, 235, 245), 0.004 * w));
            p.drawLine(QPointF(x - 0.035 * w, bottom + gap), QPointF(x + 0.035 * w, bottom + gap));
        }
        p.save();
        p.translate(x, y);
        p.rotate(-20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 245, 250));
        p.drawEllipse(QPointF(0, 0), 0.026 * w, 0.018 * w);
        // Ends the tilt before the stem is drawn, which must stay upright.
        p.restore();
        p.setPen(QPen(QColor(245, 245, 250), 0.005 * w));
        p.drawLine(QPointF(x + 0.024 * w, y - 0.004 * w), QPointF(x + 0.024 * w, y - 3.2 * gap));
    }

    // The publisher's line at the foot.
    QFont foot(QStringLiteral("DejaVu Sans"));
    foot.setPixelSize(int(0.05 * w));
    foot.setLetterSpacing(QFont::AbsoluteSpacing, 0.008 * w);
    p.setFont(foot);
    p.setPen(gold);
    p.drawText(QRectF(0.1 * w, 0.84 * h, 0.84 * w, 0.08 * h), Qt::AlignCenter, QStringLiteral("SORVANTA"));
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any text is drawn, as fonts depend on it. It also removes Qt's own options
    // from argc, so the count below sees only the program's arguments.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: CoursePictures <output folder> <collection.qrc>\n");
        return 2;
    }
    const QString sDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(sDir);
    const std::vector<CPicture> pictures = {
        {"icons", "rename.png", 24, 24, renameIcon},
        {"icons", "export.png", 24, 24, exportIcon},
        {"icons", "import.png", 24, 24, importIcon},
        {"images", "courseVarrel.png", 199, 280, cover},
    };
    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    // One pass for each prefix gathers its pictures in a single qresource element, whatever their
    // order in the table.
    for (const char* szPrefix : {"icons", "images"}) {
        out << "  <qresource prefix=\"/gui/" << szPrefix << "\">\n";
        for (const CPicture& pic : pictures) {
            if (QLatin1String(pic.szPrefix) != QLatin1String(szPrefix))
                continue;
            // The prefix in the file name keeps equal aliases of the two groups apart on disk:
            // rename.png is stored as icons_rename.png but loaded as :/gui/icons/rename.png.
            const QString sFile = sDir + "/" + szPrefix + "_" + pic.szAlias;
            if (!renderPicture(sFile, pic.nW, pic.nH, 4, pic.draw))
                return 1;
            out << "    <file alias=\"" << pic.szAlias << "\">" << sFile << "</file>\n";
        }
        out << "  </qresource>\n";
    }
    out << "</RCC>\n";
    return 0;
}
