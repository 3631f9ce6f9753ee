// Developer tool behind scripts/make-videos.sh: runs the program in this
// process under Xvfb with a private PulseAudio server, records the X screen
// and the server's speakers with GStreamer while it drives the window as a
// singer would, and sings through the server's pipe microphone (and into
// the speakers, to be heard) with a synthesized voice.
//
// Environment: SORVANTA_VIDEO_SCENARIO "score" (import a template, choose a
// voice, sing, see the rating) or "free" (free practice);
// SORVANTA_VIDEO_OUT the WebM file; SORVANTA_VIDEO_FIFO the microphone's
// pipe; SORVANTA_VIDEO_TEMPLATE the file to import. The program's own
// arguments (-moduleDir=...) pass through.
//
// The steps run from a timer that also fires inside the modal dialogs'
// own event loops: each step waits until its window is there, then moves
// the visible mouse pointer to the control and clicks it.

#include "E2eDriver.h"
#include "E2eSinger.h"

#include "ConfigSound.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"
#include "SoundBar.h"

#include <QAbstractButton>
#include <QAudioOutput>
#include <QBuffer>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWizard>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

using namespace e2e;

namespace {

CMicFeeder* g_pMic = nullptr;
QProcess* g_pRecorder = nullptr;

struct CStep
{
    QString m_sName;
    std::function<bool()> m_ready; // the step may run
    std::function<void()> m_run;
};

std::vector<CStep> g_steps;
size_t g_nStep = 0;
bool g_bBusy = false; // a step moves the pointer or pauses: no other step starts
bool g_bDone = false;

// Pauses for the viewer with the event loop running; no step starts meanwhile.
void pause(int nMs)
{
    const bool bWas = g_bBusy;
    g_bBusy = true;
    waitFor([]() { return false; }, nMs);
    g_bBusy = bWas;
}

// Moves the pointer in a smooth line to the middle of rc (global), 25 moves.
void glideTo(const QPoint& target)
{
    const bool bWas = g_bBusy;
    g_bBusy = true;
    const QPoint start = QCursor::pos();
    const int n = 25;
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const double s = t * t * (3 - 2 * t);
        QCursor::setPos(start + (target - start) * s);
        waitFor([]() { return false; }, 24);
    }
    g_bBusy = bWas;
}

void glideTo(QWidget* pW, const QRect& rcLocal = QRect())
{
    const QRect rc = rcLocal.isNull() ? pW->rect() : rcLocal;
    glideTo(pW->mapToGlobal(rc.center()));
}

// Presses and releases the button at pos, held long enough for the viewer
// to see the control go down; a release that opens a modal dialog returns
// when that dialog closes.
void visibleClick(QWidget* pW, const QPoint& pos)
{
    QPointer<QWidget> p(pW);
    QTest::mousePress(pW, Qt::LeftButton, Qt::NoModifier, pos);
    pause(180);
    if (p)
        QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, pos);
}

// Glides to the widget and clicks it.
void glideClick(QWidget* pW, const QRect& rcLocal = QRect())
{
    glideTo(pW, rcLocal);
    pause(250);
    const QRect rc = rcLocal.isNull() ? pW->rect() : rcLocal;
    visibleClick(pW, rc.center());
}

QWidget* activeModal()
{
    QWidget* pW = QApplication::activeModalWidget();
    return pW && pW->isVisible() ? pW : nullptr;
}

QAbstractButton* okButton(QWidget* pDlg)
{
    if (auto* pBox = pDlg->findChild<QDialogButtonBox*>()) {
        if (QAbstractButton* p = pBox->button(QDialogButtonBox::Ok))
            return p;
        if (QAbstractButton* p = pBox->button(QDialogButtonBox::Open))
            return p;
    }
    return nullptr;
}

void step(const QString& sName, std::function<bool()> ready, std::function<void()> run)
{
    g_steps.push_back({sName, std::move(ready), std::move(run)});
}

void tick()
{
    if (g_bBusy || g_nStep >= g_steps.size())
        return;
    CStep& s = g_steps[g_nStep];
    if (!s.m_ready())
        return;
    ++g_nStep;
    note("step " + s.m_sName);
    // Not from the poll timer itself: Qt does not fire a timer again while
    // its own slot runs, and a step's click may run a modal dialog's loop.
    g_bBusy = true;
    QTimer::singleShot(0, [run = s.m_run]() {
        g_bBusy = false;
        run();
    });
}

