// The wizard's pages speak English with the English catalogue: every text of
// the form that the German build shows is replaced, so no text escapes the
// catalogue (the form hands its texts through helpers, where lupdate only
// finds them by their marks).
#include "EnglishCatalogues.h"
#include "ModalDriver.h"
#include "SoundWizardForm.h"
#include "WizardFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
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
