// The wizard's pages speak English with the English catalogue: every text of
// the form that the German build shows is replaced, so no text escapes the
// catalogue (the form hands its texts through helpers, where lupdate only
// finds them by their marks).
#include "EnglishCatalogues.h"
#include "MidiOut.h"
#include "ModalDriver.h"
#include "SoundWizardForm.h"
#include "WizardFixture.h"

#include "GuiTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QTranslator>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// The window title, then each page's title and the texts of its labels and
// buttons, in the order the form creates them.
std::vector<QString> formTexts()
{
    QWizard wizard;
    Ui_SoundWizardDlg form;
    form.setupUi(&wizard);
    std::vector<QString> v{wizard.windowTitle()};
    for (QWizardPage* pPage : wizard.findChildren<QWizardPage*>()) {
        v.push_back(pPage->title());
        for (QLabel* p : pPage->findChildren<QLabel*>())
            v.push_back(p->text());
        for (QAbstractButton* p : pPage->findChildren<QAbstractButton*>())
            v.push_back(p->text());
    }
    return v;
}

} // namespace

TEST(WizardEnglish, EveryTextOfThePagesIsTranslated)
{
    const std::vector<QString> vGerman = formTexts();

    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("sorvanta_en"), QStringLiteral(SORVANTA_MODULE_DIR "/translations")))
        << "the English catalogue is built with the program";
    QCoreApplication::installTranslator(&translator);
    const std::vector<QString> vEnglish = formTexts();
    QCoreApplication::removeTranslator(&translator);

    ASSERT_EQ(vGerman.size(), vEnglish.size());
    // Texts that read the same in both languages.
    const std::set<QString> same{"&Test", "&Start", "<font size=4>&Wave:</font>",
                                 "<font size=5><i>Sorvanta </i>!</font>"};
    const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]{3}"));
    int nTexts = 0;
    for (size_t i = 0; i < vGerman.size(); ++i) {
        const QString sPlain = QString(vGerman[i]).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        if (!sPlain.contains(word) || same.count(vGerman[i]))
            continue;
        ++nTexts;
        EXPECT_NE(vGerman[i].toStdString(), vEnglish[i].toStdString()) << "not translated";
    }
    // The pages hold some sixty texts; far fewer means the form was not read.
    EXPECT_GT(nTexts, 50);
}

// The wizard's own boxes in the English program, opened through its pages
// and buttons: the cancel question of the first start and of the menu, the
// missing test sound, and a wave output that refuses to start. None may
// show German, and every lookup must find its context.
TEST_F(WizardTest, BoxesSpeakEnglish)
{
    CEnglishCatalogues english(QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
    ASSERT_TRUE(english.loaded());
    CModalDriver::takeSeenTexts();
    struct Case
    {
        const char* szName;
        bool bFirstStart;
        std::function<void()> open;
        QMessageBox::StandardButton answer;
        const char* szTitle;
    };
    const Case cases[] = {
        {"cancel at the first start", true, [this] { nav(QWizard::CancelButton)->click(); }, QMessageBox::No,
         "Sound Setup"},
        {"cancel from the menu", false, [this] { nav(QWizard::CancelButton)->click(); }, QMessageBox::No,
         "Sound Setup"},
        // The test executable's module folder holds no test sound.
        {"missing test sound", false,
         [this] {
             goTo(f()->pageWaveOut);
             f()->buWaveOutTest->click();
         },
         QMessageBox::Ok, "Wave Output Test"},
        {"wave output missing", false,
         [this] {
             m_pOut->openResult = CAudioOutputSink::OPEN_NO_SUCH_DEVICE;
             goTo(f()->pageWaveOutCalibr);
             f()->buWaveOutCalibr->click();
         },
         QMessageBox::Ok, "Wave Output Calibration"},
    };
    m_bCalibrate = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        open(c.bFirstStart);
        CModalDriver drv(CModalDriver::clickButton(c.answer));
        c.open();
        ASSERT_TRUE(drv.handled());
        EXPECT_EQ(c.szTitle, drv.windowTitle().toStdString());
        EXPECT_FALSE(drv.text().isEmpty());
        m_pWiz->stop();
        m_pOut->openResult = CAudioOutputSink::OPEN_OK;
        m_pDlg.reset();
    }
    const QStringList faults = english.faults(CModalDriver::takeSeenTexts());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
}

