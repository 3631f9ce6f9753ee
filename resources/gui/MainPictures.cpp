// Draws the program's own pictures at build time: its icon in the window
// icon's eight sizes and the About box's transparent one, the splash screen
// and the publisher's logo; writes the resource collection that lists them.
// The general icons of menus and tool bars are Breeze icons (KDE, LGPL 3,
// Debian's breeze-icon-theme), rendered from their SVG files to PNG.
//   MainPictures <output folder> <collection.qrc> <Breeze folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// A rising pitch curve over two staff lines, on a blue rounded square (or
// without it, for light backgrounds that show their own colour).
void drawIcon(QPainter& p, double s, bool bBackground)
{
    // Draws from the painter's current origin, so the caller can place the icon by translating
    // first. Pen, brush and render hint stay changed afterwards.
    p.setRenderHint(QPainter::Antialiasing);
    if (bBackground) {
        QLinearGradient g(0, 0, 0, s);
        g.setColorAt(0, QColor(70, 120, 200));
        g.setColorAt(1, QColor(30, 60, 140));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        // The inset of half a pixel keeps the antialiased edge inside the image: at size 16 the
        // square runs from 0.5 to 15.5, with corners of radius 3.2.
        p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.2, s * 0.2);
    }
    const QColor line = bBackground ? QColor(255, 255, 255, 120) : QColor(30, 60, 140, 150);
    // The lower limit keeps the lines visible in small icons: size 16 would give 0.5 and gets 1,
    // while 256 gives 8.
    p.setPen(QPen(line, std::max(1.0, s / 32.0)));
    p.drawLine(QPointF(s * 0.15, s * 0.45), QPointF(s * 0.85, s * 0.45));
    p.drawLine(QPointF(s * 0.15, s * 0.65), QPointF(s * 0.85, s * 0.65));
    QPainterPath path(QPointF(s * 0.15, s * 0.78));
    // Each control point has the height of its end of the curve, so the curve leaves and arrives
    // level. It climbs from 0.78, below both lines, to 0.25, above them.
    path.cubicTo(QPointF(s * 0.4, s * 0.78), QPointF(s * 0.5, s * 0.25), QPointF(s * 0.85, s * 0.25));
    const QColor curve = bBackground ? QColor(255, 220, 80) : QColor(230, 150, 0);
    p.setPen(QPen(curve, std::max(1.5, s / 10.0), Qt::SolidLine, Qt::RoundCap));
    // drawPath also fills an open path, so the gradient brush set for the background must be
    // removed first.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (!bBackground) { // a note head where the curve arrives
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 140));
        p.drawEllipse(QPointF(s * 0.85, s * 0.25), s * 0.08, s * 0.06);
    }
}

