// Draws the pictures of the sound set-up wizard (":/gui/images/...") and its
// action icons (":/gui/icons/...") at build time and writes the resource
// collection that lists them.
//   WizardPictures <output folder> <collection.qrc>
#include "HelpMenuEntries.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

namespace {

// Paints pictures and icons at their final size, saves them as PNG files and lists them in a Qt
// resource collection. Building blocks such as head, microphone, notes and staff are combined into
// larger scenes, mostly at fixed pixel positions, while the icons scale with a side length.
// pictures builds the table and measures the help menu's texts to size two of its entries, so the
// QGuiApplication must exist before it is called. main then draws entry by entry, gathers the
// collection in a string and writes it after the last picture has been saved.
const QColor INK(60, 60, 70);
const QColor LIT(255, 170, 40);
const QColor SKIN(238, 200, 170);
const QColor HAIR(110, 80, 50);
const QColor METAL(90, 95, 105);

// draw gets only the painter, not the size. Functions with fixed coordinates, and lambdas that
// pass a size on, have to agree with nW and nH of their row.
struct CPicture
{
    const char* szAlias; // file name below the prefix "/gui"
    int nW, nH;
    std::function<void(QPainter&)> draw;
};

// Three white keys with two black keys between them; nLit -1 none, 0 left,
// 1 middle, 2 right. The ball lands at x 11, 50 and 89 of the 100 pixels.
void keys(QPainter& p, int nLit)
{
    const double w = 100.0 / 3;
    p.setPen(QPen(INK, 1));
    for (int i = 0; i < 3; i++) {
        QLinearGradient g(0, 0, 0, 73);
        // With nLit -1 no index matches and the three keys stay white.
        g.setColorAt(0, i == nLit ? LIT.lighter(130) : QColor(255, 255, 255));
        g.setColorAt(1, i == nLit ? LIT : QColor(225, 225, 230));
        p.setBrush(g);
        // The inset of half a pixel puts the 1 pixel outline on whole pixels and inside the
        // picture: from 0.5 to 72.5 of the 73 pixels of height.
        p.drawRoundedRect(QRectF(i * w + 0.5, 0.5, w - 1, 72), 3, 3);
    }
    p.setBrush(QColor(35, 35, 40));
    // Centred on the borders between white keys, at about 33.3 and 66.7, and drawn after them to
    // lie on top. The first one covers x 24.3 to 42.3.
    for (int i = 1; i < 3; i++)
        p.drawRoundedRect(QRectF(i * w - 9, 0.5, 18, 44), 2, 2);
}

// c is the centre and r half the width; the head is 1.15 * r high above and below c.
void head(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(INK, 1.5));
    p.setBrush(SKIN);
    p.drawEllipse(c, r, r * 1.15);
    p.setBrush(HAIR);
    QPainterPath hair;
    hair.moveTo(c + QPointF(-r, -0.1 * r));
    // The first curve is the outer outline, the second returns as the hairline. A cubic curve with
    // both control points at -1.5 * r peaks at 0.25 * -0.1 + 0.75 * -1.5 = -1.15, exactly the top
    // of the head; the hairline peaks at -0.55 * r.
    hair.cubicTo(c + QPointF(-r, -1.5 * r), c + QPointF(r, -1.5 * r), c + QPointF(r, -0.1 * r));
    hair.cubicTo(c + QPointF(0.6 * r, -0.7 * r), c + QPointF(-0.6 * r, -0.7 * r), c + QPointF(-r, -0.1 * r));
    p.drawPath(hair);
    // Face turned right: an eye and an open, singing mouth.
    p.setBrush(INK);
    p.drawEllipse(c + QPointF(0.45 * r, -0.15 * r), 0.08 * r, 0.08 * r);
    p.setBrush(QColor(180, 60, 60));
    p.drawEllipse(c + QPointF(0.6 * r, 0.5 * r), 0.15 * r, 0.2 * r);
}

