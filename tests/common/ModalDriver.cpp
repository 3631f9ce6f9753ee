#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

QAction* findMenuAction(QMenu* pMenu, const QString& sText, QMenu** ppOwner)
{
    const QString sWanted = QString(sText).remove(QLatin1Char('&'));
    for (QAction* a : pMenu->actions()) {
        if (a->isSeparator())
            continue;
        if (QString(a->text()).remove(QLatin1Char('&')) == sWanted) {
            *ppOwner = pMenu;
            return a;
        }
        if (a->menu()) {
            if (QAction* pSub = findMenuAction(a->menu(), sText, ppOwner))
                return pSub;
        }
    }
    return nullptr;
}

QStringList g_seenTexts;

} // namespace

// What a user reads in the widget: its title, a box's texts, and the texts
// of its labels, buttons and group boxes.
void CModalDriver::noteTexts(QWidget* w)
{
    QStringList& l = g_seenTexts;
    l << w->windowTitle();
    if (auto* pBox = qobject_cast<QMessageBox*>(w))
        l << pBox->text() << pBox->informativeText() << pBox->detailedText();
    if (auto* pMenu = qobject_cast<QMenu*>(w)) {
        for (QAction* a : pMenu->actions())
            l << a->text();
    }
    for (QLabel* p : w->findChildren<QLabel*>())
        if (p->isVisibleTo(w))
            l << p->text();
    for (QAbstractButton* p : w->findChildren<QAbstractButton*>())
        if (p->isVisibleTo(w))
            l << p->text();
    for (QGroupBox* p : w->findChildren<QGroupBox*>())
        if (p->isVisibleTo(w))
            l << p->title();
    l.removeAll(QString());
}

namespace {

void closeWidget(QWidget* w)
{
    if (auto* pDlg = qobject_cast<QDialog*>(w))
        pDlg->reject();
    else
        w->close();
}

} // namespace

CModalDriver::CModalDriver(Handler handler, int nTimeoutMs)
    : m_handler(std::move(handler))
    , m_nTimeoutMs(nTimeoutMs)
    , m_pModalAtStart(QApplication::activeModalWidget())
    , m_pPopupAtStart(QApplication::activePopupWidget())
    , m_unaskedAtStart(unaskedBoxes())
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_elapsed.start();
    m_timer.start();
}

CModalDriver::~CModalDriver() = default;

bool CModalDriver::waitUntilDone()
{
    // The driver's own timeout ends this wait: it polls at every turn.
    while (!m_bHandled && !m_bFailed)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return m_bHandled;
}

void CModalDriver::poll()
{
    QWidget* w = QApplication::activePopupWidget();
    if (!w || w == m_pPopupAtStart || !w->isVisible()) {
        w = QApplication::activeModalWidget();
        if (w == m_pModalAtStart || (w && !w->isVisible()))
            w = nullptr;
    }
    if (!w)
        w = unaskedBox(m_unaskedAtStart);
    if (!w) {
        if (m_elapsed.elapsed() > m_nTimeoutMs) {
            m_timer.stop();
            m_bFailed = true;
        }
        return;
    }
    m_timer.stop();
    m_bHandled = true;
    m_pHandled = w;
    m_sClassName = QString::fromLatin1(w->metaObject()->className());
    m_sTitle = w->windowTitle();
    if (auto* pBox = qobject_cast<QMessageBox*>(w)) {
        m_sText = pBox->text();
        m_sDetails = pBox->detailedText();
    } else if (auto* pFile = qobject_cast<QFileDialog*>(w))
        m_sText = pFile->directory().absolutePath();
    noteTexts(w);
    m_handler(w);
    if (m_pHandled && m_pHandled->isVisible()) {
        m_bFailed = true;
        closeWidget(m_pHandled);
    }
}

QList<QPointer<QWidget>> CModalDriver::unaskedBoxes()
{
    QList<QPointer<QWidget>> list;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && !w->isModal() && w->testAttribute(Qt::WA_ShowWithoutActivating))
            list << QPointer<QWidget>(w);
    return list;
}

QMessageBox* CModalDriver::unaskedBox(const QList<QPointer<QWidget>>& seen)
{
    for (const QPointer<QWidget>& p : unaskedBoxes())
        if (p->isVisible() && !seen.contains(p))
            return qobject_cast<QMessageBox*>(p.data());
    return nullptr;
}

QStringList CModalDriver::takeSeenTexts()
{
    QStringList l;
    l.swap(g_seenTexts);
    return l;
}

CModalDriver::Handler CModalDriver::clickButton(QMessageBox::StandardButton button)
{
    return [button](QWidget* w) {
        auto* pBox = qobject_cast<QMessageBox*>(w);
        QAbstractButton* pButton = pBox ? pBox->button(button) : nullptr;
        if (pButton)
            pButton->click();
    };
}

CModalDriver::Handler CModalDriver::dismiss()
{
    return [](QWidget* w) { closeWidget(w); };
}

CModalDriver::Handler CModalDriver::accept()
{
    return [](QWidget* w) {
        if (auto* pDlg = qobject_cast<QDialog*>(w))
            pDlg->accept();
    };
}

CModalDriver::Handler CModalDriver::triggerMenuText(const QString& sText)
{
    return [sText](QWidget* w) {
        auto* pMenu = qobject_cast<QMenu*>(w);
        if (!pMenu)
            return;
        QMenu* pOwner = nullptr;
        QAction* pAction = findMenuAction(pMenu, sText, &pOwner);
        if (!pAction) {
            pMenu->close();
            return;
        }
        if (pOwner == pMenu) {
            // Return on the active action makes QMenu::exec answer it, just
            // as a user's choice does.
            pMenu->setActiveAction(pAction);
            QKeyEvent ev(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pMenu, &ev);
        } else {
            pAction->trigger();
            pMenu->close();
        }
    };
}

CModalDriver::Handler CModalDriver::chooseFile(const QString& sPath)
{
    return [sPath](QWidget* w) {
        auto* pDlg = qobject_cast<QFileDialog*>(w);
        if (!pDlg)
            return;
        const QFileInfo fi(sPath);
        const bool bSave = pDlg->acceptMode() == QFileDialog::AcceptSave;
        const QFileDialog::FileMode mode = pDlg->fileMode();
        // QFileDialog answers these with a box of its own inside accept(),
        // whose loop nobody here would end: leave the dialog open instead,
        // so that the driver closes it and reports the failure.
        if (!bSave && (mode == QFileDialog::ExistingFile || mode == QFileDialog::ExistingFiles) && !fi.isFile())
            return;
        // Replacing a file the test named is what it asked for.
        if (bSave && fi.exists())
            pDlg->setOption(QFileDialog::DontConfirmOverwrite, true);
        pDlg->selectFile(sPath);
        // selectFile leaves the name field alone while it has the focus, as
        // it has in an active dialog; the path typed there is what counts.
        if (auto* pEdit = pDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            pEdit->setText(fi.absoluteFilePath());
        static_cast<QDialog*>(pDlg)->accept(); // QFileDialog's own, which checks the path
    };
}
