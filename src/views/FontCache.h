#pragma once
// CFontCache: text widths and shaped glyphs of one font, measured and shaped
// once. The views draw the same syllables and music glyphs in every repaint,
// and measuring or shaping text costs more than drawing it. Setting another
// font empties the cache. GUI thread only.

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QString>
#include <QTextLayout>

class CFontCache
{
public:
    // Keeps the cache when the font is the same.
    void setFont(const QFont& font)
    {
        if (m_bSet && font == m_font)
            return;
        m_font = font;
        m_fm = QFontMetricsF(font);
        m_widths.clear();
        m_runs.clear();
        m_bSet = true;
    }
    const QFont& font() const { return m_font; }
    const QFontMetricsF& metrics() const { return m_fm; }
    double width(const QString& s)
    {
        const auto it = m_widths.constFind(s);
        if (it != m_widths.constEnd())
            return it.value();
        const double w = m_fm.horizontalAdvance(s);
        if (m_widths.size() > 4096) // a bound for documents of many syllables
            m_widths.clear();
        m_widths.insert(s, w);
        return w;
    }
    double width(QChar c) { return c.isNull() ? 0.0 : width(QString(c)); }

    // Draws s in the cache's font with its baseline starting at pt, as
    // QPainter::drawText(pt, s) does, with the painter's pen.
    void drawText(QPainter* p, const QPointF& pt, const QString& s)
    {
        for (const QGlyphRun& run : glyphRuns(s))
            p->drawGlyphRun(pt, run);
    }
    void drawText(QPainter* p, const QPointF& pt, QChar c)
    {
        if (!c.isNull())
            drawText(p, pt, QString(c));
    }

    // The glyphs of s, shaped once, positioned from the start of its baseline.
    // A shared copy, not a reference: the cache empties when it is full, and
    // a caller may still hold the runs of an earlier string then.
    QList<QGlyphRun> glyphRuns(const QString& s)
    {
        const auto it = m_runs.constFind(s);
        if (it != m_runs.constEnd())
            return it.value();
        QTextLayout layout(s, m_font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = line.isValid() ? layout.glyphRuns() : QList<QGlyphRun>();
        const double dAscent = line.isValid() ? line.ascent() : 0.0;
        for (QGlyphRun& run : runs) {
            QVector<QPointF> vPos = run.positions();
            for (QPointF& pos : vPos)
                pos.ry() -= dAscent;
            run.setPositions(vPos);
        }
        if (m_runs.size() > 4096)
            m_runs.clear();
        return m_runs.insert(s, runs).value();
    }

private:
    QFont m_font;
    QFontMetricsF m_fm{QFont()};
    QHash<QString, double> m_widths;
    QHash<QString, QList<QGlyphRun>> m_runs;
    bool m_bSet = false;
};
