#pragma once
// Answers a series of modal dialogs, message boxes and file dialogs that one
// command opens one after the other: each new modal widget gets the next
// handler of the list (CModalDriver's ready-made ones fit). Once the list is
// used up, a further dialog is closed and counted as unexpected, so a test
// never hangs. Records the object name (or class) and title of each.
// A handler may itself open the next box (a choice in a dialog that a box
// answers): the handlers run outside the polling timer's turn, because Qt
// does not fire a timer again while its slot still runs, and a box opened
// from inside that slot would be seen by no one.

#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class CDialogAnswers : public QObject
{
public:
    using Handler = CModalDriver::Handler;

    explicit CDialogAnswers(std::deque<Handler> handlers)
        : m_handlers(std::move(handlers))
    {
        if (QWidget* w = QApplication::activeModalWidget())
            m_seen << QPointer<QWidget>(w);
        m_seen << CModalDriver::unaskedBoxes();
        connect(&m_timer, &QTimer::timeout, this, [this]() { poll(); });
        m_timer.start(10);
    }

    // Clicks the Ok button of a dialog's button box (so a slot connected by
    // name runs), or accepts it.
    static Handler ok()
    {
        return [](QWidget* w) {
            auto* pDlg = qobject_cast<QDialog*>(w);
            if (!pDlg)
                return;
            auto* pBox = pDlg->findChild<QDialogButtonBox*>();
            if (pBox && pBox->button(QDialogButtonBox::Ok))
                pBox->button(QDialogButtonBox::Ok)->click();
            else
                pDlg->accept();
        };
    }
    // Runs a check on the dialog, then the handler.
    static Handler then(std::function<void(QWidget*)> check, Handler h)
    {
        return [check, h](QWidget* w) {
            check(w);
            h(w);
        };
    }

    int unexpected() const { return m_nUnexpected; }
    // Every handler has run to its end.
    bool allUsed() const { return m_handlers.empty() && m_nRunning == 0; }
    // Object name of each dialog answered ("QMessageBox", "QFileDialog" for
    // those without one), and its window title.
    QStringList names() const { return m_names; }
    QStringList titles() const { return m_titles; }
    QStringList texts() const { return m_texts; }

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            w = CModalDriver::unaskedBox(m_seen);
        if (!w || !w->isVisible())
            return;
        for (const QPointer<QWidget>& p : m_seen)
            if (p == w)
                return; // seen already: a dialog again on top after its own box closed
        m_seen << QPointer<QWidget>(w);
        m_names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        m_titles << w->windowTitle();
        auto* pBox = qobject_cast<QMessageBox*>(w);
        m_texts << (pBox ? pBox->text() : QString());
        CModalDriver::noteTexts(w);
        if (m_handlers.empty()) {
            ++m_nUnexpected;
            if (auto* pDlg = qobject_cast<QDialog*>(w))
                pDlg->reject();
            else
                w->close();
            return;
        }
        Handler h = m_handlers.front();
        m_handlers.pop_front();
        ++m_nRunning;
        QPointer<QWidget> p(w);
        QMetaObject::invokeMethod(
            this,
            [this, h, p] {
                if (p)
                    h(p);
                if (p && p->isVisible()) {
                    ++m_nUnexpected;
                    if (auto* pDlg = qobject_cast<QDialog*>(p.data()))
                        pDlg->reject();
                }
                --m_nRunning;
            },
            Qt::QueuedConnection);
    }

    std::deque<Handler> m_handlers;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_seen;
    int m_nUnexpected = 0;
    int m_nRunning = 0; // handlers handed on and not yet returned
    QStringList m_names, m_titles, m_texts;
};