QImage icon(int s, bool bBackground)
{
    QImage img(s, s, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the drawing does not cover all of them.
    img.fill(Qt::transparent);
    QPainter p(&img);
    drawIcon(p, s, bBackground);
    return img;
}

QImage splash()
{
    QImage img(480, 270, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 270);
    g.setColorAt(0, QColor(245, 248, 255));
    g.setColorAt(1, QColor(200, 215, 240));
    // Covers every pixel, so this image needs no separate clearing.
    p.fillRect(img.rect(), g);
    // 71 centres the icon of 128 vertically: (270 - 128) / 2. It ends at x = 168, left of the text
    // at 190.
    p.translate(40, 71);
    drawIcon(p, 128, true);
    // Back to image coordinates; the text and line below would otherwise be shifted by the icon's
    // offset.
    p.resetTransform();
    QFont f(QStringLiteral("Noto Sans"));
    // A size in pixels, unlike one in points, does not change with the resolution of the machine
    // that draws the picture.
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 60, 140));
    p.drawText(QRect(190, 95, 280, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sorvanta"));
    p.setPen(QPen(QColor(30, 60, 140, 90), 1));
    p.drawLine(192, 160, 440, 160);
    return img;
}

QImage logo()
{
    // White lettering on a transparent ground: the logo is readable only on a darker surface.
    QImage img(160, 48, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QRectF(10, 12, 24, 24));
    p.setBrush(QColor(0, 88, 176));
    // Both discs have their centre at (22, 24), half the image's height, so the white one remains
    // as an even ring 6 pixels wide.
    p.drawEllipse(QRectF(16, 18, 12, 12));
    QFont f(QStringLiteral("Noto Sans"));
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(42, 0, 118, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("miradon"));
    return img;
}

// Our icon name below icons/ and the Breeze icon (folder/size/name) drawn for it.
const char* const BREEZE[][2] = {
    {"clearRec", "actions/22/edit-clear"},
    {"courseVarrel", "categories/32/applications-education"},
    {"displayWidget", "actions/22/games-highscores"},
    {"docDuration", "actions/22/chronometer"},
    {"help", "actions/22/help-contents"},
    {"importSpec", "actions/22/document-import"},
    {"magnifierWidget", "actions/22/zoom-select"},
    {"new", "actions/22/document-new"},
    {"open", "actions/22/document-open"},
    {"openExample", "actions/22/document-open-folder"},
    {"overtoneWidget", "actions/22/office-chart-bar"},
    {"pitchWidget", "actions/22/office-chart-line"},
    {"practModeFree", "actions/22/draw-freehand"},
    {"practModeSpec", "actions/22/view-media-lyrics"},
    {"qt", "actions/22/help-about"},
    {"ratingModeMark", "actions/22/format-number-percent"},
    {"ratingModeStars", "emblems/22/rating"},
    {"rhythmTime", "actions/22/view-calendar-timeline"},
    {"save", "actions/22/document-save"},
    {"showClav", "devices/22/input-keyboard"},
    {"showRatingBar", "actions/22/view-statistics"},
    {"showRecRating", "emblems/22/rating"},
    {"showScale", "actions/22/measure"},
    {"showScoreSign", "actions/22/view-media-lyrics"},
    {"showXScrZTime", "actions/22/clock"},
    {"showXScrZTones", "actions/22/view-media-equalizer"},
    {"soundWidget", "devices/22/audio-card"},
    {"time", "actions/22/clock"},
    {"transpose", "actions/22/transform-move-vertical"},
    {"tuning", "preferences/22/preferences-desktop-sound"},
    {"video", "mimetypes/22/video-x-generic"},
    {"zoom", "actions/22/zoom-in"},
};

QImage breezeIcon(const QString& sBreezeDir, const char* szName)
{
    QImageReader r(sBreezeDir + "/" + QString::fromLatin1(szName) + ".svg");
    // Set before reading, so that the SVG is rendered at this size directly instead of being
    // scaled as a bitmap afterwards.
    r.setScaledSize(QSize(24, 24));
    QImage img = r.read();
    // read also returns a null image when Qt has no SVG image plugin. The message is then the only
    // sign, since the run still ends with status 0.
    if (img.isNull()) { // a theme without it: a plain grey disc keeps the build going
        std::fprintf(stderr, "MainPictures: Breeze icon %s missing\n", szName);
        img = QImage(24, 24, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(120, 120, 130));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(4, 4, 16, 16));
    }
    return img;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: MainPictures <output folder> <collection.qrc> <Breeze folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // save does not create folders, so both subfolders used in the item paths are made here. A
    // path with another folder needs its own call.
    QDir().mkpath(out.filePath("icons/main"));
    QDir().mkpath(out.filePath("images"));
    struct Item
    {
        // Serves twice: as the file's path below the output folder and as its alias below /gui,
        // for example :/gui/icons/main/sorvanta16.png.
        QString sPath;
        QImage img;
    };
    std::vector<Item> items;
    for (int s : {16, 20, 24, 32, 48, 64, 128, 256})
        items.push_back({QStringLiteral("icons/main/sorvanta%1.png").arg(s), icon(s, true)});
    items.push_back({QStringLiteral("icons/main/sorvanta96-transp.png"), icon(96, false)});
    items.push_back({QStringLiteral("images/splashScreen.png"), splash()});
    items.push_back({QStringLiteral("images/publisherLogo.png"), logo()});
    // All pictures are drawn into memory first; files are written only in the loop further down.
    const QString sBreeze = QString::fromLocal8Bit(argv[3]);
    for (const auto& b : BREEZE)
        items.push_back({QStringLiteral("icons/%1.png").arg(QLatin1String(b[0])), breezeIcon(sBreeze, b[1])});

    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream ts(&qrc);
    ts << "<RCC>\n  <qresource prefix=\"/gui\">\n";
    for (const Item& it : items) {
        const QString sFile = out.filePath(it.sPath);
        // No format is named, so Qt takes it from the file name's ending, here .png.
        if (!it.img.save(sFile))
            return 1;
        // The file path goes in as given; rcc resolves a relative one against the collection's own
        // folder.
        ts << "    <file alias=\"" << it.sPath << "\">" << sFile << "</file>\n";
    }
    ts << "  </qresource>\n</RCC>\n";
    return 0;
}
