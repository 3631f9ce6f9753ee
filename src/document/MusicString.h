#pragma once
// Draws note names in which "#" and "b" appear as the music font's sharp and
// flat beside a text font ("Bb" = B and a flat sign; every "b" counts).
// GUI thread only.

#include <QFont>
#include <QString>

#include <vector>

class QFontMetricsF;
class QPainter;

class CMusicString
{
public:
    CMusicString() = default;
    ~CMusicString();
    CMusicString(const CMusicString&) = delete;
    CMusicString& operator=(const CMusicString&) = delete;

    // Must be called before use: the text font (its pixel size, at least 1).
    void init(const QFont& font);

    double getWidth(const QString& sText);
    // Draws at (x, y) placed by the alignment flags (left / hcenter / right,
    // top / vcenter / bottom / baseline).
    void draw(QPainter* pPainter, double x, double y, const QString& sText, Qt::Alignment flags);
    double getTotalW() const; // of the last parse

    int getNumRuns() const { return m_nRuns; }
    const QString& getRun(int i) const { return m_runs[static_cast<size_t>(i)]; }

private:
    void parse(const QString& sText);

private:
    bool m_bInit = false;
    QFont m_font;
    int m_nPixelSize = 1;
    QFontMetricsF* m_pMetrics = nullptr; // owned
    int m_nRuns = 0;
    std::vector<QString> m_runs;
    std::vector<double> m_runWidths;
};
