// The example files through the window, in German and English: the example
// command opens the language's example folder and imports the template
// chosen there; the finished project opens through File > Open with its
// take and rating; the About box credits the examples. Pictures of each
// with --screenshots.

#include "DialogAnswers.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "LanguageGuiTest.h"
#include "ModuleDir.h"
#include "SongRecording.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

using H = CDialogAnswers::Handler;

QString canonical(const QString& s)
{
    return QFileInfo(s).canonicalFilePath();
}

// Types the path into the file dialog's name field and accepts it: what the
// dialog's directory model loads meanwhile cannot replace the choice.
H typeFile(const QString& sPath)
{
    return [sPath](QWidget* pW) {
        auto* pDlg = qobject_cast<QFileDialog*>(pW);
        auto* pEdit = pDlg ? pDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!pEdit)
            return;
        pEdit->setText(sPath);
        static_cast<QDialog*>(pDlg)->accept();
    };
}

class ExamplesWindowTest : public MusicFontLanguageTest
{
protected:
    void SetUp() override
    {
        MusicFontLanguageTest::SetUp();
        build();
        w()->setWindowState(Qt::WindowNoState);
        w()->resize(1280, 800);
        w()->show();
        w()->initAfterShow();
    }
    QString examplePath(const QString& sName) const
    {
        return QStringLiteral(SORVANTA_MODULE_DIR "/example/") + GetParam() + "/" + sName;
    }
    // The answers to a command that replaces the document: "No" to the save
    // question when the window holds changes, then the given ones.
    std::deque<H> replacing(std::deque<H> answers) const
    {
        if (w()->isWindowModified())
            answers.push_front(CModalDriver::clickButton(QMessageBox::No));
        return answers;
    }
    void shoot(const QString& sName)
    {
        ASSERT_TRUE(waitBarsAtRest());
        saveScreenshot(w()->grab().toImage(), QStringLiteral("examples_%1_%2").arg(sName, GetParam()));
    }
};

// The folder the example command starts in lives for the run: the
// language's example folder at its first use, then the folder of the
// example chosen last.
bool g_bExampleCommandUsed = false;

} // namespace

TEST_P(ExamplesWindowTest, ExampleCommandImportsTheTemplatesOfTheLanguagesFolder)
{
    const QStringList names = QString(GetParam()) == "de"
                                  ? QStringList{"Stille Nacht.mid", "Ode an die Freude.mirx", "Haenschen klein.mir"}
                                  : QStringList{"Silent Night.mid", "Ode to Joy.mirx", "Lightly Row.mir"};
    for (const QString& sName : names) {
        SCOPED_TRACE(qPrintable(sName));
        QString sFolder;
        QStringList filters;
        const H look = [&](QWidget* pW) {
            auto* pDlg = qobject_cast<QFileDialog*>(pW);
            ASSERT_TRUE(pDlg);
            sFolder = pDlg->directory().absolutePath();
            filters = pDlg->nameFilters();
        };
        {
            CDialogAnswers a(replacing({CDialogAnswers::then(look, typeFile(examplePath(sName))), CDialogAnswers::ok(),
                                        CDialogAnswers::ok()})); // parameters, success hint
            w()->m_pActOpenExample->trigger();
            EXPECT_EQ(0, a.unexpected()) << qPrintable(a.names().join(",") + " | " + a.titles().join(",") + " | " +
                                                       a.texts().join(","));
            EXPECT_TRUE(a.allUsed());
        }
        // The program's module folder comes from "-moduleDir=" or lies above
        // the executable's folder; the second ctest entry of this test names it.
        const QString sIntended = getModuleDir(true, 1).filePath(QStringLiteral("example/")) + GetParam();
        if (!g_bExampleCommandUsed && QDir(sIntended).exists()) {
            EXPECT_EQ(canonical(sFolder), canonical(sIntended));
        } else if (g_bExampleCommandUsed) {
            EXPECT_EQ(QFileInfo(sFolder).fileName().size(), 2) << qPrintable(sFolder); // the last one chosen
        }
        g_bExampleCommandUsed = true;
        // Templates only: a project in the folder is not offered.
        EXPECT_FALSE(filters.join(";").contains(QLatin1String("sorvt"))) << qPrintable(filters.join(";"));

        ASSERT_EQ(doc().m_nPractMode, 1);
        EXPECT_GT(doc().m_vSpTonePitch.size(), size_t(40));
        EXPECT_TRUE(w()->windowTitle().contains(QFileInfo(sName).completeBaseName())) << qPrintable(w()->windowTitle());
        shoot(QFileInfo(sName).suffix());
    }
}

