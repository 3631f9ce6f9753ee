#pragma once
// CFontCache: text widths of one font, measured once. The views draw the
// same syllables and music glyphs in every repaint, and measuring text costs
// more than drawing it. Setting another font empties the cache. GUI thread
// only.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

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
private:
    QFont m_font;
    QFontMetricsF m_fm{QFont()};
    QHash<QString, double> m_widths;
    bool m_bSet = false;
};