MainWindow* win()
{
    return g_pGui->mainWindow();
}

QAction* soundBarAction(const char* szText)
{
    for (QAction* p : g_pGui->m_pSoundBar->actions())
        if (p->text() == QCoreApplication::translate("SoundBar", szText))
            return p;
    return nullptr;
}

void clickAction(QToolBar* pBar, QAction* pAct)
{
    if (!pBar || !pAct || !pBar->widgetForAction(pAct)) {
        check(false, "a tool button for " + (pAct ? pAct->text() : QString("?")));
        return;
    }
    glideClick(pBar->widgetForAction(pAct));
}

QToolBar* barOf(QAction* pAct)
{
    for (QToolBar* p : win()->findChildren<QToolBar*>())
        if (p->actions().contains(pAct) && p->isVisible())
            return p;
    return nullptr;
}

// Opens the menu bar's menu that holds pAct and clicks the entry.
void menuClick(QAction* pAct)
{
    QMenuBar* pBar = win()->menuBar();
    for (QAction* pTop : pBar->actions()) {
        QMenu* pMenu = pTop->menu();
        if (!pMenu || !pMenu->actions().contains(pAct))
            continue;
        glideClick(pBar, pBar->actionGeometry(pTop));
        waitFor([pMenu]() { return pMenu->isVisible(); }, 2000);
        pause(500);
        glideTo(pMenu, pMenu->actionGeometry(pAct));
        pMenu->setActiveAction(pAct);
        pause(700);
        visibleClick(pMenu, pMenu->actionGeometry(pAct).center());
        return;
    }
    check(false, "a menu holds " + pAct->text());
}

// The take: the template's tones as sung (up to dMaxSecs), or in free
// practice a short tune of held tones.
std::vector<CSungTone> takeOfTemplate(double dMaxSecs)
{
    const CSongDoc& doc = *g_pKernel->getDoc();
    std::vector<CSungTone> v;
    for (size_t i = 0; i < doc.m_vSpTonePitch.size() && doc.m_vSpToneEnd[i] <= dMaxSecs; ++i) {
        CSungTone t;
        t.m_nKey = doc.m_vSpTonePitch[i];
        t.m_dStart = doc.m_vSpToneStart[i];
        t.m_dEnd = doc.m_vSpToneEnd[i];
        t.m_dCents = i == 5 ? 60.0 : 0.0; // one tone a little sharp, as singers do
        v.push_back(t);
    }
    return v;
}

std::vector<CSungTone> freeTune()
{
    const int keys[] = {60, 62, 64, 65, 67, 67, 69, 67, 65, 64, 62, 60};
    const double durs[] = {0.8, 0.8, 0.8, 0.8, 1.4, 1.0, 0.8, 1.4, 0.8, 0.8, 0.8, 1.8};
    std::vector<CSungTone> v;
    double t = 1.0;
    for (size_t i = 0; i < sizeof(keys) / sizeof(keys[0]); ++i) {
        v.push_back({keys[i], t, t + durs[i] - 0.12, 0.0});
        t += durs[i];
    }
    return v;
}

void startRecorder()
{
    const QString sOut = qEnvironmentVariable("SORVANTA_VIDEO_OUT");
    g_pRecorder = new QProcess;
    g_pRecorder->setProcessChannelMode(QProcess::ForwardedChannels);
    // 10 frames a second, scaled to the picture size the program shows
    // videos at; VP9 at a constant quality that keeps text readable.
    // The encoder may fall behind real time: unbounded queues keep the
    // sources from dropping. The sound is what the program plays into the private server's speakers
    // (the accompaniment, the take played back) and the singer (singVoice).
    const QString sPipe =
        QString("ximagesrc use-damage=false show-pointer=true ! video/x-raw,framerate=10/1 ! "
                "queue max-size-time=0 max-size-buffers=0 max-size-bytes=0 ! videoscale ! "
                "video/x-raw,width=960,height=540 ! videoconvert ! video/x-raw,format=I420 ! "
                "vp9enc deadline=1 cpu-used=4 end-usage=cq cq-level=32 target-bitrate=800000 threads=4 "
                "keyframe-max-dist=100 ! queue ! mux. "
                "pulsesrc device=sv_null.monitor provide-clock=false do-timestamp=true ! "
                "audio/x-raw,rate=48000,channels=2 ! "
                "queue max-size-time=0 max-size-buffers=0 max-size-bytes=0 ! audioconvert ! "
                "audioresample ! opusenc bitrate=48000 ! queue ! mux. "
                "webmmux name=mux ! filesink location=%1")
            .arg(sOut);
    g_pRecorder->start("gst-launch-1.0", QStringList{"-q", "-e"} + sPipe.split(' ', Qt::SkipEmptyParts));
    check(g_pRecorder->waitForStarted(5000), "the screen recorder starts");
    pause(1500);
}

