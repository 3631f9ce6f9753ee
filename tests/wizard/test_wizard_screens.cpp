// Screenshots of every page of the wizard in a realistic state (written only
// when screenshots are asked for; see tests/common/README.md). Also checks
// that each page fits the dialog without being cut.
#include "WizardFixture.h"

#include "GuiTest.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTranslator>
#include <QWizard>
#include <QWizardPage>

namespace {

// The current page's own layout is never squeezed below what it needs: its
// minimum, and the height its wrapped texts take at the page's width.
void expectPageFits(QWizard* pDlg, const char* szPage)
{
    QWizardPage* pPage = pDlg->currentPage();
    ASSERT_NE(pPage, nullptr) << szPage;
    QCoreApplication::processEvents();
    EXPECT_GE(pPage->height(), pPage->minimumSizeHint().height()) << szPage;
    QLayout* pLayout = pPage->layout();
    ASSERT_NE(pLayout, nullptr) << szPage;
    if (pLayout->hasHeightForWidth()) {
        EXPECT_GE(pPage->height(), pLayout->totalHeightForWidth(pPage->width())) << szPage;
    }
}

} // namespace

TEST_F(WizardTest, ScreenshotsOfEveryPage)
{
    m_vWaveOut = {"Eingebautes Audio Analog Stereo", "USB Headset"};
    m_vWaveIn = {"Eingebautes Audio Analog Stereo", "USB Headset Mikrofon"};
    SoundWizardDlg* pDlg = open(true);
    QMetaObject::invokeMethod(m_pWiz.get(), "si_waveInLevel", Q_ARG(double, 0.08), Q_ARG(double, 0.0));
    const char* first[] = {"01-welcome",       "02-general",          "03-waveout",     "04-midiout",
                           "05-wavein-device", "06-wavein-threshold", "07-recognition", "08-done"};
    for (int i = 0; i < 8; ++i) {
        const QImage img = renderWidget(pDlg);
        saveScreenshot(img, QString("wizard-%1").arg(first[i]));
        expectPageFits(pDlg, first[i]);
        pDlg->next();
    }
    m_pDlg.reset();

    m_bCalibrate = true;
    pDlg = open(false);
    goTo(f()->pageCalibr);
    const auto shoot = [&](QWizardPage* pPage, const char* szPage) {
        ASSERT_EQ(pDlg->currentPage(), pPage) << szPage;
        QCoreApplication::processEvents();
        saveScreenshot(renderWidget(pDlg), QString("wizard-%1").arg(szPage));
        expectPageFits(pDlg, szPage);
    };
    shoot(f()->pageCalibr, "09-calibration");
    pDlg->next();
    QMetaObject::invokeMethod(m_pWiz.get(), "si_midiOutCalibrNote", Q_ARG(double, 1.3));
    shoot(f()->pageMidiOutCalibr, "10-midi-latency");
    QMetaObject::invokeMethod(m_pWiz.get(), "si_midiOutCalibrNote", Q_ARG(double, -1.0));
    m_pWiz->setCalibrAllTrue();
    pDlg->next();
    shoot(f()->pageWaveOutCalibr, "11-wave-latency");
    pDlg->next();
    QMetaObject::invokeMethod(m_pWiz.get(), "si_waveInCalibrRecNote", Q_ARG(double, 2.05));
    QMetaObject::invokeMethod(m_pWiz.get(), "si_waveInCalibrRecProgr", Q_ARG(int, 40));
    shoot(f()->pageWaveInCalibr0, "12-input-recording");
    pDlg->next();
    shoot(f()->pageWaveInCalibr1, "13-input-sync");
}

// On a laptop (1366 x 768, a panel and a title bar taken off) the dialog has
// one size on every page, opened at the first start and from the menu, and
// the whole window fits the screen; no page is squeezed below its layout.
TEST_F(WizardTest, OneSizeOnEveryPageThatFitsALaptop)
{
    m_bCalibrate = true;
    for (bool bFirstStart : {true, false}) {
        SCOPED_TRACE(bFirstStart ? "first start" : "from the menu");
        walkOnALaptop(bFirstStart, [&](int i, const QString& sPage) {
            if (!bFirstStart)
                saveScreenshot(renderWidget(m_pDlg.get()),
                               QStringLiteral("wizard-laptop-%1-%2").arg(i, 2, 10, QChar('0')).arg(sPage));
        });
    }
}

// The MIDI page while the synthesizer's sounds load, in German and English
// (pictures only; tests/wizard/e2e presses the test while they load).
TEST_F(WizardTest, MidiPageWhileSoundsLoad)
{
    for (bool bEnglish : {false, true}) {
        QTranslator translator;
        if (bEnglish) {
            ASSERT_TRUE(
                translator.load(QStringLiteral("sorvanta_en"), QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
            QCoreApplication::installTranslator(&translator);
        }
        SoundWizardDlg* pDlg = open(false);
        goTo(f()->pageMidiOut);
        EXPECT_FALSE(f()->lbMidiOutComing->isVisible());
        QMetaObject::invokeMethod(m_pWiz.get(), "si_midiSoundUpdate", Q_ARG(bool, true), Q_ARG(QString, QString()));
        EXPECT_TRUE(f()->lbMidiOutComing->isVisible());
        saveScreenshot(renderWidget(pDlg), bEnglish ? "wizard-04-midiout-loading-en" : "wizard-04-midiout-loading-de");
        QMetaObject::invokeMethod(m_pWiz.get(), "si_midiSoundUpdate", Q_ARG(bool, false), Q_ARG(QString, QString()));
        EXPECT_FALSE(f()->lbMidiOutComing->isVisible());
        m_pDlg.reset();
        if (bEnglish)
            QCoreApplication::removeTranslator(&translator);
    }
}

// The input pages while the input is missing (its server ended, a headset
// unplugged): a note under the level bar, in German and English; it goes
// once the input is back.
TEST_F(WizardTest, InputPagesWhileTheInputIsMissing)
{
    for (bool bEnglish : {false, true}) {
        QTranslator translator;
        if (bEnglish) {
            ASSERT_TRUE(
                translator.load(QStringLiteral("sorvanta_en"), QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
            QCoreApplication::installTranslator(&translator);
        }
        SoundWizardDlg* pDlg = open(false);
        goTo(f()->pageWaveIn0);
        EXPECT_FALSE(f()->lbWaveIn0Down->isVisible());
        m_mic.m_result = CAudioInputSource::OPEN_FAILED;
        m_mic.lose();
        EXPECT_TRUE(waitFor([this] { return f()->lbWaveIn0Down->isVisible(); }, HANG_LIMIT_MS));
        saveScreenshot(renderWidget(pDlg), bEnglish ? "wizard-05-input-missing-en" : "wizard-05-input-missing-de");
        goTo(f()->pageWaveIn1);
        EXPECT_TRUE(f()->lbWaveIn1Down->isVisible());
        saveScreenshot(renderWidget(pDlg), bEnglish ? "wizard-06-input-missing-en" : "wizard-06-input-missing-de");
        m_mic.m_result = CAudioInputSource::OPEN_OK;
        EXPECT_TRUE(waitFor([this] { return !f()->lbWaveIn1Down->isVisible(); }, HANG_LIMIT_MS));
        m_pDlg.reset();
        if (bEnglish)
            QCoreApplication::removeTranslator(&translator);
    }
}