// The wizard's other start failures, in German and in English, each through
// its page's button: a MIDI output that cannot be opened (its test and its
// calibration), a recording started before the input runs, and a
// synchronisation against a recording of silence. Every failure is an
// error box with the engine's reason; in English none may show German.
TEST_F(WizardTest, StartFailuresSpeakTheLanguage)
{
    m_bCalibrate = true;
    // The engine for a case: on the test's MIDI sink, or on a real MIDI
    // output that names a device that is not there.
    const auto newWizard = [this](bool bGoneMidi) {
        // The old engine goes first: its input's close would otherwise
        // cut off the new one's from the test's microphone.
        m_pDlg.reset();
        m_pWiz.reset();
        CSoundDeviceSeams seams = m_seams;
        if (bGoneMidi)
            seams.fnMidiSink = nullptr;
        m_pWiz.reset(new CSoundWizard(&seams));
        m_pWiz->setWaveOutCalibrPoolFile(QString(SORVANTA_MODULE_DIR) + "/sounds/SoundWizardWaveOutCalibr22050.bin");
        if (bGoneMidi) {
            CSoundWizardConfig config = m_pWiz->getConfig();
            config.m_sMidiOutDev = QStringLiteral("Gone Keyboard:Gone Keyboard MIDI 1 20:0");
            m_pWiz->setConfig(config);
        }
    };
    // A calibration recording of silence, pushed four times faster than
    // real time, counted on the clock (see the flow test's recording).
    const auto recordSilence = [this] {
        goTo(f()->pageWaveInCalibr0);
        feedSilence();
        f()->buWaveInCalibrRec->click();
        ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_IN_CALIBR_REC)
            << m_pWiz->getLastError().toStdString();
        feedUntilActionEnds([](qint64) { return qint16(0); });
        ASSERT_EQ(m_pWiz->getCurrAction(), -1);
    };
    struct Case
    {
        const char* szName;
        bool bGoneMidi;
        std::function<void()> open;
        const char* szTitleDe;
        const char* szTitleEn;
    };
    const Case cases[] = {
        {"MIDI output test", true,
         [this] {
             goTo(f()->pageMidiOut);
             f()->buMidiOutTest->click();
         },
         "Test Midi-Ausgabe", "MIDI Output Test"},
        {"MIDI output calibration", true,
         [this] {
             goTo(f()->pageMidiOutCalibr);
             f()->buMidiOutCalibr->click();
         },
         "Kalibrierung Midi-Ausgabe", "MIDI Output Calibration"},
        {"recording before the input runs", false,
         [this] {
             goTo(f()->pageWaveInCalibr0);
             f()->buWaveInCalibrRec->click();
         },
         "Starten der Aufnahme", "Starting the Recording"},
        {"synchronising with a silent recording", false,
         [&] {
             recordSilence();
             goTo(f()->pageWaveInCalibr1);
             f()->buWaveInCalibrSync->click();
         },
         "Kalibrierung Aufnahme", "Recording Calibration"},
    };
    for (const bool bEnglish : {false, true}) {
        std::unique_ptr<CEnglishCatalogues> pEnglish;
        if (bEnglish) {
            pEnglish.reset(new CEnglishCatalogues(QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
            ASSERT_TRUE(pEnglish->loaded());
        }
        CModalDriver::takeSeenTexts();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.szName) + (bEnglish ? " (English)" : " (German)"));
            newWizard(c.bGoneMidi);
            open(false);
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            CModalDriver drv([&icon](QWidget* w) {
                if (auto* pBox = qobject_cast<QMessageBox*>(w))
                    icon = pBox->icon();
                CModalDriver::clickButton(QMessageBox::Ok)(w);
            });
            c.open();
            ASSERT_TRUE(drv.handled());
            EXPECT_EQ(bEnglish ? c.szTitleEn : c.szTitleDe, drv.windowTitle().toStdString());
            EXPECT_EQ(QMessageBox::Critical, icon);
            EXPECT_EQ(m_pWiz->getLastError(), drv.text());
            EXPECT_FALSE(drv.text().isEmpty());
            EXPECT_EQ(-1, m_pWiz->getCurrAction());
            m_pWiz->stop();
        }
        if (pEnglish) {
            const QStringList faults = pEnglish->faults(CModalDriver::takeSeenTexts());
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
        }
    }
    m_pDlg.reset();
}

