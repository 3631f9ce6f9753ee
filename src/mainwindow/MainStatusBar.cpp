/*
 * Paints the status bar itself, so that a message can take two lines. Each paint asks messageRect
 * for the free room, lets messageLines split the current message for that width and draws the
 * result centred vertically. The elision flag from messageLines then decides the tool tip, and
 * minimumSizeHint reserves the height that two lines need.
 */
#include "MainStatusBar.h"

#include <QPainter>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>

namespace {

const int MARGIN_L = 6; // as Qt's own status bar
const int GAP_R = 4;    // before the first permanent field

} // namespace

MainStatusBar::MainStatusBar()
{
    setObjectName(QStringLiteral("mainStatusBar"));
}

QRect MainStatusBar::messageRect() const
{
    int nRight = width() - 12;
    // Hidden children and those that are windows of their own take no room. With a width of 800
    // and visible fields at x = 600 and 700, nRight goes from 788 to 596 and the room is 590 wide.
    for (const QObject* pObj : children()) {
        const auto* pW = qobject_cast<const QWidget*>(pObj);
        if (pW && pW->isVisible() && !pW->isWindow())
            nRight = std::min(nRight, pW->x() - GAP_R);
    }
    return QRect(MARGIN_L, 0, std::max(0, nRight - MARGIN_L), height());
}

QStringList MainStatusBar::messageLines(const QString& sMessage, int nWidth, bool& bElided) const
{
    bElided = false;
    // A tip's line breaks read as blanks, as in Qt's own status bar.
    QString sText = sMessage;
    sText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics fm = fontMetrics();
    if (sText.isEmpty() || fm.horizontalAdvance(sText) <= nWidth)
        return {sText};
    // The first line as far as whole words go, the rest on the second.
    QTextLayout layout(sText, font());
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(nWidth);
    layout.endLayout();
    // The first line takes at least one character, even where the layout fits none.
    const int n = std::max(1, line.textLength());
    const QString s1 = sText.left(n).trimmed();
    const QString sRest = sText.mid(n).trimmed();
    if (sRest.isEmpty())
        return {fm.elidedText(s1, Qt::ElideRight, nWidth)};
    const QString s2 = fm.elidedText(sRest, Qt::ElideRight, nWidth);
    // WordWrap does not break inside a word, so a long first word can make s1 too wide as well.
    bElided = s2 != sRest || fm.horizontalAdvance(s1) > nWidth;
    return {fm.elidedText(s1, Qt::ElideRight, nWidth), s2};
}

QSize MainStatusBar::minimumSizeHint() const
{
    // Two lines of a wrapped hint fit at any font size.
    const QSize s = QStatusBar::minimumSizeHint();
    return QSize(s.width(), std::max(s.height(), 2 * fontMetrics().height() + 2));
}

void MainStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &opt, &p, this);
    const QString sText = currentMessage();
    bool bElided = false;
    if (!sText.isEmpty()) {
        const QRect rc = messageRect();
        const QStringList lines = messageLines(sText, rc.width(), bElided);
        const int h = fontMetrics().height();
        // A bar 40 high with two lines of 16 starts at y = 4.
        int y = rc.top() + (rc.height() - h * lines.size()) / 2;
        p.setPen(palette().windowText().color());
        for (const QString& s : lines) {
            p.drawText(QRect(rc.left(), y, rc.width(), h), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, s);
            y += h;
        }
    }
    const QString sTip = bElided ? sText : QString();
    // Set only on a change, since this runs on each paint and setToolTip sends the widget an
    // event.
    if (toolTip() != sTip)
        setToolTip(sTip);
}
