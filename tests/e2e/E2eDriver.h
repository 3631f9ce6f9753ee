#pragma once
// What the end-to-end child process needs to drive the running program:
// checks that are counted and printed, waits on conditions with the event
// loop running, answers to message boxes, clicks on actions' buttons and
// pictures of the window.

#include "HangLimit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace e2e {

inline int& failures()
{
    static int n = 0;
    return n;
}

inline void check(bool b, const QString& sWhat)
{
    std::printf("E2E %s: %s\n", b ? "ok" : "FAIL", qPrintable(sWhat));
    std::fflush(stdout);
    if (!b)
        ++failures();
}

inline void note(const QString& s)
{
    std::printf("E2E %s\n", qPrintable(s));
    std::fflush(stdout);
}

// Waits with the event loop running until f holds or nMs passed.
inline bool waitFor(const std::function<bool()>& f, int nMs)
{
    QElapsedTimer t;
    t.start();
    while (!f()) {
        if (t.elapsed() > nMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(10);
    }
    return true;
}

// What the program shows now: its visible windows, the modal one and the
// popup marked, each with its title or a message box's text. GUI thread.
inline QString describeWindows()
{
    QStringList list;
    for (QWidget* p : QApplication::topLevelWidgets()) {
        if (!p->isVisible())
            continue;
        QString s = QString("%1 \"%2\"").arg(p->metaObject()->className(), p->windowTitle());
        if (QMessageBox* pBox = qobject_cast<QMessageBox*>(p))
            s += ": " + QString(pBox->text()).remove(QRegExp("<[^>]*>")).left(80);
        if (p == QApplication::activeModalWidget())
            s += " (modal, active)";
        if (p == QApplication::activePopupWidget())
            s += " (popup)";
        list << s;
    }
    return list.join("; ");
}

// Ends the scenario at a failed step that the following ones depend on:
// the failure is counted and printed with what the program shows (sOpen),
// and the program ends at once with exit code 1. The modal loops that are
// open could not end otherwise, and every further step would wait on them.
inline void endScenarioNow(const QString& sWhat, const QString& sOpen)
{
    check(false, sWhat);
    note("the scenario ends here; open: " + sOpen);
    note(QString("program exit 1, %1 failures").arg(failures()));
    std::fflush(stdout);
    ::_exit(1);
}

// Whether a user sees the widget: it is visible and its window is mapped and
// exposed. A dialog counts as shown from its show on, but until the X server
// has mapped it, Qt may still lay it out at an older size that the server
// reported (a message box of 100x30 whose buttons have no height), and a
// click there goes nowhere. Once the window is exposed, the server has
// reported every size asked of it before its mapping.
inline bool isOnScreen(const QWidget* p)
{
    const QWindow* pWin = p->window()->windowHandle();
    return p->isVisible() && pWin && pWin->isExposed();
}

inline QMessageBox* activeMessageBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Every event that reaches a button or its window while it is clicked (its
// type, "s" when it came as if from the window system): what a click that
// the button does not take went through.
class CClickTrace : public QObject
{
public:
    explicit CClickTrace(QAbstractButton* pButton)
        : m_pButton(pButton)
    {
        qApp->installEventFilter(this);
    }
    ~CClickTrace() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pObj, QEvent* pEv) override
    {
        if (!m_pButton)
            return false;
        if (m_list.size() < 200 &&
            (pObj == m_pButton || pObj == m_pButton->window() || pObj == m_pButton->window()->windowHandle()))
            m_list << QString("%1%2%3")
                          .arg(pObj == m_pButton      ? ""
                               : pObj->isWidgetType() ? "window:"
                                                      : "qwindow:")
                          .arg(int(pEv->type()))
                          .arg(pEv->spontaneous() ? "s" : "");
        return false;
    }
    QString events() const { return m_list.join(' '); }

private:
    QPointer<QAbstractButton> m_pButton;
    QStringList m_list;
};

// Clicks a dialog's button with the mouse, once a user could: when the
// button is on the screen with a place of its own. A click that the button
// does not take is noted with the state that may explain it (the button
// emits clicked within the release, before the click returns).
inline void clickButton(QAbstractButton* pButton)
{
    QPointer<QAbstractButton> pAlive(pButton);
    waitFor([pAlive]() { return !pAlive || (isOnScreen(pAlive) && !pAlive->rect().isEmpty()); }, HANG_LIMIT_MS);
    if (!pAlive)
        return;
    QString sSignals;
    const QMetaObject::Connection c[] = {
        QObject::connect(pButton, &QAbstractButton::pressed, [&sSignals]() { sSignals += " pressed"; }),
        QObject::connect(pButton, &QAbstractButton::released, [&sSignals]() { sSignals += " released"; }),
        QObject::connect(pButton, &QAbstractButton::clicked, [&sSignals]() { sSignals += " clicked"; })};
    const QRect rc = pButton->geometry();
    const bool bWasActive = pButton->isActiveWindow();
    const QWidget* pFocusBefore = QApplication::focusWidget();
    QString sEvents;
    {
        CClickTrace trace(pButton);
        QTest::mouseClick(pButton, Qt::LeftButton);
        sEvents = trace.events();
    }
    if (!pAlive)
        return;
    for (const QMetaObject::Connection& con : c)
        QObject::disconnect(con);
    if (sSignals.contains("clicked"))
        return;
    QWidget* pModal = QApplication::activeModalWidget();
    QWidget* pPopup = QApplication::activePopupWidget();
    note(QString("the click on '%1' was not taken: visible %2, enabled %3, down %4, %5x%6 at %7,%8, "
                 "window active %9 (before %10), focus before %11, modal %12, popup %13, mouse grabber %14; "
                 "signals:%15; events: %16")
             .arg(QString(pButton->text()).remove('&'))
             .arg(pButton->isVisible())
             .arg(pButton->isEnabled())
             .arg(pButton->isDown())
             .arg(rc.width())
             .arg(rc.height())
             .arg(rc.x())
             .arg(rc.y())
             .arg(pButton->isActiveWindow())
             .arg(bWasActive)
             .arg(pFocusBefore ? QString::fromLatin1(pFocusBefore->metaObject()->className()) : QStringLiteral("none"))
             .arg(pModal ? pModal->windowTitle() : QStringLiteral("none"))
             .arg(pPopup ? QString::fromLatin1(pPopup->metaObject()->className()) : QStringLiteral("none"))
             .arg(QWidget::mouseGrabber() ? QString::fromLatin1(QWidget::mouseGrabber()->metaObject()->className())
                                          : QStringLiteral("none"))
             .arg(sSignals)
             .arg(sEvents));
}

// Waits for a message box and presses its button b; its text, or a null
// string when none came.
inline QString answerMessageBox(QMessageBox::StandardButton b, int nMs)
{
    if (!waitFor([]() { return activeMessageBox() && isOnScreen(activeMessageBox()); }, nMs))
        return QString();
    QMessageBox* pBox = activeMessageBox();
    const QString sText = pBox->text();
    QAbstractButton* pButton = pBox->button(b);
    if (!pButton)
        pButton = pBox->buttons().value(0);
    const QString sButton = pButton->text();
    QPointer<QMessageBox> p(pBox);
    clickButton(pButton);
    if (!waitFor([p]() { return !p || !p->isVisible(); }, 30000))
        endScenarioNow(QString("the box closes on its button %1: %2")
                           .arg(sButton, QString(sText).remove(QRegExp("<[^>]*>")).left(80)),
                       describeWindows());
    return sText;
}

// Clicks the tool button that shows the action whose text (without its
// mnemonic) is sText, in any tool bar under pTop.
inline bool clickToolAction(QWidget* pTop, const QString& sText)
{
    for (QToolBar* pBar : pTop->findChildren<QToolBar*>())
        for (QAction* pAct : pBar->actions())
            if (QString(pAct->text()).remove('&') == sText) {
                QWidget* pW = pBar->widgetForAction(pAct);
                if (!pW || !pW->isVisible() || !pAct->isEnabled())
                    return false;
                QTest::mouseClick(pW, Qt::LeftButton);
                return true;
            }
    return false;
}

} // namespace e2e
