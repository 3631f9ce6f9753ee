// Renders the music-symbol icons (":/include/icons/") from the music font
// at build time and writes the resource collection that lists them.
//   MusicIcons <font.ttf> <output folder> <collection.qrc>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// Builds each icon as one vector path in staff coordinates and scales it into a small square image
// with a transparent ground. buildIcons composes the paths from font glyphs, staff lines, bars and
// arrows and returns named images; main saves them as PNG files and lists each saved one in the
// collection. The application object must exist before the font is loaded, and the font before
// buildIcons runs, because the glyph outlines come from it.
const int ICON_SIZE = 64;
const double MARGIN = 3;
const double SPACE = 10;           // staff space of the composition
const double LINE_W = 0.1 * SPACE; // staff line width

// One icon built in staff coordinates: x to the right, staff positions up.
class CIconPath
{
public:
    explicit CIconPath(const QFont& font)
        : m_font(font)
    {}

    // Positions count half staff spaces up from the middle line, while Qt's y grows downwards,
    // hence the minus sign: the top line, position 4, lies at -20 and the bottom line, -4, at 20.
    static double y(double nPos) { return -nPos * SPACE / 2; }

    // dScale enlarges a sign that would be too small to read in an icon.
    void glyph(int nCode, double x, double nPos, double dScale = 1.0)
    {
        QFont font = m_font;
        font.setPixelSize(static_cast<int>(m_font.pixelSize() * dScale));
        // The symbols are fetched at 0xF000 plus their code, so 0x41 becomes U+F041. The point is
        // the glyph's origin on its baseline.
        m_path.addText(QPointF(x * SPACE, y(nPos)), font, QString(QChar(0xF000 + nCode)));
    }
    void rect(double x0, double x1, double nPos, double dHeight)
    {
        // Mixed units: x0 and x1 are staff spaces, nPos is a staff position, and dHeight is
        // already in path units, centred on nPos.
        m_path.addRect(QRectF(x0 * SPACE, y(nPos) - dHeight / 2, (x1 - x0) * SPACE, dHeight));
    }
    void staff(double x0, double x1)
    {
        for (int nPos = -4; nPos <= 4; nPos += 2)
            rect(x0, x1, nPos, LINE_W);
    }
    // An arrow along the vertical through x, from position nFrom to nTo.
    void arrow(double x, double nFrom, double nTo)
    {
        const double dir = nTo > nFrom ? 1 : -1;
        const double w = 0.35 * SPACE, head = 1.2;
        // min and abs keep the shaft's height positive in both directions. From -4 to 4 it spans y
        // 20 to -14, where the head begins, and the tip is at -20.
        m_path.addRect(QRectF(x * SPACE - w / 2, std::min(y(nFrom), y(nTo - dir * head)), w,
                              std::abs(y(nFrom) - y(nTo - dir * head))));
        QPolygonF tri;
        tri << QPointF(x * SPACE - 2.2 * w, y(nTo - dir * head)) << QPointF(x * SPACE + 2.2 * w, y(nTo - dir * head))
            << QPointF(x * SPACE, y(nTo));
        QPainterPath p;
        p.addPolygon(tri);
        p.closeSubpath();
        m_path = m_path.united(p);
    }
    void bar(double x0, double x1, double nPos) { rect(x0, x1, nPos, 0.35 * SPACE); }
    void ring(double cx, double nPos, double r)
    {
        QPainterPath outer, inner;
        outer.addEllipse(QPointF(cx * SPACE, y(nPos)), r * SPACE, r * SPACE);
        // The band lies inside r, so r must be larger than 0.3.
        inner.addEllipse(QPointF(cx * SPACE, y(nPos)), (r - 0.3) * SPACE, (r - 0.3) * SPACE);
        m_path.addPath(outer.subtracted(inner));
    }
    void slash(double cx, double nPos, double r)
    {
        QPainterPath p;
        p.moveTo(0, 0);
        QTransform t;
        // Qt applies the last transform first: the bar turns about its own centre, then moves to
        // cx.
        t.translate(cx * SPACE, y(nPos));
        t.rotate(-45);
        p.addRect(QRectF(-r * SPACE, -0.15 * SPACE, 2 * r * SPACE, 0.3 * SPACE));
        m_path.addPath(t.map(p));
    }

    QRectF bounds() const { return m_path.boundingRect(); }