// top is the middle of the capsule's upper edge and s the unit of size; the whole reaches 1.6 * s
// down. The pen widths are fixed and do not shrink with s.
void microphone(QPainter& p, QPointF top, double s)
{
    p.setPen(QPen(INK, 1.5));
    p.setBrush(METAL);
    // The corner radius is half the width, which rounds both ends into semicircles.
    p.drawRoundedRect(QRectF(top.x() - 0.25 * s, top.y(), 0.5 * s, 0.7 * s), 0.25 * s, 0.25 * s);
    p.setPen(QPen(INK, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top + QPointF(0, 0.7 * s), top + QPointF(0, 1.6 * s));
}

// Two beamed notes. at is the centre of the left head; the right one sits 0.6 * s further right
// and 0.25 * s higher.
void notes(QPainter& p, QPointF at, double s, const QColor& col)
{
    p.setPen(QPen(col, 2));
    p.setBrush(col);
    for (int i = 0; i < 2; i++) {
        const QPointF h = at + QPointF(i * 0.6 * s, -i * 0.25 * s);
        p.drawEllipse(h, 0.18 * s, 0.13 * s);
        p.drawLine(h + QPointF(0.17 * s, 0), h + QPointF(0.17 * s, -0.8 * s));
    }
    // The beam joins the stems' upper ends: 0.17 + 0.6 = 0.77 and -0.8 - 0.25 = -1.05. It must
    // follow any change of the offsets in the loop.
    p.drawLine(at + QPointF(0.17 * s, -0.8 * s), at + QPointF(0.77 * s, -1.05 * s));
}

void headphonesPicture(QPainter& p)
{
    head(p, QPointF(70, 60), 32);
    // The headband and the two shells.
    p.setPen(QPen(METAL, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // From 20 to 160 degrees, over the top of the head. The ends run down into the shells, which
    // are drawn later and cover them.
    p.drawArc(QRectF(34, 18, 72, 76), 20 * 16, 140 * 16);
    p.setPen(QPen(INK, 1.5));
    p.setBrush(METAL);
    p.drawRoundedRect(QRectF(30, 48, 14, 28), 5, 5);
    p.drawRoundedRect(QRectF(96, 48, 12, 28), 5, 5);
    microphone(p, QPointF(150, 62), 26);
    notes(p, QPointF(118, 48), 22, QColor(0, 0, 180));
    p.setPen(QPen(QColor(0, 150, 0), 4, Qt::SolidLine, Qt::RoundCap));
    // Two strokes that share the point (200, 82) and form a green tick.
    p.drawLine(QPointF(190, 70), QPointF(200, 82));
    p.drawLine(QPointF(200, 82), QPointF(220, 52));
}

void speaker(QPainter& p, QRectF r)
{
    p.setPen(QPen(INK, 1.5));
    p.setBrush(QColor(120, 90, 60));
    p.drawRoundedRect(r, 3, 3);
    p.setBrush(QColor(40, 40, 45));
    // Both cones follow from the width. For the box of 34 x 60 at y 36, d is 23.8: the large cone
    // spans about y 67 to 91, the small one about 41 to 53, so they do not overlap.
    const double d = r.width() * 0.7;
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - d * 0.7), d / 2, d / 2);
    p.drawEllipse(QPointF(r.center().x(), r.top() + d * 0.45), d / 4, d / 4);
}

void speakersPicture(QPainter& p)
{
    head(p, QPointF(60, 60), 32);
    microphone(p, QPointF(102, 64), 22);
    notes(p, QPointF(120, 40), 18, QColor(0, 0, 180));
    speaker(p, QRectF(190, 36, 34, 60));
    // Distance between singer and speaker.
    p.setPen(QPen(QColor(150, 150, 160), 2, Qt::DashLine));
    // The line ends inside the arrowheads, at 128 between 124 and 132, so it does not stick out
    // beyond their tips.
    p.drawLine(QPointF(128, 100), QPointF(184, 100));
    p.setBrush(QColor(150, 150, 160));
    QPolygonF a1, a2;
    a1 << QPointF(124, 100) << QPointF(132, 96) << QPointF(132, 104);
    a2 << QPointF(188, 100) << QPointF(180, 96) << QPointF(180, 104);
    p.setPen(Qt::NoPen);
    p.drawPolygon(a1);
    p.drawPolygon(a2);
}

// y is the top line; the staff extends 4 * gap below it.
void staff(QPainter& p, double x0, double x1, double y, double gap, const QColor& col)
{
    p.setPen(QPen(col, 1));
    for (int i = 0; i < 5; i++)
        p.drawLine(QPointF(x0, y + i * gap), QPointF(x1, y + i * gap));
}

void backgroundPicture(QPainter& p, int w, int h)
{
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(214, 228, 250));
    g.setColorAt(1, QColor(250, 244, 226));
    p.fillRect(QRect(0, 0, w, h), g);
    // The alpha of 120 lets the gradient shine through the lines.
    const QColor line(150, 170, 210, 120);
    // Staves start at y 60, 170, 280 and 390 and are 28 pixels high. The fixed note positions
    // below put one pair under each staff, so the spacing of 110 and those positions belong
    // together.
    for (int k = 0; k < 4; k++)
        staff(p, 0, w, 60 + k * 110, 7, line);
    const QColor note(90, 110, 170, 150);
    notes(p, QPointF(28, 108), 26, note);
    notes(p, QPointF(60, 222), 26, note);
    notes(p, QPointF(24, 330), 26, note);
    notes(p, QPointF(70, 440), 26, note);
}