// The wizard on a laptop (1366 x 768, a panel and a title bar taken off) in
// German and in English, whose texts are longer: at the first start and from
// the menu it keeps one size on every page, the window fits the screen and
// no page is squeezed below its layout. With screenshots on, every page is
// written (wizard-laptop-<de|en>-<first|menu>-NN-<page>).
namespace {

// How far below a label's top its text begins: the spare height above the
// text that its vertical alignment leaves.
int firstLineOffset(const QLabel* pLabel)
{
    const int nText = pLabel->heightForWidth(pLabel->width());
    const int nSpare = pLabel->height() - (nText >= 0 ? nText : pLabel->sizeHint().height());
    if (nSpare <= 0 || (pLabel->alignment() & Qt::AlignTop))
        return 0;
    return (pLabel->alignment() & Qt::AlignBottom) ? nSpare : nSpare / 2;
}

} // namespace

TEST_F(WizardTest, FitsALaptopInBothLanguages)
{
    m_bCalibrate = true;
    for (const char* szLang : {"de", "en"}) {
        std::unique_ptr<CEnglishCatalogues> pEnglish;
        if (QLatin1String(szLang) == QLatin1String("en")) {
            pEnglish.reset(new CEnglishCatalogues(QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
            ASSERT_TRUE(pEnglish->loaded());
        }
        // The built-in profiles named in the language, as the program names
        // them after installing its catalogues.
        m_recogManager = CRecogSettManager();
        for (bool bFirstStart : {true, false}) {
            SCOPED_TRACE(std::string(szLang) + (bFirstStart ? ", first start" : ", from the menu"));
            walkOnALaptop(bFirstStart, [&](int i, const QString& sPage) {
                if (sPage == QLatin1String("pageGen")) {
                    // Each numbered choice starts level with its number,
                    // however many lines the language gives it.
                    for (auto row :
                         {std::make_pair(f()->label_5, f()->label_3), std::make_pair(f()->label_6, f()->label_7)})
                        EXPECT_NEAR(row.first->y() + firstLineOffset(row.first),
                                    row.second->y() + firstLineOffset(row.second), 1)
                            << qPrintable(row.second->text());
                }
                saveScreenshot(renderWidget(m_pDlg.get()), QStringLiteral("wizard-laptop-%1-%2-%3-%4")
                                                               .arg(QLatin1String(szLang))
                                                               .arg(QLatin1String(bFirstStart ? "first" : "menu"))
                                                               .arg(i, 2, 10, QChar('0'))
                                                               .arg(sPage));
            });
        }
    }
}

// The built-in synthesizer is listed under its name in the program's
// language, while the configuration keeps the one name it always stored, so
// a stored choice is found again in either language.
TEST_F(WizardTest, SynthesizerIsShownInTheLanguageAndStoredUnderItsKey)
{
    ASSERT_EQ(m_vMidi.front(), MIDI_SOFT_SYNTH);
    for (const char* szLang : {"de", "en"}) {
        SCOPED_TRACE(szLang);
        std::unique_ptr<CEnglishCatalogues> pEnglish;
        if (QLatin1String(szLang) == QLatin1String("en")) {
            pEnglish.reset(new CEnglishCatalogues(QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
            ASSERT_TRUE(pEnglish->loaded());
        }
        CSoundWizardConfig cfg = m_pWiz->getConfig();
        cfg.m_sMidiOutDev = MIDI_SOFT_SYNTH;
        m_pWiz->setConfig(cfg);
        open(false);
        QComboBox* pCombo = f()->cbMidiOutDev;
        ASSERT_EQ(pCombo->count(), 3); // the default, the synthesizer, the port; no stale entry
        EXPECT_EQ(pCombo->currentIndex(), 1);
        EXPECT_EQ(pCombo->itemText(1),
                  QLatin1String(szLang) == QLatin1String("en") ? "Software synthesizer" : "Software-Synthesizer");
        EXPECT_EQ(pCombo->itemData(1).toString(), MIDI_SOFT_SYNTH);
        EXPECT_EQ(pCombo->itemText(2), "Midi Through:0");
        pCombo->setCurrentIndex(0);
        pCombo->setCurrentIndex(1);
        EXPECT_EQ(m_pWiz->getConfig().m_sMidiOutDev, MIDI_SOFT_SYNTH);
        goTo(f()->pageMidiOut);
        saveScreenshot(renderWidget(m_pDlg.get()), QStringLiteral("wizard-midi-synth-%1").arg(szLang));
        m_pDlg.reset();
    }
}
