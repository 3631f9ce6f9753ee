#include "E2eChild.h"

#include "ConfigSound.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"
#include "SoundManagerLayer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWizard>

#include <map>
#include <memory>

namespace e2e {

namespace {

std::map<QString, std::function<void()>>& scenarios()
{
    static std::map<QString, std::function<void()>> s_map;
    return s_map;
}

std::map<QString, std::function<void(QWizard*)>>& wizardChoices()
{
    static std::map<QString, std::function<void(QWizard*)>> s_map;
    return s_map;
}

std::map<QString, std::function<void(QMessageBox*)>>& startBoxWatches()
{
    static std::map<QString, std::function<void(QMessageBox*)>> s_map;
    return s_map;
}

CMicFeeder* g_pMic = nullptr;
CSoundManagerLayer* g_pSoundLayer = nullptr;
CStartLog g_startLog;

// One step through the first start's wizard with its defaults: Next, or
// Finish on the last page. False while neither can be pressed.
bool stepWizard(QWizard* pWiz)
{
    const auto itChoice = wizardChoices().find(scenarioName());
    if (itChoice != wizardChoices().end())
        itChoice->second(pWiz);
    for (QWizard::WizardButton b : {QWizard::NextButton, QWizard::FinishButton}) {
        QAbstractButton* pButton = pWiz->button(b);
        if (pButton && pButton->isVisible() && pButton->isEnabled()) {
            if (b == QWizard::FinishButton) {
                g_startLog.m_bWizardFinished = true;
                screenshot("wizard_last_page", pWiz);
            }
            ++g_startLog.m_nWizardPages;
            note(QString("wizard page %1: %2").arg(pWiz->currentId()).arg(pWiz->currentPage()->title().left(50)));
            clickButton(pButton);
            return true;
        }
    }
    return false;
}

// The file the command line names, if any: the start waits until it is open.
QString commandLineFile()
{
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i)
        if (!args[i].startsWith('-') && QFileInfo(args[i]).isFile())
            return args[i];
    return QString();
}

void runScenario()
{
    const QString sName = scenarioName();
    note("scenario " + sName);
    MainWindow* pWin = window();
    // Without a window manager nothing maximises the window.
    pWin->setWindowState(Qt::WindowNoState);
    pWin->setGeometry(pWin->screen()->availableGeometry());
    waitFor([]() { return false; }, 300);
    const auto it = scenarios().find(sName);
    if (it == scenarios().end())
        check(false, "unknown scenario " + sName);
    else
        it->second();
}

// Waits, from a timer of the main event loop, until the start is over: the
// window shows, the sound devices have started (the input level moves, or a
// dialog came: the sound error or the first start's questions), the first
// start's questions are answered (a tick returns at once, so that the
// question's own loop ends), the command line's file is open (or a message
// about it was answered, or enough time passed) and the event loop ran
// freely for a while with no dialog. Then runs the scenario from the main
// loop.
void startDriver()
{
    QTimer* pPoll = new QTimer;
    auto pSince = std::make_shared<QElapsedTimer>();
    auto pLastTick = std::make_shared<QElapsedTimer>();
    auto pQuiet = std::make_shared<QElapsedTimer>();
    auto pbMessage = std::make_shared<bool>(false);
    auto pbDevices = std::make_shared<bool>(false);
    auto pDevicesWait = std::make_shared<QElapsedTimer>();
    const QString sFile = commandLineFile();
    QObject::connect(
        pPoll, &QTimer::timeout, [pPoll, pSince, pLastTick, pQuiet, pbMessage, pbDevices, pDevicesWait, sFile]() {
            pQuiet->invalidate();
            // A tick long overdue means the GUI thread was busy with the start's
            // own work (the sound devices open once the window has painted, and
            // the first work follows them): the quiet time begins anew.
            if (pLastTick->isValid() && pLastTick->elapsed() > 250)
                pSince->invalidate();
            pLastTick->start();
            // The devices open once the window has painted, and the start's
            // first work (its questions, the command line's file) follows them.
            if (!pDevicesWait->isValid() && g_pKernel) {
                pDevicesWait->start();
                QObject::connect(g_pKernel, &CKernel::si_waveInLevelUpdate, pPoll,
                                 [pbDevices](double) { *pbDevices = true; });
            }
            if (QApplication::activeModalWidget())
                *pbDevices = true;
            if (QMessageBox* pBox = activeMessageBox()) {
                if (isOnScreen(pBox)) {
                    note("start question: " + pBox->text().left(80));
                    const auto itWatch = startBoxWatches().find(scenarioName());
                    if (itWatch != startBoxWatches().end())
                        itWatch->second(pBox);
                    if (pBox->text().contains("Video", Qt::CaseInsensitive))
                        g_startLog.m_bVideoOffered = true;
                    else
                        *pbMessage = true;
                    clickButton(pBox->button(QMessageBox::No) ? pBox->button(QMessageBox::No)
                                                              : pBox->buttons().value(0));
                }
                return;
            }
            if (QWizard* pWiz = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
                if (isOnScreen(pWiz))
                    stepWizard(pWiz);
                return;
            }
            // The import's parameter dialog and success hint: their defaults.
            if (QDialog* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (isOnScreen(pDlg)) {
                    note("start dialog: " + pDlg->windowTitle());
                    g_startLog.m_dialogs << pDlg->windowTitle();
                    QDialogButtonBox* pBox = pDlg->findChild<QDialogButtonBox*>();
                    QAbstractButton* pOk = pBox ? pBox->button(QDialogButtonBox::Ok) : nullptr;
                    if (pOk && pOk->isEnabled())
                        clickButton(pOk);
                    else
                        QTest::keyClick(pDlg, Qt::Key_Return);
                }
                return;
            }
            if (!g_pGui || !g_pGui->mainWindow() || !g_pGui->mainWindow()->isVisible() ||
                QApplication::activeModalWidget() || QApplication::activePopupWidget())
                return;
            if (!*pbDevices && pDevicesWait->elapsed() < 15000)
                return;
            if (!pSince->isValid())
                pSince->start();
            const bool bFileDone = sFile.isEmpty() || *pbMessage || !g_pKernel->getDoc()->m_vSpTonePitch.empty() ||
                                   !g_pGui->mainWindow()->m_sCurrFile.isEmpty();
            if (!bFileDone && pSince->elapsed() < 15000)
                return;
            // The start's own work runs in the first turns after the window's
            // first paint; a quiet half second after that means it is over.
            if (pSince->elapsed() < 500)
                return;
            pPoll->stop();
            pPoll->deleteLater();
            QTimer::singleShot(0, []() {
                runScenario();
                if (g_pGui && g_pGui->mainWindow() && g_pGui->mainWindow()->isVisible())
                    g_pGui->mainWindow()->closeWithoutAsk();
            });
        });
    pPoll->start(100);
}

} // namespace

