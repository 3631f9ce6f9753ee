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
#include <QPointer>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <QWidget>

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

inline QMessageBox* activeMessageBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Clicks a dialog's button with the mouse. A click that the button does not
// take is noted with the state that may explain it (the button emits
// clicked within the release, before the click returns).
inline void clickButton(QAbstractButton* pButton)
{
    bool bTaken = false;
    const QMetaObject::Connection c =
        QObject::connect(pButton, &QAbstractButton::clicked, [&bTaken]() { bTaken = true; });
    const QRect rc = pButton->geometry();
    QTest::mouseClick(pButton, Qt::LeftButton);
    QObject::disconnect(c);
    if (bTaken)
        return;
    QWidget* pModal = QApplication::activeModalWidget();
    QWidget* pPopup = QApplication::activePopupWidget();
    note(QString("the click on '%1' was not taken: visible %2, enabled %3, down %4, %5x%6 at %7,%8, "
                 "window active %9, modal %10, popup %11, mouse grabber %12")
             .arg(QString(pButton->text()).remove('&'))
             .arg(pButton->isVisible())
             .arg(pButton->isEnabled())
             .arg(pButton->isDown())
             .arg(rc.width())
             .arg(rc.height())
             .arg(rc.x())
             .arg(rc.y())
             .arg(pButton->isActiveWindow())
             .arg(pModal ? pModal->windowTitle() : QStringLiteral("none"))
             .arg(pPopup ? QString::fromLatin1(pPopup->metaObject()->className()) : QStringLiteral("none"))
             .arg(QWidget::mouseGrabber() ? QString::fromLatin1(QWidget::mouseGrabber()->metaObject()->className())
                                          : QStringLiteral("none")));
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
