#pragma once
// A scenario written as one straight script although the program answers
// with nested modal loops (a dialog that opens a message box that opens a
// file dialog): the script runs on a thread of its own and reaches the GUI
// thread only through posted calls, which every event loop of the GUI
// thread serves, the innermost modal one included.
//
//   runScript([]() {                       // on the GUI thread; returns when the script ends
//       post([]() { click(...); });        // may open a modal dialog: does not wait
//       QDialog* p = waitModal<QDialog>(5000);
//       const int n = onGui([p]() { return ...; });   // must not open a modal loop
//   });
//
// Widgets are touched on the GUI thread only; the script holds pointers to
// them but reads and clicks them inside onGui or post.

#include "E2eDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QRegExp>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>

namespace e2e {

// Runs f on the GUI thread and waits for its result. f must not open a
// modal loop (use post for that).
template <class F>
auto onGui(F f) -> decltype(f())
{
    using R = decltype(f());
    if (QThread::currentThread() == qApp->thread())
        return f();
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    } else {
        R r{};
        QMetaObject::invokeMethod(
            qApp, [&r, &f]() { r = f(); }, Qt::BlockingQueuedConnection);
        return r;
    }
}

// Queues f on the GUI thread and returns at once: for clicks that open a
// modal dialog, whose loop then runs inside f.
inline void post(std::function<void()> f)
{
    QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}