bool addScenario(const char* szName, std::function<void()> fn)
{
    scenarios()[QString::fromUtf8(szName)] = std::move(fn);
    return true;
}

bool addWizardChoice(const char* szName, std::function<void(QWizard*)> fn)
{
    wizardChoices()[QString::fromUtf8(szName)] = std::move(fn);
    return true;
}

bool addStartBoxWatch(const char* szName, std::function<void(QMessageBox*)> fn)
{
    startBoxWatches()[QString::fromUtf8(szName)] = std::move(fn);
    return true;
}

QString scenarioName()
{
    return qEnvironmentVariable(SCENARIO_ENV);
}

MainWindow* window()
{
    return g_pGui ? g_pGui->mainWindow() : nullptr;
}

CMicFeeder& mic()
{
    return *g_pMic;
}

CSoundManager* soundManager()
{
    return g_pSoundLayer ? g_pSoundLayer->getSoundManager() : nullptr;
}

QString workDir()
{
    return qEnvironmentVariable(WORK_ENV);
}

QPoint uncoveredTitlePoint(const QWidget* pTop)
{
    const QRect frame = pTop->frameGeometry();
    const int nTitle = pTop->geometry().top() - frame.top();
    if (nTitle <= 0 || !pTop->screen())
        return QPoint();
    for (int i = 1; i < 8; ++i) {
        const QPoint pt(frame.left() + frame.width() * i / 8, frame.top() + nTitle / 2);
        bool bCovered = !pTop->screen()->geometry().contains(pt);
        for (const QWidget* p : QApplication::topLevelWidgets())
            bCovered = bCovered || (p != pTop && p->isVisible() && p->frameGeometry().contains(pt));
        if (!bCovered)
            return pt;
    }
    return QPoint();
}

void screenshot(const QString& sName, QWidget* pWin)
{
    if (!pWin)
        pWin = window();
    const QString sDir = qEnvironmentVariable(SHOTS_ENV);
    if (sDir.isEmpty() || !pWin)
        return;
    QDir().mkpath(sDir);
    const QString sFile = sDir + "/e2e_" + sName + ".png";
    check(pWin->grab().save(sFile), "picture " + sFile);
}

const CStartLog& startLog()
{
    return g_startLog;
}

void checkFirstStart()
{
    check(g_startLog.m_bVideoOffered, "the first start offers the video");
    check(g_startLog.m_bWizardFinished,
          QString("the first start's wizard is passed with its defaults (%1 steps)").arg(g_startLog.m_nWizardPages));
    check(g_pKernel->getConfigSound()->m_bConfigured, "the sound counts as set up");
}

void checkLaterStart()
{
    check(!g_startLog.m_bVideoOffered && g_startLog.m_nWizardPages == 0,
          "a later start asks neither for the video nor for the sound set-up");
    check(g_pKernel->getConfigSound()->m_bConfigured, "the sound counts as set up");
}

int runChild(int argc, char** argv)
{
    CMicFeeder feeder;
    g_pMic = &feeder;
    feeder.start(qEnvironmentVariable(FIFO_ENV));
    qAddPreRoutine(startDriver);
    // The kernel's own sound layer, kept in sight for the harness's figures.
    CKernel::setSoundLayerFactory([]() { return g_pSoundLayer = new CSoundManagerLayer; });
    const int nExit = CGui::runPrg(argc, argv);
    CKernel::setSoundLayerFactory(nullptr);
    g_pSoundLayer = nullptr;
    feeder.stop();
    g_pMic = nullptr;
    note(QString("program exit %1, %2 failures").arg(nExit).arg(failures()));
    return nExit == 0 && failures() == 0 ? 0 : 1;
}

} // namespace e2e