void stopRecorder()
{
    if (!g_pRecorder)
        return;
    const qint64 nPid = g_pRecorder->processId();
    if (g_pRecorder->state() != QProcess::NotRunning && nPid > 0) {
        ::kill(pid_t(nPid), SIGINT); // -e: the end of the stream closes the file properly
        check(g_pRecorder->waitForFinished(60000), "the screen recorder ends");
    }
    check(g_pRecorder->exitCode() == 0, QString("the recorder's exit code %1").arg(g_pRecorder->exitCode()));
    delete g_pRecorder;
    g_pRecorder = nullptr;
}

// The singer, heard in the video: the take played into the speakers as it
// goes into the microphone.
void singVoice(const std::vector<qint16>& v)
{
    static QByteArray s_bytes;
    static QBuffer s_buffer;
    static std::unique_ptr<QAudioOutput> s_pOut;
    QAudioFormat f;
    f.setSampleRate(RATE);
    f.setChannelCount(1);
    f.setSampleSize(16);
    f.setCodec("audio/pcm");
    f.setByteOrder(QAudioFormat::LittleEndian);
    f.setSampleType(QAudioFormat::SignedInt);
    if (s_pOut)
        s_pOut->stop();
    s_buffer.close();
    s_bytes = QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * 2));
    s_buffer.setBuffer(&s_bytes);
    s_buffer.open(QIODevice::ReadOnly);
    s_pOut = std::make_unique<QAudioOutput>(f);
    s_pOut->start(&s_buffer);
}

// Records: clicks the record button, sings the take when the program
// records, and waits for the end (the template's end, or a click on stop
// after the take in free practice).
void recordTake(const std::vector<CSungTone>& tones, bool bStopAfter)
{
    QString sErr;
    const double dTotal = tones.empty() ? 1.0 : tones.back().m_dEnd + 0.5;
    const std::vector<qint16> vTake = renderTake(tones, dTotal, sErr);
    check(!vTake.empty(), "the singer's voice renders " + sErr);
    QAction* pRec = soundBarAction("&Aufnahme");
    clickAction(g_pGui->m_pSoundBar, pRec);
    const bool bRec = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, 10000);
    check(bRec, "the program records");
    if (!bRec)
        return;
    g_pMic->sing(vTake);
    singVoice(vTake);
    if (bStopAfter) {
        waitFor([]() { return g_pMic->done(); }, 120000);
        pause(600);
        clickAction(g_pGui->m_pSoundBar, pRec);
    }
    check(waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 120000), "the recording ends");
}

// Back to the start, and a few seconds of listening to the take.
void listenBack(int nMs)
{
    pause(1500);
    clickAction(g_pGui->m_pSoundBar, soundBarAction("&Zurück"));
    pause(1500);
    QAction* pPlay = soundBarAction("&Vorspielen");
    clickAction(g_pGui->m_pSoundBar, pPlay);
    check(waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_PLAY; }, 5000), "the take plays");
    pause(nMs);
    if (g_pKernel->getSoundState() == CKernel::SOUND_PLAY)
        clickAction(g_pGui->m_pSoundBar, pPlay);
    pause(1500);
}

