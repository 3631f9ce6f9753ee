#pragma once
// Drives modal dialogs, message boxes and popup menus from inside their own
// event loop, without timing luck: armed before the call that blocks, the
// driver looks at every turn of the event loop for a modal widget or popup
// that was not open when it was armed, and runs its handler on it once.
//
//     CModalDriver drv(CModalDriver::clickButton(QMessageBox::Yes));
//     const auto res = QMessageBox::question(...);   // returns at once
//     EXPECT_TRUE(drv.handled());
//
// A handler must close what it was given (accept, reject, click, trigger);
// if the widget is still open after the handler ran, the driver closes it,
// and when nothing opens within the timeout the driver stops looking. Either
// way failed() is true, so a test never hangs on a box it did not expect.
//
// The timeout only catches a hang: a box may open late on a slow machine or
// under the sanitizers, and a driver that had stopped looking would leave it
// unanswered. A test that expects no box checks handled() once the call that
// would open it has returned, not after waiting for the timeout.

#include "HangLimit.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;

class CModalDriver : public QObject
{
public:
    using Handler = std::function<void(QWidget*)>;

    explicit CModalDriver(Handler handler, int nTimeoutMs = HANG_LIMIT_MS);
    ~CModalDriver() override;

    // Runs the event loop until a widget was handled or the driver gave up;
    // true when one was handled.
    bool waitUntilDone();

    bool handled() const { return m_bHandled; }
    bool failed() const { return m_bFailed; }
    // Class name and window title of the widget that was handled.
    QString className() const { return m_sClassName; }
    QString windowTitle() const { return m_sTitle; }
    // Text of a handled message box; for a file dialog its folder at opening.
    QString text() const { return m_sText; }
    // The details of a handled message box (behind its details button).
    QString detailedText() const { return m_sDetails; }

    // Every text that the handled widgets showed (window title, a message
    // box's texts, labels, buttons, group titles), gathered across all
    // drivers since the last call, so that a test can check a language.
    static QStringList takeSeenTexts();
    // Adds the texts of a widget handled elsewhere (CDialogAnswers).
    static void noteTexts(QWidget* w);
    // The message boxes that the program shows by itself are not modal (the
    // keys stay where they were) and show without the activation: the
    // first such box that shows and is not in seen, or null.
    static QMessageBox* unaskedBox(const QList<QPointer<QWidget>>& seen);
    static QList<QPointer<QWidget>> unaskedBoxes();

    // ---- Ready-made handlers ----
    // Message boxes: clicks the standard button.
    static Handler clickButton(QMessageBox::StandardButton button);
    // Closes whatever opened: QDialog::reject, or close for menus and others.
    static Handler dismiss();
    // Dialogs: QDialog::accept.
    static Handler accept();
    // Menus: triggers the first action (submenus searched too) with this text
    // (mnemonic ampersands ignored), then closes the menu; dismisses it when
    // there is none.
    static Handler triggerMenuText(const QString& sText);
    // File dialogs (Qt's own widgets; the test main switches native dialogs
    // off): selects the path and accepts it. A save dialog replaces an
    // existing file without asking; an open dialog given a file that does
    // not exist is left open, so the driver closes it and fails.
    static Handler chooseFile(const QString& sPath);

private:
    void poll();

    Handler m_handler;
    int m_nTimeoutMs;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    QWidget* m_pModalAtStart;
    QWidget* m_pPopupAtStart;
    QList<QPointer<QWidget>> m_unaskedAtStart;
    QPointer<QWidget> m_pHandled;
    bool m_bHandled = false;
    bool m_bFailed = false;
    QString m_sClassName;
    QString m_sTitle;
    QString m_sText;
    QString m_sDetails;
};