    // Fitted into the icon: the path's own bounds, or a common box of a set.
    QImage render(const QColor& colour, const QRectF& commonBox = QRectF()) const
    {
        QImage img(ICON_SIZE, ICON_SIZE, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // A default QRectF is not valid, so leaving out the argument selects the path's own
        // bounds.
        const QRectF box = commonBox.isValid() ? commonBox : m_path.boundingRect();
        const double avail = ICON_SIZE - 2 * MARGIN;
        // The smaller ratio keeps the proportions: a box of 116 x 58 in the 58 available gives 0.5
        // and 1, so 0.5 is used. The box needs a width and a height above zero.
        const double scale = std::min(avail / box.width(), avail / box.height());
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Read from the last call back: the box's centre goes to the origin, is scaled there, and
        // then moves to the icon's middle.
        p.translate(ICON_SIZE / 2.0, ICON_SIZE / 2.0);
        p.scale(scale, scale);
        p.translate(-box.center());
        p.fillPath(m_path, colour);
        return img;
    }

private:
    QFont m_font;
    QPainterPath m_path;
};

struct CIcon
{
    QString sName;
    QImage image;
};

// The three clef tables share one index. Alto and tenor use the same glyph and differ only in its
// position, 0 or 2.
const int CLEF_GLYPH[4] = {0x41, 0x43, 0x43, 0x45};
const int CLEF_POS[4] = {-2, 0, 2, 2};
const char* const CLEF_NAME[4] = {"Treble", "Alto", "Tenor", "Bass"};
// Treble clef positions in the order in which a key signature adds its signs: F C G D A E for
// sharps, B E A D G C for flats.
const int KEY_SHARP_POS[6] = {4, 1, 5, 2, -1, 3};
const int KEY_FLAT_POS[6] = {0, 3, -1, 2, -2, 1};

std::vector<CIcon> buildIcons(const QFont& font)
{
    std::vector<CIcon> icons;
    auto add = [&](const QString& sName, const CIconPath& path, const QColor& colour = Qt::black) {
        icons.push_back({sName, path.render(colour)});
    };
    const int NOTE_UP[6] = {0xE3, 0xA0, 0xA2, 0xA4, 0xA6, 0xA8};
    for (int i = 0; i < 6; i++) {
        const int nValue = 1 << i;
        CIconPath note(font);
        note.glyph(NOTE_UP[i], 0, 0);
        add(QString("musicNote%1").arg(nValue), note);
        CIconPath rest(font);
        rest.glyph(0x49 + i, 0, 0);
        if (nValue == 1)
            rest.rect(-0.3, 1.5, 2, LINE_W); // the line it hangs from
        else if (nValue == 2)
            rest.rect(-0.3, 1.5, 0, LINE_W); // the line it sits on
        add(QString("musicRest%1").arg(nValue), rest);
    }
    CIconPath noRest(font);
    noRest.ring(0, 0, 1.6);
    noRest.slash(0, 0, 1.6);
    add("musicRest0", noRest);

    CIconPath triplet(font);
    for (int i = 0; i < 3; i++)
        triplet.glyph(0xA2, 1.6 * i, -1);
    triplet.rect(0, 1.0, 9, LINE_W);
    triplet.rect(2.6, 3.6, 9, LINE_W);
    // The bracket's hooks: centred on 8.5 and 5 units high, they reach from y -45, the bracket's
    // own height at position 9, down to -40.
    triplet.rect(0, 0.1, 8.5, 0.5 * SPACE);
    triplet.rect(3.5, 3.6, 8.5, 0.5 * SPACE);
    triplet.glyph(0xF9, 1.35, 9);
    add("musicTriplet", triplet);

    for (int bWhite = 0; bWhite < 2; bWhite++) {
        const QColor colour = bWhite ? Qt::white : Qt::black;
        CIconPath sharp(font), flat(font);
        sharp.glyph(0x53, 0, 0);
        flat.glyph(0x51, 0, 0);
        add(QString("musicAlterSharp") + (bWhite ? "White" : ""), sharp, colour);
        add(QString("musicAlterFlat") + (bWhite ? "White" : ""), flat, colour);
    }

    for (int n = 0; n <= 6; n++)
        for (int bSharp = 0; bSharp < 2; bSharp++) {
            // Without signs, sharp and flat would give the same icon twice under the name
            // musicKey0.
            if (n == 0 && bSharp)
                continue;
            CIconPath key(font);
            // The staff grows with the signs: for three it ends at 3.3 + 2.7 + 0.4 = 6.4 staff
            // spaces.
            const double dEnd = 3.3 + 0.9 * n + 0.4;
            key.staff(0, dEnd);
            key.glyph(0x41, 0.3, -2);
            for (int i = 0; i < n; i++)
                key.glyph(bSharp ? 0x53 : 0x51, 3.3 + 0.9 * i, bSharp ? KEY_SHARP_POS[i] : KEY_FLAT_POS[i]);
            add(n == 0 ? QString("musicKey0") : QString(bSharp ? "musicKeySh%1" : "musicKeyFl%1").arg(n), key);
        }

    for (int bOct = 0; bOct < 2; bOct++)
        for (int nDir = -1; nDir <= 1; nDir++) {
            CIconPath transp(font);
            if (nDir == 0) {
                transp.bar(0, 2.2, 1.2);
                transp.bar(0, 2.2, -1.2);
            } else {
                transp.arrow(1.1, -4 * nDir, 4 * nDir);
            }
            if (bOct)
                transp.glyph(0x48, 2.0, -1.8, 1.6);
            const char* sEnd = nDir == 0 ? "0" : (nDir < 0 ? "M" : "P");
            add(QString("musicKeyTransp") + (bOct ? "Oct" : "") + sEnd, transp);
        }

    for (int nType = 0; nType < 4; nType++) {
        CIconPath clef(font);
        clef.staff(0, 3.4);
        clef.glyph(CLEF_GLYPH[nType], 0.2, CLEF_POS[nType]);
        add(QString("musicClef") + CLEF_NAME[nType], clef);
    }
    // The three octave variants share one scale, so the clef does not jump.
    std::vector<CIconPath> octClefs;
    QRectF octBox;
    // The order 1, 0, -1 must match OCT_SUFFIX below. Rendering waits for a second loop because
    // octBox is complete only after all three paths are measured.
    for (int nOct = 1; nOct >= -1; nOct--) {
        CIconPath clef(font);
        clef.staff(0, 3.4);
        clef.glyph(0x41, 0.2, -2);
        if (nOct != 0)
            clef.glyph(0x48, 0.0, nOct > 0 ? 7.5 : -13, 1.6);
        octBox = octBox.united(clef.bounds());
        octClefs.push_back(clef);
    }
    const char* const OCT_SUFFIX[3] = {"P1", "0", "M1"};
    for (int i = 0; i < 3; i++)
        icons.push_back(
            {QString("musicClefOct") + OCT_SUFFIX[i], octClefs[static_cast<size_t>(i)].render(Qt::black, octBox)});
    return icons;
}

} // namespace

