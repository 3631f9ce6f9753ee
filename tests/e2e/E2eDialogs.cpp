/*
 * Opens menu entries by mouse and answers the modal widgets that follow. A timer in CDialogScript
 * looks for the active modal widget, marks and records it, and hands it to the next step; the
 * functions returning a Step build those answers. Because a modal dialog blocks the code that
 * opened it, the script must exist, with its steps added, before triggerMenu is called.
 */
#include "E2eDialogs.h"
#include "HangLimit.h"

#include "E2eDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace e2e {

namespace {

const char* const HANDLED = "e2eHandled";

// Works on a copy and drops each '&', so that "&Datei" and "Datei" compare equal.
QString plain(const QString& s)
{
    return QString(s).remove('&');
}

// Clicks button b when it can be used; otherwise Return goes to the dialog when accepting, and
// reject is called when not. A widget that is neither a dialog nor has the button stays open, and
// poll closes it later.
void clickOrClose(QWidget* w, QDialogButtonBox::StandardButton b, bool bAccept)
{
    QDialogButtonBox* pBox = w->findChild<QDialogButtonBox*>();
    QAbstractButton* pButton = pBox ? pBox->button(b) : nullptr;
    if (pButton && pButton->isVisible() && pButton->isEnabled()) {
        clickButton(pButton);
        return;
    }
    if (QDialog* pDlg = qobject_cast<QDialog*>(w)) {
        if (bAccept)
            QTest::keyClick(pDlg, Qt::Key_Return);
        else
            pDlg->reject();
    }
}

} // namespace

CDialogScript::CDialogScript()
{
    m_timer.setInterval(50);
    // The timer also fires in the nested event loop of a modal dialog, which is how poll gets to
    // run while the command is still waiting for an answer.
    connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
    m_timer.start();
}

CDialogScript::~CDialogScript() = default;

CDialogScript& CDialogScript::then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

QString CDialogScript::report() const
{
    QStringList l;
    for (const CSeenDialog& d : m_seen)
        l << QString("%1 '%2': %3").arg(d.m_sClass, d.m_sTitle, d.m_sText.left(200));
    // The dialog list is filled in last, so a "%1" inside a dialog's text is not taken for a place
    // marker.
    return QString("%1 of %2 answers given, %3 unexpected\n  %4")
        .arg(m_nNext)
        .arg(m_steps.size())
        .arg(m_nUnexpected)
        .arg(l.join("\n  "));
}

void CDialogScript::poll()
{
    // An answer that did not close its widget would hang the test.
    if (m_pLast && m_pLast->isVisible() && m_lastTime.elapsed() > 10000) {
        note("the answer did not close " + m_pLast->windowTitle());
        ++m_nUnexpected;
        if (QDialog* pDlg = qobject_cast<QDialog*>(m_pLast.data()))
            pDlg->reject();
        else
            m_pLast->close();
        m_pLast = nullptr;
    }
    QWidget* w = QApplication::activeModalWidget();
    // A widget that is not yet exposed is left unmarked, so a later tick tries it again. The mark
    // stays on the object, which therefore gets one answer even if it is shown a second time.
    if (!w || !isOnScreen(w) || w->property(HANDLED).toBool())
        return;
    w->setProperty(HANDLED, true);
    CSeenDialog d;
    d.m_sClass = QString::fromLatin1(w->metaObject()->className());
    d.m_sTitle = w->windowTitle();
    if (QMessageBox* pBox = qobject_cast<QMessageBox*>(w)) {
        d.m_sText = pBox->text();
        d.m_nIcon = int(pBox->icon());
    } else if (QFileDialog* pFile = qobject_cast<QFileDialog*>(w)) {
        d.m_sText = pFile->directory().absolutePath();
    }
    // Recorded before the step runs, because the answer may close or destroy the widget.
    m_seen.push_back(d);
    note(QString("dialog %1 '%2': %3").arg(d.m_sClass, d.m_sTitle, d.m_sText.left(120)));
    m_pLast = w;
    m_lastTime.start();
    if (m_nNext < m_steps.size()) {
        // The index moves on before the step's body runs, so the answer counts as given even if
        // the step finds nothing to press. Such a widget stays open and shows up as unexpected
        // after the time limit instead.
        m_steps[m_nNext++](w);
        return;
    }
    ++m_nUnexpected;
    if (QDialog* pDlg = qobject_cast<QDialog*>(w))
        pDlg->reject();
    else
        w->close();
}

CDialogScript::Step pressOk()
{
    return [](QWidget* w) {
        if (QMessageBox* pBox = qobject_cast<QMessageBox*>(w)) {
            QAbstractButton* pB = pBox->button(QMessageBox::Ok);
            // A box without Ok gets its first button clicked; with no buttons at all the value is
            // null, which clickButton passes over.
            clickButton(pB ? pB : pBox->buttons().value(0));
            return;
        }
        clickOrClose(w, QDialogButtonBox::Ok, true);
    };
}