TEST_P(ExamplesWindowTest, FinishedProjectOpensThroughFileOpenWithItsTake)
{
    const QString sName = QString(GetParam()) == "de" ? QStringLiteral("Stille Nacht (gesungen).sorvt")
                                                      : QStringLiteral("Silent Night (sung).sorvt");
    {
        CDialogAnswers a(replacing({typeFile(examplePath(sName))}));
        w()->m_pActFileOpen->trigger();
        EXPECT_EQ(0, a.unexpected());
        EXPECT_TRUE(a.allUsed());
    }
    ASSERT_EQ(doc().m_nPractMode, 1);
    const CSongRecording* pRec = doc().getRec();
    ASSERT_TRUE(pRec);
    EXPECT_TRUE(pRec->hasTake());
    EXPECT_GE(pRec->m_rating.m_dCompleteness, 0.9);
    EXPECT_FALSE(w()->isWindowModified());
    EXPECT_TRUE(w()->windowTitle().contains(sName)) << qPrintable(w()->windowTitle());
    w()->m_pActShowRatingBar->setChecked(true);
    shoot("take");
}

// The recording octave taken four octaves down in the tool bar's list and
// back to "=0": the tones that left the range come back, and with them the
// whole curve and the rating.
TEST_P(ExamplesWindowTest, OctaveListDownAndBackLeavesTheTakeWhole)
{
    const QString sName = QString(GetParam()) == "de" ? QStringLiteral("Stille Nacht (gesungen).sorvt")
                                                      : QStringLiteral("Silent Night (sung).sorvt");
    {
        CDialogAnswers a(replacing({typeFile(examplePath(sName))}));
        w()->m_pActFileOpen->trigger();
        EXPECT_EQ(0, a.unexpected());
    }
    const CSongRecording* pRec = doc().getRec();
    ASSERT_TRUE(pRec);
    const std::vector<CSongSample> take = pRec->m_vSongSamples;
    ASSERT_EQ(pRec->m_rating.m_dCompleteness, 1.0);
    w()->m_pActShowRatingBar->setChecked(true);

    QComboBox* pCb = w()->m_pCbOct;
    pCb->setCurrentIndex(pCb->findData(-4));
    ASSERT_EQ(doc().getRec()->getOctShift(), -4);
    EXPECT_LT(doc().getRec()->m_rating.m_dCompleteness, 0.5) << "the lower tones leave the range";
    shoot("octave_down4");

    pCb->setCurrentIndex(pCb->findData(0));
    pRec = doc().getRec();
    ASSERT_EQ(pRec->getOctShift(), 0);
    EXPECT_EQ(pRec->m_rating.m_dCompleteness, 1.0);
    ASSERT_EQ(pRec->m_vSongSamples.size(), take.size());
    int nDiff = 0;
    for (size_t i = 0; i < take.size(); ++i) {
        const CSongSample &a = pRec->m_vSongSamples[i], &b = take[i];
        nDiff += a.m_fPitch != b.m_fPitch || a.m_bAboveThr != b.m_bAboveThr || a.m_bValid != b.m_bValid ||
                 (b.m_bValid && (a.m_fSmPitch != b.m_fSmPitch || a.m_nCurrDiscrPitch != b.m_nCurrDiscrPitch));
    }
    EXPECT_EQ(nDiff, 0) << "samples differ from the take";
    shoot("octave_back");
}

TEST_P(ExamplesWindowTest, AboutBoxCreditsTheExamples)
{
    QString sNotes;
    const H look = [&](QWidget* pW) {
        auto* pLabel = pW->findChild<QLabel*>(QStringLiteral("lbLegalNotes"));
        ASSERT_TRUE(pLabel);
        sNotes = pLabel->text();
        // The legal-notes page, as the switch button shows it.
        if (auto* pBu = pW->findChild<QPushButton*>(QStringLiteral("buSwitchPage")))
            pBu->click();
        if (auto* pScroll = pW->findChild<QScrollArea*>(QStringLiteral("scrollLegalNotes")))
            pScroll->verticalScrollBar()->setValue(pScroll->verticalScrollBar()->maximum());
        saveScreenshot(pW, QStringLiteral("examples_about_%1").arg(GetParam()));
        static_cast<QDialog*>(pW)->accept();
    };
    {
        CDialogAnswers a({look});
        w()->m_pActHelpAboutPrg->trigger();
        EXPECT_EQ(0, a.unexpected());
    }
    const bool bDe = QString(GetParam()) == "de";
    EXPECT_TRUE(sNotes.contains(bDe ? "Beispieldateien" : "Example files")) << qPrintable(sNotes);
    EXPECT_TRUE(sNotes.contains(bDe ? "Bearbeitungen: Sorvanta-Team" : "Arrangements: the Sorvanta team"));
    for (const char* sz : {"Gruber", "Mohr", "Beethoven", "Schiller", bDe ? "Wiedemann" : "Lightly Row"})
        EXPECT_TRUE(sNotes.contains(sz)) << sz;
}

INSTANTIATE_TEST_SUITE_P(Languages, ExamplesWindowTest, ::testing::Values("de", "en"));
