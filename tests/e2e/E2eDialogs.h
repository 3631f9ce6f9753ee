#pragma once
// Menu commands and the dialogs they open, driven as a singer does: the
// menu bar's title and the menu's entry are clicked, and a script answers
// each modal dialog, message box or file dialog that opens, in order, from
// inside its own event loop.
//
//     CDialogScript script;
//     script.then(pressOk()).then(chooseFile(sPath)).then(pressOk());
//     triggerMenu(pWin, "Datei", "Übevorlage importieren...");  // returns when the command is over
//     check(script.finished(), script.report());
//
// A widget that opens when the script has no step left, or that its answer
// left open for 10 s, is closed (reject) and counted as unexpected, so that
// a test never hangs.

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QMainWindow;
class QWidget;

namespace e2e {

// What a dialog showed when it was answered.
struct CSeenDialog
{
    QString m_sClass;
    QString m_sTitle;
    QString m_sText; // a message box's text, a file dialog's folder
    int m_nIcon = 0; // a message box's QMessageBox::Icon
};

class CDialogScript : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    CDialogScript();
    ~CDialogScript() override;
    // Appends the answer to the next widget that opens.
    CDialogScript& then(Step step);
    bool finished() const { return m_nNext == m_steps.size() && m_nUnexpected == 0; }
    int unexpected() const { return m_nUnexpected; }
    const std::vector<CSeenDialog>& seen() const { return m_seen; }
    // "class 'title': text" of every widget handled, one a line.
    QString report() const;

private:
    void poll();

    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    int m_nUnexpected = 0;
    std::vector<CSeenDialog> m_seen;
    QPointer<QWidget> m_pLast; // the widget answered last, and when
    QElapsedTimer m_lastTime;
    QTimer m_timer;
};

// Ready-made steps.
CDialogScript::Step pressOk();                                  // the button box's Ok, else Return
CDialogScript::Step pressCancel();                              // the button box's Cancel, else reject
CDialogScript::Step pressButton(QMessageBox::StandardButton b); // a message box's button
// A file dialog: goes to the path's folder, types the name and presses its
// Open or Save button.
CDialogScript::Step chooseFile(const QString& sPath);

// Clicks the menu bar's menu whose text (mnemonics removed) is sMenu, then
// its entry sEntry. False when either is not there or disabled. Returns
// when the command is over (its dialogs answered by a script).
bool triggerMenu(QMainWindow* pWin, const QString& sMenu, const QString& sEntry);

} // namespace e2e