void cubePicture(QPainter& p)
{
    // The faces are built from these shared corners, and the lower ones are the same points moved
    // by down. The edges therefore meet exactly; the lowest corner is at 86 + 72 = 158.
    const QPointF top(80, 14), left(18, 50), right(142, 50), centre(80, 86);
    const QPointF down(0, 72);
    QPolygonF faceTop, faceLeft, faceRight;
    faceTop << top << right << centre << left;
    faceLeft << left << centre << centre + down << left + down;
    faceRight << centre << right << right + down << centre + down;
    p.setPen(QPen(INK, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 205, 90));
    p.drawPolygon(faceTop);
    p.setBrush(QColor(70, 120, 200));
    p.drawPolygon(faceLeft);
    p.setBrush(QColor(40, 80, 160));
    p.drawPolygon(faceRight);
    // A sung curve on the left face, notes on the right one.
    p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath curve;
    curve.moveTo(26, 100);
    curve.cubicTo(40, 70, 55, 130, 74, 100);
    // The brush still holds the right face's blue, and drawPath would fill the open curve with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    notes(p, QPointF(98, 128), 24, QColor(255, 255, 255));
}

// The help menu as the window shows it, with the getting-started entries
// and the video marked.
int helpMenuHeight(const HelpMenuEntry* pEntries, int n)
{
    // The 12 are 6 pixels of margin above and below. An entry takes 20 pixels and one with an
    // empty text, a separator, 9, the same steps as in helpMenuPicture; three entries and a
    // separator give 12 + 60 + 9 = 81.
    int h = 12;
    for (int i = 0; i < n; i++)
        h += pEntries[i].szText[0] ? 20 : 9;
    return h;
}

// The entries' font: the application's, at 13 pixels.
QFont helpMenuFont()
{
    // Used for measuring and for drawing alike, so the computed width fits the drawn text.
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    return font;
}

// Wide enough for the longest entry with its shortcut, and never narrower
// than nMinW: a translation or a renamed command must not be cut off.
int helpMenuWidth(const HelpMenuEntry* pEntries, int n, int nMinW)
{
    const QFontMetrics fm(helpMenuFont());
    int w = nMinW;
    for (int i = 0; i < n; i++) {
        const HelpMenuEntry& e = pEntries[i];
        // 26 pixels of indent before the text and 12 behind it. A shortcut adds its own width and
        // a gap of 16: texts of 200 and 50 pixels need 26 + 200 + 12 + 16 + 50 = 304, which
        // exceeds a minimum of 300.
        int nText = 26 + fm.horizontalAdvance(QString::fromUtf8(e.szText)) + 12;
        if (e.szShortcut[0])
            nText += 16 + fm.horizontalAdvance(QString::fromUtf8(e.szShortcut));
        w = std::max(w, nText);
    }
    return w;
}