CDialogScript::Step pressCancel()
{
    return [](QWidget* w) { clickOrClose(w, QDialogButtonBox::Cancel, false); };
}

CDialogScript::Step pressButton(QMessageBox::StandardButton b)
{
    return [b](QWidget* w) {
        QMessageBox* pBox = qobject_cast<QMessageBox*>(w);
        QAbstractButton* pB = pBox ? pBox->button(b) : nullptr;
        if (pB)
            clickButton(pB);
    };
}

CDialogScript::Step chooseFile(const QString& sPath)
{
    return [sPath](QWidget* w) {
        QFileDialog* pDlg = qobject_cast<QFileDialog*>(w);
        if (!pDlg)
            return;
        QLineEdit* pName = pDlg->findChild<QLineEdit*>("fileNameEdit");
        QDialogButtonBox* pBox = pDlg->findChild<QDialogButtonBox*>("buttonBox");
        QAbstractButton* pGo = nullptr;
        if (pBox)
            pGo = pBox->button(pDlg->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                             : QDialogButtonBox::Save);
        if (!pName || !pGo) {
            note("the file dialog is not Qt's own");
            pDlg->reject();
            return;
        }
        // The dialog goes to the file's folder (as a walk through the
        // folders would), then the name is typed and Open/Save clicked. The
        // completer's list would take the click, so the field goes without.
        pName->setCompleter(nullptr);
        // The dialog may be deleted while the waits below run the event loop, so its life is
        // tested through this pointer.
        QPointer<QFileDialog> pAlive(pDlg);
        const QFileInfo fi(sPath);
        // Up to three attempts, each ending with a wait of about 500 ms for the dialog to go. For
        // "/a/song.mid" an attempt sets the folder "/a" and types "song.mid".
        for (int i = 0; i < 3 && pAlive && pAlive->isVisible(); ++i) {
            pDlg->setDirectory(fi.absolutePath());
            // The condition never holds, so this is a plain pause that keeps events running.
            waitFor([]() { return false; }, 300); // the folder's list loads
            auto type = [pName](const QString& s) {
                pName->setFocus();
                pName->selectAll();
                // Clears the field first, so that a further attempt does not append to the name
                // typed before.
                QTest::keyClick(pName, Qt::Key_Backspace);
                QTest::keyClicks(pName, s);
            };
            type(fi.fileName());
            waitFor([pGo]() { return pGo->isEnabled(); }, HANG_LIMIT_MS);
            QTest::mouseClick(pGo, Qt::LeftButton);
            waitFor([pAlive]() { return !pAlive || !pAlive->isVisible(); }, 500);
        }
        if (pAlive && pAlive->isVisible())
            note(QString("the file dialog stays open: name '%1', %2 button %3, popup %4")
                     .arg(pName->text(), pGo->text())
                     .arg(pGo->isEnabled())
                     .arg(QApplication::activePopupWidget()
                              ? QApplication::activePopupWidget()->metaObject()->className()
                              : "none"));
    };
}

bool triggerMenu(QMainWindow* pWin, const QString& sMenu, const QString& sEntry)
{
    QMenuBar* pBar = pWin->menuBar();
    QAction* pTitle = nullptr;
    for (QAction* a : pBar->actions())
        if (plain(a->text()) == plain(sMenu))
            pTitle = a;
    if (!pTitle || !pTitle->menu() || !pTitle->isEnabled())
        return false;
    QMenu* pMenu = pTitle->menu();
    QAction* pEntry = nullptr;
    for (QAction* a : pMenu->actions())
        if (!a->isSeparator() && plain(a->text()) == plain(sEntry))
            pEntry = a;
    if (!pEntry)
        return false;
    QTest::mouseClick(pBar, Qt::LeftButton, Qt::NoModifier, pBar->actionGeometry(pTitle).center());
    if (!waitFor([pMenu]() { return pMenu->isVisible(); }, HANG_LIMIT_MS))
        return false;
    // Looked at only once the menu is open, since a program can update its entries as the menu is
    // about to show. The menu is closed on failure, as an open popup would take the next clicks.
    if (!pEntry->isEnabled() || !pEntry->isVisible()) {
        pMenu->close();
        return false;
    }
    waitFor([]() { return false; }, 100); // the menu's own delay before it takes a click
    // The click is delivered synchronously, so a command that runs modal dialogs does so inside
    // this call. True means that the entry was clicked, not that the command succeeded.
    QTest::mouseClick(pMenu, Qt::LeftButton, Qt::NoModifier, pMenu->actionGeometry(pEntry).center());
    return true;
}

} // namespace e2e
