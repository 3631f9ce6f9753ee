#pragma once
// The sound set-up wizard over the real engine CSoundWizard on stand-in
// devices: a MIDI sink that counts messages (and can refuse them), a fake
// wave output, a scripted microphone and device lists of the test's own.

#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "GuiTestSeams.h"
#include "HangLimit.h"
#include "RecogSettManager.h"
#include "RecogSettings.h"
#include "SoundWizard.h"
#include "SoundWizardDlg.h"
#include "SoundWizardForm.h"
#include "WizardDevices.h"

#include "LevelWidget.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

inline bool waitFor(const std::function<bool()>& cond, int nMs = HANG_LIMIT_MS)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > nMs)
            return false;
        // Processing returns at once when nothing is pending: rest between
        // turns, or the wait keeps a core busy.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

class WizardTest : public ::testing::Test
{
protected:
    static bool midiSink(void* pUser, const std::vector<unsigned char>&)
    {
        WizardTest* p = static_cast<WizardTest*>(pUser);
        ++p->m_nMidiMsgs;
        return !p->m_bMidiRefuses;
    }

    void SetUp() override
    {
        m_pOut = std::make_shared<CFakeSinkState>();
        m_pOut->bRealTime = true;
        m_seams.inputFactory = m_mic.makeFactory();
        m_seams.outputFactory = makeFakeSinkFactory(m_pOut);
        m_seams.pMidiSinkUser = this;
        m_seams.fnMidiSink = &WizardTest::midiSink;
        m_devices.midiOut = [this](std::vector<QString>& v) { v = m_vMidi; };
        m_devices.waveOut = [this](std::vector<QString>& v) { v = m_vWaveOut; };
        m_devices.waveIn = [this](std::vector<QString>& v) { v = m_vWaveIn; };
        setWizardDeviceSource(&m_devices);
        m_pWiz.reset(new CSoundWizard(&m_seams));
        m_pWiz->setWaveOutCalibrPoolFile(QString(SORVANTA_MODULE_DIR) + "/sounds/SoundWizardWaveOutCalibr22050.bin");
        m_recogManager.getDefaultProfile(m_recog);
    }
    void TearDown() override
    {
        m_pDlg.reset();
        m_pWiz.reset();
        setWizardDeviceSource(nullptr);
    }

    SoundWizardDlg* open(bool bFirstStart, bool bShow = true)
    {
        m_pDlg.reset(new SoundWizardDlg(nullptr, m_pWiz.get(), &m_recogManager, bFirstStart, &m_dThreshold, &m_recog,
                                        &m_bCalibrate));
        if (bShow) {
            m_pDlg->show();
            QCoreApplication::processEvents();
        }
        return m_pDlg.get();
    }
    Ui_SoundWizardDlg* f() const { return m_pDlg->form(); }
    QAbstractButton* nav(QWizard::WizardButton b) const { return m_pDlg->button(b); }
    // Back or Next through the pages until the page is current.
    void goTo(QWizardPage* pPage)
    {
        const QList<int> ids = m_pDlg->visitedIds();
        const bool bBack =
            std::find_if(ids.begin(), ids.end(), [&](int n) { return m_pDlg->page(n) == pPage; }) != ids.end();
        for (int i = 0; i < 13 && m_pDlg->currentPage() != pPage; ++i) {
            if (bBack)
                m_pDlg->back();
            else
                m_pDlg->next();
        }
        ASSERT_EQ(m_pDlg->currentPage(), pPage);
    }
    // A second of silence, so the input has a time base.
    void feedSilence()
    {
        m_mic.push(22050, [](qint64) { return 0; });
    }

    // Until the engine's current action ends, the microphone delivers value(i)
    // four times faster than real time, counted on the clock and not in turns
    // of this loop: on a busy machine a turn takes longer than its 20 ms, and
    // a recording, which begins at the sample of the clock's present, would
    // never be caught up with. The time limit only catches an action that
    // never ends.
    void feedUntilActionEnds(const std::function<qint16(qint64)>& value)
    {
        QElapsedTimer t;
        t.start();
        qint64 nPushed = 0;
        while (m_pWiz->getCurrAction() >= 0 && t.elapsed() < 120000) {
            const qint64 nDue = t.elapsed() * 4 * 22050 / 1000;
            if (nDue > nPushed) {
                m_mic.push(int(nDue - nPushed), value);
                nPushed = nDue;
            }
            waitFor([] { return false; }, 20);
        }
    }

    // Opens the dialog on a laptop's screen (1366 x 768, a panel and a title
    // bar taken off) and walks every page: the dialog keeps one size that
    // fits the screen, and no page is squeezed below its layout. Each page is
    // handed to onPage with its number and name (for a picture).
    void walkOnALaptop(bool bFirstStart, const std::function<void(int, const QString&)>& onPage)
    {
        const QRect rcLaptop(0, 0, 1366, 768 - 32);
        SoundWizardDlg* pDlg = open(bFirstStart, false);
        pDlg->fitToScreen(rcLaptop);
        pDlg->show();
        QCoreApplication::processEvents();
        m_pWiz->setCalibrAllTrue(); // so that every page can be reached
        const QSize size = pDlg->size();
        EXPECT_LE(size.height() + 32, rcLaptop.height());
        EXPECT_LE(size.width(), rcLaptop.width());
        for (int i = 0; i < 14; ++i) {
            QCoreApplication::processEvents();
            const QString sPage = pDlg->currentPage()->objectName();
            EXPECT_EQ(size, pDlg->size()) << qPrintable(sPage);
            QLayout* pLayout = pDlg->currentPage()->layout();
            const int nNeed = pLayout->hasHeightForWidth() ? pLayout->totalHeightForWidth(pDlg->currentPage()->width())
                                                           : pDlg->currentPage()->minimumSizeHint().height();
            EXPECT_GE(pDlg->currentPage()->height(), nNeed) << qPrintable(sPage);
            onPage(i, sPage);
            if (pDlg->nextId() < 0)
                break;
            pDlg->next();
        }
        m_pDlg.reset();
    }

    std::vector<QString> m_vMidi{"Software-Synthesizer", "Midi Through:0"};
    std::vector<QString> m_vWaveOut{"Speakers"};
    std::vector<QString> m_vWaveIn{"Microphone"};
    CWizardDeviceSource m_devices;
    CFakeInputDevice m_mic;
    std::shared_ptr<CFakeSinkState> m_pOut;
    std::atomic<int> m_nMidiMsgs{0};
    std::atomic<bool> m_bMidiRefuses{false};
    CSoundDeviceSeams m_seams;
    CTestSettings m_settings;
    CRecogSettManager m_recogManager;
    double m_dThreshold = 0.3;
    CRecogSettings m_recog;
    bool m_bCalibrate = false;
    std::unique_ptr<CSoundWizard> m_pWiz;
    std::unique_ptr<SoundWizardDlg> m_pDlg;
};
