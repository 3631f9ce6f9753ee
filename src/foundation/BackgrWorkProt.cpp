/*
 * Scales the progress of a sub-operation into a stored sub-range and hands the result to the
 * virtual exchange, whose answer goes back to the worker unchanged. Independently of that, the
 * debugOut overloads turn a value into text and show it through showInfo; those for vectors build
 * their text with vecText.
 */
#include "BackgrWorkProt.h"

#include "UserBox.h"

#include <QStringList>

#include <algorithm>

namespace {
double clamp01(double d)
{
    // The argument order matters for NaN: std::max(0.0, d) keeps its first argument when the
    // comparison fails, so NaN becomes 0.
    return std::min(1.0, std::max(0.0, d));
}
} // namespace

void CBackgrWorkProt::setProgressRange(double dFrom, double dTo)
{
    m_dFrom = clamp01(dFrom);
    m_dTo = clamp01(dTo);
    // Keeps 0 <= m_dFrom <= m_dTo <= 1, on which exchangeInfo relies to stay in range and never
    // run backwards as dF grows.
    if (m_dFrom > m_dTo)
        std::swap(m_dFrom, m_dTo);
}

void CBackgrWorkProt::getProgressRange(double& dFrom, double& dTo) const
{
    dFrom = m_dFrom;
    dTo = m_dTo;
}

bool CBackgrWorkProt::exchangeInfo(double dF)
{
    // With the range 0.2 .. 0.6, dF = 0.5 reports 0.2 + 0.4 * 0.5 = 0.4.
    return exchange(m_dFrom + (m_dTo - m_dFrom) * clamp01(dF));
}

// ---- Development aids ----

namespace {

void showInfo(const char* szType, const QString& sText)
{
    showUserBox(EUserBox::Information, nullptr, QString::fromLatin1(szType), sText);
}

template <class T, class F>
QString vecText(const std::vector<T>& v, F format)
{
    QString s = QString::fromUtf8("Größe = %1").arg(int(v.size()));
    if (!v.empty()) {
        QStringList items;
        for (const T& x : v)
            items << format(x);
        s += QStringLiteral("\n\n(") + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return s;
}

QString f3(double d)
{
    return QString::asprintf("%.3f", d);
}

} // namespace

void debugOut(const QString& s)
{
    showInfo("QString", s);
}

void debugOut(int n)
{
    showInfo("int", QString::asprintf("%d", n));
}

void debugOut(double d)
{
    showInfo("double", QString::asprintf("%.6f", d));
}

void debugOut(const std::vector<int>& v)
{
    showInfo("vector<int>", vecText(v, [](int n) { return QString::asprintf("%d", n); }));
}

void debugOut(const std::vector<double>& v)
{
    showInfo("vector<double>", vecText(v, f3));
}

void debugOut(const std::vector<float>& v)
{
    showInfo("vector<float>", vecText(v, [](float f) { return f3(f); }));
}

void debugOut(const std::vector<QString>& v)
{
    // Strings are joined unquoted, so an element containing ", " looks like two; the size tells
    // them apart.
    showInfo("vector<QString>", vecText(v, [](const QString& s) { return s; }));
}

void debugOut(const QRect& r)
{
    // QRect::right() is left + width - 1, hence both numbers: left 10 and width 5 show 14/15.
    showInfo("QRect", QString::fromUtf8("(%1, %2, %3/%4, %5/%6)\n\nBreite = %7, Höhe = %8")
                          .arg(r.left())
                          .arg(r.top())
                          .arg(r.right())
                          .arg(r.right() + 1)
                          .arg(r.bottom())
                          .arg(r.bottom() + 1)
                          .arg(r.width())
                          .arg(r.height()));
}

void debugOut(const QRectF& r)
{
    showInfo("QRectF", QString::fromUtf8("(%1 %2, %3, %4)\n\nBreite = %5, Höhe = %6")
                           .arg(f3(r.x()), f3(r.y()), f3(r.x() + r.width()), f3(r.y() + r.height()), f3(r.width()),
                                f3(r.height())));
}