int main(int argc, char* argv[])
{
    // Checked before QGuiApplication takes its own options out of argv, so an added option such as
    // -platform fails the count.
    if (argc != 4) {
        std::fprintf(stderr, "usage: MusicIcons <font.ttf> <output folder> <collection.qrc>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int nId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    // QFont silently substitutes another family for an unknown one, so the name is checked here;
    // otherwise the icons could be drawn from the wrong font.
    if (nId < 0 || !QFontDatabase::applicationFontFamilies(nId).contains("miradon3")) {
        std::fprintf(stderr, "MusicIcons: cannot load the music font %s\n", argv[1]);
        return 1;
    }
    QFont font("miradon3");
    // Four staff spaces make the font size equal to the staff's height, 40, so glyphs and drawn
    // lines share one scale.
    font.setPixelSize(static_cast<int>(4 * SPACE));
    const QString sDir = QString::fromLocal8Bit(argv[2]);
    QFile qrc(QString::fromLocal8Bit(argv[3]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "MusicIcons: cannot write %s\n", argv[3]);
        return 1;
    }
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/include/icons\">\n";
    for (const CIcon& icon : buildIcons(font)) {
        const QString sFile = sDir + "/" + icon.sName + ".png";
        // The output folder must exist already, as save does not create it. An image that fails to
        // save ends the run with an error status.
        if (!icon.image.save(sFile, "PNG")) {
            std::fprintf(stderr, "MusicIcons: cannot write %s\n", qPrintable(sFile));
            return 1;
        }
        out << "  <file alias=\"" << icon.sName << ".png\">" << sFile << "</file>\n";
    }
    out << "</qresource>\n</RCC>\n";
    return 0;
}