// w and h must come from helpMenuWidth and helpMenuHeight for the same entries; nothing here
// checks whether the text fits.
void helpMenuPicture(QPainter& p, int w, int h, const HelpMenuEntry* pEntries, int n)
{
    p.fillRect(QRect(0, 0, w, h), QColor(250, 250, 250));
    p.setPen(QPen(QColor(160, 160, 170), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.setFont(helpMenuFont());
    // The upper margin, half of the 12 in helpMenuHeight.
    double y = 6;
    for (int i = 0; i < n; i++) {
        const HelpMenuEntry& e = pEntries[i];
        // A separator is a thin line near the middle of its 9 pixels. Its test for an empty text
        // has to stay the same as in helpMenuHeight.
        if (!e.szText[0]) {
            p.setPen(QPen(QColor(200, 200, 205), 1));
            p.drawLine(QPointF(6, y + 4), QPointF(w - 6, y + 4));
            y += 9;
            continue;
        }
        if (e.bMarked) {
            // The highlight comes before the text, which would otherwise be covered. The dot at x
            // 14 fits into the indent left of 26.
            p.fillRect(QRectF(3, y, w - 6, 20), QColor(255, 235, 150));
            p.setPen(QPen(QColor(60, 110, 200), 1));
            p.setBrush(QColor(60, 110, 200));
            p.drawEllipse(QPointF(14, y + 10), 5, 5);
        }
        // Set for each entry, because separators and marks leave their own pen behind.
        p.setPen(QPen(e.bMarked ? QColor(20, 20, 20) : QColor(110, 110, 115), 1));
        p.drawText(QRectF(26, y, w - 34, 20), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(e.szText));
        // Text and shortcut share one rectangle and are aligned to opposite sides. Only the width
        // from helpMenuWidth keeps them from running into each other.
        p.drawText(QRectF(26, y, w - 34, 20), Qt::AlignVCenter | Qt::AlignRight, QString::fromUtf8(e.szShortcut));
        y += 20;
    }
}

void playIcon(QPainter& p, double s, bool bStop)
{
    p.setPen(QPen(QColor(0, 100, 0), 0.05 * s));
    p.setBrush(QColor(40, 170, 40));
    QPolygonF tri;
    tri << QPointF(0.25 * s, 0.15 * s) << QPointF(0.85 * s, 0.5 * s) << QPointF(0.25 * s, 0.85 * s);
    // The stop form replaces the triangle by a red square and also overrides the green pen and
    // brush set above.
    if (bStop) {
        p.setPen(QPen(QColor(110, 0, 0), 0.05 * s));
        p.setBrush(QColor(210, 40, 40));
        p.drawRect(QRectF(0.2 * s, 0.2 * s, 0.6 * s, 0.6 * s));
    } else {
        p.drawPolygon(tri);
    }
}

// Pause: two green bars, the play button's face while a video plays.
void pauseIcon(QPainter& p, double s)
{
    p.setPen(QPen(QColor(0, 100, 0), 0.05 * s));
    p.setBrush(QColor(40, 170, 40));
    // The bars span 0.25 to 0.43 and 0.57 to 0.75, symmetric about the middle.
    p.drawRect(QRectF(0.25 * s, 0.18 * s, 0.18 * s, 0.64 * s));
    p.drawRect(QRectF(0.57 * s, 0.18 * s, 0.18 * s, 0.64 * s));
}

// The video window's icon: a film frame with a play sign.
void videoIcon(QPainter& p, double s)
{
    p.setPen(QPen(QColor(30, 30, 40), 0.03 * s));
    p.setBrush(QColor(50, 55, 70));
    p.drawRoundedRect(QRectF(0.06 * s, 0.18 * s, 0.88 * s, 0.64 * s), 0.06 * s, 0.06 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 240));
    // Seven perforations, each 0.06 wide with gaps of the same width. The last one ends at 0.11 +
    // 6 * 0.12 + 0.06 = 0.89, flush with the picture area below.
    for (int i = 0; i < 7; ++i) {
        const double x = 0.11 * s + i * 0.12 * s;
        p.drawRect(QRectF(x, 0.22 * s, 0.06 * s, 0.05 * s));
        p.drawRect(QRectF(x, 0.73 * s, 0.06 * s, 0.05 * s));
    }
    p.setBrush(QColor(40, 90, 190));
    p.drawRect(QRectF(0.11 * s, 0.31 * s, 0.78 * s, 0.38 * s));
    QPolygonF tri;
    tri << QPointF(0.42 * s, 0.38 * s) << QPointF(0.62 * s, 0.5 * s) << QPointF(0.42 * s, 0.62 * s);
    p.setBrush(QColor(40, 190, 60));
    p.setPen(QPen(QColor(0, 90, 0), 0.015 * s));
    p.drawPolygon(tri);
}

void recordIcon(QPainter& p, double s, bool bStop)
{
    if (bStop) {
        // Playing and recording share one stop sign, so a change in playIcon affects both icons.
        playIcon(p, s, true);
        return;
    }
    p.setPen(QPen(QColor(110, 0, 0), 0.05 * s));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.33 * s, 0.33 * s);
}

// The recognition icon of the sound tool bar: a pitch curve over a microphone.
void recogIcon(QPainter& p, double s)
{
    microphone(p, QPointF(0.3 * s, 0.35 * s), 0.38 * s);
    p.setPen(QPen(QColor(0, 0, 180), 0.08 * s, Qt::SolidLine, Qt::RoundCap));
    // microphone leaves its grey brush set, and drawPath would fill the curve with it.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(0.5 * s, 0.55 * s);
    path.cubicTo(0.6 * s, 0.1 * s, 0.75 * s, 0.6 * s, 0.92 * s, 0.2 * s);
    p.drawPath(path);
}

