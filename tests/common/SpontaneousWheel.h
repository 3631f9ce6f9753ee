#pragma once
// One notch of the mouse wheel as the window system delivers it: to the
// deepest widget under the point, spontaneous, so that the application
// gives the focus by the wheel's rules and hands an ignored event on to
// the parents. GUI thread.

#include <QApplication>
#include <QPoint>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

// pPos in pWidget's coordinates (default: its centre); nDelta 120 per notch
// up, negative down. True when some widget accepted the event.
inline bool spontaneousWheel(QWidget* pWidget, int nDelta = -120, QPoint pos = QPoint(-1, -1))
{
    if (pos == QPoint(-1, -1))
        pos = pWidget->rect().center();
    QWidget* pTop = pWidget->window();
    const QPoint pt = pWidget->mapTo(pTop, pos);
    QWidget* pTarget = pTop->childAt(pt) ? pTop->childAt(pt) : pTop;
    const QPoint local = pTarget->mapFrom(pTop, pt);
    QWheelEvent ev(QPointF(local), QPointF(pTarget->mapToGlobal(local)), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&ev);
    QApplication::instance()->notify(pTarget, &ev);
    return ev.isAccepted();
}
