#pragma once
// Shared painting helpers: the no-pen and no-brush constants, colour mixing,
// lines between real points, font scaling and placement, rounded paths, and
// guards that change one QPainter state for a scope and restore it.
// GUI thread (or the thread that owns the painter's device).

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QVector>

// One copy per source file, so that it is ready for that file's own
// static initialisation too.
static const QPen NO_PEN{Qt::NoPen};
static const QBrush NO_BRUSH{Qt::NoBrush};

// ---- Colours ----
// f clamped to [0, 1]: c1 at 0, c2 at 1, mixed per RGB channel; alpha 0..255.
QColor getMixRGBColor(double f, const QColor& c1, const QColor& c2, int nAlpha);
// The same with the alphas mixed too, each colour weighted by its alpha.
QColor getMixARGBColor(double f, const QColor& c1, const QColor& c2);

// ---- Lines, fonts and paths ----
void drawLineD(QPainter* pPainter, double x1, double y1, double x2, double y2);
// Point size times f; a pixel-sized font gets max(1, RND(pixel size * f)).
void scaleFontSize(QFont& font, double f);
// Base-line y for text placed at y with the vertical alignment of a.
double getBaseLineYForAlignment(double y, const QFontMetricsF& fm, Qt::Alignment a);
// Largest pixel size from max(nMaxPx, nMinPx) down to nMinPx (>= 1) at which
// the text is at most nWidth wide; false (font at nMinPx) when none fits.
bool scaleFontToFitWidth(QFont& font, const QString& sText, int nWidth, int nMaxPx, int nMinPx);
// A path along axis-aligned segments with quarter-circle corners of radius
// at most dRadius (at most half the shorter adjacent segment).
QPainterPath calcRoundedPath(const QVector<QPointF>& points, double dRadius, bool bClosed);

// ---- Painter-state guards ----
// The constructor saves the painter's state and sets the new one; init saves
// again and sets (reusable after done); set only sets; done restores once;
// the destructor restores unless done. End guards of one state in the
// reverse order of their creation. The painter is not owned.
template <class S>
class PainterGuard
{
public:
    using Type = typename S::Type;

    PainterGuard(QPainter* pPainter, const Type& value)
        : m_pPainter(pPainter)
    {
        init(value);
    }
    ~PainterGuard() { done(); }
    PainterGuard(const PainterGuard&) = delete;
    PainterGuard& operator=(const PainterGuard&) = delete;

    void init(const Type& value)
    {
        m_saved = S::get(*m_pPainter);
        S::put(*m_pPainter, value);
        m_bActive = true;
    }
    void set(const Type& value) { S::put(*m_pPainter, value); }
    void done()
    {
        if (m_bActive)
            S::put(*m_pPainter, m_saved);
        m_bActive = false;
    }
    bool isActive() const { return m_bActive; }

private:
    QPainter* m_pPainter;
    Type m_saved{};
    bool m_bActive = false;
};

namespace PainterState {
struct PenS
{
    using Type = QPen;
    static QPen get(const QPainter& p) { return p.pen(); }
    static void put(QPainter& p, const QPen& v) { p.setPen(v); }
};
struct BrushS
{
    using Type = QBrush;
    static QBrush get(const QPainter& p) { return p.brush(); }
    static void put(QPainter& p, const QBrush& v) { p.setBrush(v); }
};
struct FontS
{
    using Type = QFont;
    static QFont get(const QPainter& p) { return p.font(); }
    static void put(QPainter& p, const QFont& v) { p.setFont(v); }
};
template <QPainter::RenderHint HINT>
struct HintS
{
    using Type = bool;
    static bool get(const QPainter& p) { return p.testRenderHint(HINT); }
    static void put(QPainter& p, bool v) { p.setRenderHint(HINT, v); }
};
struct OpacityS
{
    using Type = double;
    static double get(const QPainter& p) { return p.opacity(); }
    static void put(QPainter& p, double v) { p.setOpacity(v); }
};
struct BackgrModeS
{
    using Type = Qt::BGMode;
    static Qt::BGMode get(const QPainter& p) { return p.backgroundMode(); }
    static void put(QPainter& p, Qt::BGMode v) { p.setBackgroundMode(v); }
};
struct BackgrBrushS
{
    using Type = QBrush;
    static QBrush get(const QPainter& p) { return p.background(); }
    static void put(QPainter& p, const QBrush& v) { p.setBackground(v); }
};
} // namespace PainterState

// The pen; with a colour and a width: solid, square caps, bevel joins.
class Pen : public PainterGuard<PainterState::PenS>
{
public:
    using PainterGuard::PainterGuard;
    Pen(QPainter* pPainter, const QColor& col, double dWidth)
        : PainterGuard(pPainter, solidPen(col, dWidth))
    {}
    using PainterGuard::init;
    using PainterGuard::set;
    void init(const QColor& col, double dWidth) { init(solidPen(col, dWidth)); }
    void set(const QColor& col, double dWidth) { set(solidPen(col, dWidth)); }
    static QPen solidPen(const QColor& col, double dWidth)
    {
        return QPen(QBrush(col), dWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
};

class Brush : public PainterGuard<PainterState::BrushS>
{
public:
    using PainterGuard::PainterGuard;
};

class Font : public PainterGuard<PainterState::FontS>
{
public:
    using PainterGuard::PainterGuard;
};

// Render hint Antialiasing.
class AntiAlias : public PainterGuard<PainterState::HintS<QPainter::Antialiasing>>
{
public:
    using PainterGuard::PainterGuard;
};

// Render hint SmoothPixmapTransform.
class AntiAliasPixm : public PainterGuard<PainterState::HintS<QPainter::SmoothPixmapTransform>>
{
public:
    using PainterGuard::PainterGuard;
};

class Opacity : public PainterGuard<PainterState::OpacityS>
{
public:
    using PainterGuard::PainterGuard;
};

class BackgrMode : public PainterGuard<PainterState::BackgrModeS>
{
public:
    using PainterGuard::PainterGuard;
};

class BackgrBrush : public PainterGuard<PainterState::BackgrBrushS>
{
public:
    using PainterGuard::PainterGuard;
};