std::vector<CPicture> pictures()
{
    std::vector<CPicture> v;
    v.push_back({"images/soundWizardNoteNone.png", 100, 73, [](QPainter& p) { keys(p, -1); }});
    const int lit[] = {0, 1, 2, 1}; // the figure C, D, E, D
    const char* names[] = {"images/soundWizardNote0.png", "images/soundWizardNote1.png", "images/soundWizardNote2.png",
                           "images/soundWizardNote3.png"};
    for (int i = 0; i < 4; i++) {
        // Captured by value, because the lambda runs only after this function has returned. The
        // lit keys are 0, 1, 2 and 1 again, so the second and fourth pictures are alike.
        const int n = lit[i];
        v.push_back({names[i], 100, 73, [n](QPainter& p) { keys(p, n); }});
    }
    v.push_back({"images/soundWithHeadphones.png", 240, 120, headphonesPicture});
    v.push_back({"images/soundWithSpeakers.png", 240, 120, speakersPicture});
    // The size appears twice, for the image and for the function, and both must agree. The same
    // holds for the sides of the icons below.
    v.push_back({"images/wizardBackground.png", 110, 500, [](QPainter& p) { backgroundPicture(p, 110, 500); }});
    v.push_back({"images/sorvantaCube.png", 160, 165, cubePicture});
    const int nDe = int(std::size(HELP_MENU_DE)), nEn = int(std::size(HELP_MENU_EN));
    const int hDe = helpMenuHeight(HELP_MENU_DE, nDe), hEn = helpMenuHeight(HELP_MENU_EN, nEn);
    // Measured rather than fixed, so the German and the English picture may differ in width; 300
    // is the least for both.
    const int wDe = helpMenuWidth(HELP_MENU_DE, nDe, 300), wEn = helpMenuWidth(HELP_MENU_EN, nEn, 300);
    // Copies the computed sizes into the lambda, since the local variables are gone when main
    // draws.
    v.push_back(
        {"images/helpMenuGo_de.png", wDe, hDe, [=](QPainter& p) { helpMenuPicture(p, wDe, hDe, HELP_MENU_DE, nDe); }});
    v.push_back(
        {"images/helpMenuGo_en.png", wEn, hEn, [=](QPainter& p) { helpMenuPicture(p, wEn, hEn, HELP_MENU_EN, nEn); }});
    v.push_back({"icons/soundPlay.png", 32, 32, [](QPainter& p) { playIcon(p, 32, false); }});
    v.push_back({"icons/soundPlayStop.png", 32, 32, [](QPainter& p) { playIcon(p, 32, true); }});
    v.push_back({"icons/soundPlayPause.png", 32, 32, [](QPainter& p) { pauseIcon(p, 32); }});
    v.push_back({"icons/video256.png", 256, 256, [](QPainter& p) { videoIcon(p, 256); }});
    v.push_back({"icons/soundRecord.png", 32, 32, [](QPainter& p) { recordIcon(p, 32, false); }});
    v.push_back({"icons/soundRecordStop.png", 32, 32, [](QPainter& p) { recordIcon(p, 32, true); }});
    v.push_back({"icons/soundRecog.png", 24, 24, [](QPainter& p) { recogIcon(p, 24); }});
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    // Needed by the font functions, so it precedes pictures(). It also removes Qt's own options
    // from argc before the count is checked.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: WizardPictures <output folder> <collection.qrc>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // QImage::save does not create folders.
    QDir().mkpath(dir.filePath("images"));
    QDir().mkpath(dir.filePath("icons"));
    // Collected in memory and written at the end: if a picture fails, an existing collection file
    // stays as it was.
    QString sQrc = "<RCC>\n  <qresource prefix=\"/gui\">\n";
    for (const CPicture& pic : pictures()) {
        QImage img(pic.nW, pic.nH, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents; without this fill, random pixels would show where
        // nothing is drawn.
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        pic.draw(p);
        // The painter lives until the end of the loop body, so it is ended here to finish drawing
        // before the image is saved.
        p.end();
        const QString sFile = dir.filePath(pic.szAlias);
        if (!img.save(sFile)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(sFile));
            return 1;
        }
        // Both markers are replaced in one call, so a percent sign followed by a digit in the path
        // is not taken for a marker.
        sQrc += QString("    <file alias=\"%1\">%2</file>\n").arg(pic.szAlias, sFile);
    }
    sQrc += "  </qresource>\n</RCC>\n";
    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    // Written as UTF-8, the encoding an XML file without a declaration has by default, so paths
    // with other letters stay readable for rcc.
    qrc.write(sQrc.toUtf8());
    return 0;
}
