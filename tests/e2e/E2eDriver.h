#pragma once
// What the end-to-end child process needs to drive the running program:
// checks that are counted and printed, waits on conditions with the event
// loop running, answers to message boxes, clicks on actions' buttons and
// pictures of the window.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <cstdio>
#include <functional>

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

inline QMessageBox* activeMessageBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Waits for a message box and presses its button b; its text, or a null
// string when none came.
inline QString answerMessageBox(QMessageBox::StandardButton b, int nMs)
{
    if (!waitFor([]() { return activeMessageBox() && activeMessageBox()->isVisible(); }, nMs))
        return QString();
    QMessageBox* pBox = activeMessageBox();
    const QString sText = pBox->text();
    QAbstractButton* pButton = pBox->button(b);
    if (!pButton)
        pButton = pBox->buttons().value(0);
    QTest::mouseClick(pButton, Qt::LeftButton);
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