// Asks pred on the GUI thread every 20 ms until it holds or nMs passed.
inline bool waitGui(const std::function<bool()>& pred, int nMs)
{
    QElapsedTimer t;
    t.start();
    while (!onGui(pred)) {
        if (t.elapsed() > nMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

inline void pause(int nMs)
{
    QThread::msleep(static_cast<unsigned long>(nMs));
}

// The modal widget of type T that is active now and on the screen, waited
// for; else a box of type T that the program showed by itself (not modal,
// shown without taking the activation: the user answers it by a click).
// Null after nMs. Guarded from the GUI thread, where it lives: a dialog that
// a click closes may be deleted at once.
template <class T>
QPointer<T> waitModal(int nMs)
{
    QPointer<T> p;
    waitGui(
        [&p]() {
            T* pModal = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!pModal)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (T* pUnasked = qobject_cast<T*>(w);
                        pUnasked && w->isVisible() && !w->isModal() && w->testAttribute(Qt::WA_ShowWithoutActivating))
                        pModal = pUnasked;
            p = pModal && isOnScreen(pModal) ? pModal : nullptr;
            return !p.isNull();
        },
        nMs);
    return p;
}

// Waits until the widget is closed or deleted.
template <class T>
bool waitClosed(const QPointer<T>& p, int nMs)
{
    return waitGui([p]() { return !p || !p->isVisible(); }, nMs);
}

// Clicks a button with the mouse, queued (the click may open a modal loop).
inline void postClick(QWidget* pWidget)
{
    QPointer<QWidget> p(pWidget);
    post([p]() {
        if (QAbstractButton* pButton = qobject_cast<QAbstractButton*>(p))
            clickButton(pButton);
        else if (p)
            QTest::mouseClick(p, Qt::LeftButton);
    });
}

// Ends the scenario at a failed step that the following ones depend on
// (endScenarioNow, with what the program shows).
inline void endAtFailedStep(const QString& sWhat)
{
    endScenarioNow(sWhat, onGui([]() { return describeWindows(); }));
}

// A step the scenario cannot go on without: checked as check() does, and
// when it fails the scenario ends there (endAtFailedStep).
inline void require(bool b, const QString& sWhat)
{
    if (!b)
        endAtFailedStep(sWhat);
    check(true, sWhat);
}

// Waits for a message box, clicks its button b (or its first one) and
// waits until the box has closed; its text, or a null string when none
// came. A box that stays open after the click ends the scenario.
inline QString answerBox(QMessageBox::StandardButton b, int nMs)
{
    const QPointer<QMessageBox> pBox = waitModal<QMessageBox>(nMs);
    if (!pBox)
        return QString();
    const QString sText = onGui([pBox]() { return pBox->text(); });
    QAbstractButton* pButton = onGui([pBox, b]() {
        QAbstractButton* p = pBox->button(b);
        return p ? p : pBox->buttons().value(0);
    });
    const QString sButton = onGui([pButton]() { return pButton->text(); });
    postClick(pButton);
    if (!waitClosed(pBox, 30000)) {
        note(onGui([pBox, pButton]() {
            return QString("the box: %1, %2; its button: %3, %4, %5 at %6,%7 %8x%9; clicked: %10")
                .arg(pBox->isVisible() ? "visible" : "hidden")
                .arg(pBox == QApplication::activeModalWidget() ? "the active modal window" : "not the active modal")
                .arg(pButton->isEnabled() ? "enabled" : "disabled")
                .arg(pButton->isVisible() ? "visible" : "hidden")
                .arg(pButton->isDown() ? "down" : "up")
                .arg(pButton->x())
                .arg(pButton->y())
                .arg(pButton->width())
                .arg(pButton->height())
                .arg(pBox->clickedButton() ? pBox->clickedButton()->text() : QString("none"));
        }));
        endAtFailedStep(QString("the box closes on its button %1: %2")
                            .arg(sButton, QString(sText).remove(QRegExp("<[^>]*>")).left(80)));
    }
    return sText;
}

// Chooses the menu entry as a user does: a click on the menu's title in
// the window's menu bar, then the entry (a submenu's entry through its
// path) chosen in the open menu. Queued: the entry may open a modal loop.
// False when a menu or entry is missing or disabled.
inline bool chooseMenu(QMainWindow* pWin, const QStringList& path)
{
    auto plain = [](const QString& s) { return QString(s).remove('&'); };
    QMenuBar* pBar = onGui([pWin]() { return pWin->menuBar(); });
    QAction* pTitle = onGui([&]() -> QAction* {
        for (QAction* a : pBar->actions())
            if (plain(a->text()) == path.value(0))
                return a;
        return nullptr;
    });
    if (!pTitle) {
        note("the menu bar has no menu " + path.value(0));
        return false;
    }
    onGui([&]() { QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->actionGeometry(pTitle).center()); });
    for (int i = 1; i < path.size(); ++i) {
        QMenu* pMenu = nullptr;
        waitGui(
            [&]() {
                pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return pMenu && pMenu->isVisible();
            },
            3000);
        if (!pMenu) {
            note(onGui([&]() {
                const QRect rc = pBar->actionGeometry(pTitle);
                QWidget* pModal = QApplication::activeModalWidget();
                QWidget* pPopup = QApplication::activePopupWidget();
                return QString("no menu opened on a click on %1 at %2,%3 %4x%5: title enabled %6, its menu visible %7, "
                               "active entry '%8', bar on screen %9, window active %10, modal %11, popup %12")
                    .arg(path.value(i - 1))
                    .arg(rc.x())
                    .arg(rc.y())
                    .arg(rc.width())
                    .arg(rc.height())
                    .arg(pTitle->isEnabled())
                    .arg(pTitle->menu() && pTitle->menu()->isVisible())
                    .arg(pBar->activeAction() ? pBar->activeAction()->text() : QString())
                    .arg(isOnScreen(pBar))
                    .arg(pBar->isActiveWindow())
                    .arg(pModal ? QString::fromLatin1(pModal->metaObject()->className()) : QString("none"))
                    .arg(pPopup ? QString::fromLatin1(pPopup->metaObject()->className()) : QString("none"));
            }));
            return false;
        }
        QAction* pAct = onGui([&]() -> QAction* {
            for (QAction* a : pMenu->actions())
                if (!a->isSeparator() && plain(a->text()) == path[i])
                    return a->isEnabled() ? a : nullptr;
            return nullptr;
        });
        if (!pAct) {
            note(onGui([&]() {
                QStringList entries;
                for (QAction* a : pMenu->actions())
                    if (!a->isSeparator())
                        entries << plain(a->text()) + (a->isEnabled() ? "" : " (disabled)");
                return QString("the menu has no enabled entry %1: %2").arg(path[i], entries.join(", "));
            }));
            onGui([pMenu]() { pMenu->close(); });
            return false;
        }
        // Return on the active entry: QMenu answers it as it answers a
        // click, and a submenu opens.
        QPointer<QMenu> pm(pMenu);
        auto choose = [pm, pAct]() {
            if (!pm)
                return;
            pm->setActiveAction(pAct);
            QTest::keyClick(pm, Qt::Key_Return);
        };
        if (i + 1 < path.size())
            onGui(choose);
        else
            post(choose);
    }
    return true;
}

// Runs the script on a thread of its own and keeps the GUI thread's event
// loop turning until it ends. Called on the GUI thread.
inline void runScript(const std::function<void()>& script)
{
    std::atomic<bool> bDone{false};
    std::thread t([&]() {
        script();
        // A dialog left open keeps its loop running above the one below,
        // which would wait for it for good.
        const bool bOpen =
            onGui([]() { return QApplication::activeModalWidget() || QApplication::activePopupWidget(); });
        if (bOpen)
            endAtFailedStep("the scenario ends with no dialog open");
        bDone = true;
        post([]() {}); // wakes the loop below
    });
    // Sleeps between events instead of spinning: the script's posted calls
    // wake it.
    while (!bDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    t.join();
}

} // namespace e2e
