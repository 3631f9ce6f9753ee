#include "NotePlace.h"

#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

QRect globalRect(const QWidget* p)
{
    return QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
}

// The controls of pControl's window that a note must leave free: those
// that take the focus, other than pControl, its parts and the panels it
// lies in.
std::vector<QRect> otherControls(const QWidget* pControl)
{
    std::vector<QRect> v;
    for (const QWidget* p : pControl->window()->findChildren<QWidget*>()) {
        if (p == pControl || !p->isVisible() || p->isWindow() || p->focusPolicy() == Qt::NoFocus ||
            pControl->isAncestorOf(p) || p->isAncestorOf(pControl))
            continue;
        v.push_back(globalRect(p));
    }
    return v;
}

} // namespace

void placeNoteBeside(QLabel* pNote, const QWidget* pControl)
{
    // Its whole text: adjustSize() would cap a window at two thirds of the
    // screen's width, which cut a long note off on a small screen.
    const QRect screen = pControl->screen()->availableGeometry();
    pNote->setWordWrap(false);
    QSize size = pNote->sizeHint();
    if (size.width() > screen.width()) {
        pNote->setWordWrap(true);
        size = QSize(screen.width(), pNote->heightForWidth(screen.width()));
    }
    const QRect box = globalRect(pControl);
    const QRect window = pControl->window()->frameGeometry();
    const int nGap = 2;
    // Below and above keep to the screen's width (a box at its right edge).
    const auto onScreenX = [&](int x) {
        return std::max(screen.left(), std::min(x, screen.right() + 1 - size.width()));
    };
    const int yBeside = box.top() + (box.height() - size.height()) / 2;
    const std::vector<QPoint> spots = {
        {onScreenX(box.left()), box.bottom() + 1 + nGap},
        {onScreenX(box.left()), box.top() - nGap - size.height()},
        {box.right() + 1 + 2 * nGap, yBeside},
        {box.left() - 2 * nGap - size.width(), yBeside},
        {onScreenX(box.left()), window.bottom() + 1 + nGap},
        {onScreenX(box.left()), window.top() - nGap - size.height()},
    };
    const std::vector<QRect> controls = otherControls(pControl);
    for (const QPoint& pt : spots) {
        const QRect r(pt, size);
        if (screen.contains(r) &&
            std::none_of(controls.begin(), controls.end(), [&](const QRect& c) { return c.intersects(r); })) {
            pNote->setGeometry(r);
            return;
        }
    }
    int y = spots[0].y();
    if (y + size.height() > screen.bottom() + 1)
        y = spots[1].y();
    pNote->setGeometry(QRect(QPoint(spots[0].x(), std::max(screen.top(), y)), size));
}