void scenarioScore()
{
    const QString sTemplate = qEnvironmentVariable("SORVANTA_VIDEO_TEMPLATE");
    step(
        "menu import", []() { return !activeModal(); }, []() { menuClick(win()->m_pActImportSpec); });
    step(
        "import hint", []() { return activeModal() && okButton(activeModal()); },
        []() {
            QWidget* pDlg = activeModal();
            pause(3500);
            glideClick(okButton(pDlg));
        });
    step(
        "file dialog", []() { return qobject_cast<QFileDialog*>(activeModal()); },
        [sTemplate]() {
            auto* pDlg = qobject_cast<QFileDialog*>(activeModal());
            pDlg->setDirectory(QFileInfo(sTemplate).absolutePath());
            pause(1500);
            auto* pEdit = pDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            glideClick(pEdit);
            g_bBusy = true;
            for (const QChar c : QFileInfo(sTemplate).fileName()) {
                QTest::keyClicks(pEdit, QString(c));
                waitFor([]() { return false; }, 60);
            }
            g_bBusy = false;
            pause(800);
            QAbstractButton* pOpen = okButton(pDlg);
            check(pOpen, "the file dialog's open button");
            if (pOpen)
                glideClick(pOpen);
        });
    step(
        "voice choice", []() { return activeModal() && activeModal()->findChild<QComboBox*>(); },
        []() {
            QWidget* pDlg = activeModal();
            pause(1500);
            if (QComboBox* pCb = pDlg->findChild<QComboBox*>()) {
                glideTo(pCb);
                pause(1500);
            }
            glideClick(okButton(pDlg));
        });
    step(
        "import success", []() { return activeModal() && okButton(activeModal()); },
        []() {
            QWidget* pDlg = activeModal();
            pause(3500);
            glideClick(okButton(pDlg));
        });
    step(
        "sing", []() { return !activeModal() && !g_pKernel->getDoc()->m_vSpTonePitch.empty(); },
        []() {
            pause(2500);
            const std::vector<CSungTone> tones = takeOfTemplate(30.0);
            note(QString("singing %1 tones").arg(tones.size()));
            recordTake(tones, true);
            pause(2500);
            listenBack(6000);
            g_bDone = true;
        });
}

void scenarioFree()
{
    step(
        "free practice", []() { return !activeModal(); },
        []() {
            clickAction(barOf(win()->m_pActModeFree), win()->m_pActModeFree);
            check(waitFor([]() { return g_pKernel->getDoc()->m_nPractMode == 0; }, 3000), "free practice");
            pause(2000);
            recordTake(freeTune(), true);
            listenBack(7000);
            g_bDone = true;
        });
}

bool g_bStarted = false;

// Off the record: the first start's question and set-up wizard with their
// defaults; then the window fills the screen and the recording starts.
void startDriver()
{
    QTimer* pPoll = new QTimer;
    QObject::connect(pPoll, &QTimer::timeout, [pPoll]() {
        if (g_bStarted) {
            tick();
            if (g_bDone && !g_bBusy) {
                pPoll->stop();
                stopRecorder();
                win()->closeWithoutAsk();
            }
            return;
        }
        if (QMessageBox* pBox = activeMessageBox()) {
            if (pBox->isVisible())
                QTest::mouseClick(pBox->button(QMessageBox::No) ? pBox->button(QMessageBox::No)
                                                                : pBox->buttons().value(0),
                                  Qt::LeftButton);
            return;
        }
        if (QWizard* pWiz = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
            for (QWizard::WizardButton b : {QWizard::NextButton, QWizard::FinishButton}) {
                QAbstractButton* pButton = pWiz->button(b);
                if (pWiz->isVisible() && pButton && pButton->isVisible() && pButton->isEnabled()) {
                    QTest::mouseClick(pButton, Qt::LeftButton);
                    break;
                }
            }
            return;
        }
        // The window may show before the first start's set-up opens: the
        // recording waits until that set-up is done.
        if (!g_pGui || !win() || !win()->isVisible() || QApplication::activeModalWidget() ||
            !g_pKernel->getConfigSound()->m_bConfigured)
            return;
        g_bStarted = true;
        win()->setWindowState(Qt::WindowNoState);
        win()->setGeometry(win()->screen()->availableGeometry());
        QCursor::setPos(win()->screen()->geometry().center());
        pause(1500);
        const QString sScenario = qEnvironmentVariable("SORVANTA_VIDEO_SCENARIO");
        if (sScenario == "score")
            scenarioScore();
        else if (sScenario == "free")
            scenarioFree();
        else
            check(false, "unknown scenario " + sScenario);
        startRecorder();
    });
    pPoll->start(50);
}

} // namespace

int main(int argc, char** argv)
{
    CMicFeeder mic;
    g_pMic = &mic;
    mic.start(qEnvironmentVariable("SORVANTA_VIDEO_FIFO"));
    qAddPreRoutine(startDriver);
    const int nExit = CGui::runPrg(argc, argv);
    stopRecorder();
    mic.stop();
    note(QString("program exit %1, %2 failures, %3 of %4 steps")
             .arg(nExit)
             .arg(failures())
             .arg(g_nStep)
             .arg(g_steps.size()));
    return nExit == 0 && failures() == 0 && g_nStep == g_steps.size() ? 0 : 1;
}
