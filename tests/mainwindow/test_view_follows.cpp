// The practice view follows a transposition: the transposed tones and their
// notes are framed as an import frames them, whole and clear of the bar
// numbers, and a transposition and its way back leave the pitch axis as the
// import left it. A chorale's voices (treble and bass clef), in the
// window's default size and on a laptop's screen; pictures with
// --screenshots, in German and English.

#include "LanguageGuiTest.h"

#include "ActionWidget.h"
#include "DialogAnswers.h"
#include "GlobalConst.h"
#include "GuiTest.h"
#include "MainWidget.h"
#include "ScrollZoomWidget.h"
#include "TranspGuiGroup.h"
#include "TransposeDlg.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

class ViewFollowsTest : public MusicFontLanguageTest
{
protected:
    // The chorale's voice nVoice (0 soprano .. 3 bass) imported as a new
    // project's template, the bars at rest.
    void importVoice(int nVoice)
    {
        QTemporaryDir dir;
        const QString sScore = dir.filePath("Choral.mir");
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/BWV_67.07_FB.musicxml"), sScore));
        CDialogAnswers a({CDialogAnswers::then(
            [nVoice](QWidget* pDlg) {
                auto* cb = pDlg->findChild<QComboBox*>("cbVoice");
                ASSERT_TRUE(cb);
                ASSERT_GT(cb->count(), nVoice);
                cb->setCurrentIndex(nVoice);
            },
            CDialogAnswers::ok())});
        ASSERT_TRUE(w()->importSpec(sScore, true));
        ASSERT_EQ(0, a.unexpected());
        atRest();
    }
    // Tools > Transpose by n semitones, all voices.
    void transpose(int n)
    {
        CDialogAnswers a({CDialogAnswers::then(
            [n](QWidget* pDlg) {
                auto* pTransp = qobject_cast<TransposeDlg*>(pDlg);
                ASSERT_TRUE(pTransp);
                pTransp->transpGroup()->setTransp(n);
            },
            CDialogAnswers::ok())});
        w()->m_pActTranspose->trigger();
        EXPECT_TRUE(a.allUsed());
        ASSERT_EQ(0, a.unexpected());
        atRest();
    }
    // Tools > Transpose, "Source pitch", and Ok to its question.
    void transposeReset()
    {
        CDialogAnswers a({[](QWidget* pDlg) { pDlg->findChild<QPushButton*>("buReset")->click(); },
                          CModalDriver::clickButton(QMessageBox::Ok)});
        w()->m_pActTranspose->trigger();
        EXPECT_TRUE(a.allUsed());
        ASSERT_EQ(0, a.unexpected()) << a.names().join(",").toStdString() << a.titles().join(",").toStdString();
        atRest();
    }
    void atRest()
    {
        ASSERT_TRUE(waitBarsAtRest());
        settle();
    }

    // Every target tone and every note head lies inside the practice view,
    // below the bar numbers' band.
    void expectTonesWhole(const char* szWhen)
    {
        SCOPED_TRACE(szWhen);
        const ActionWidget* pAction = m_pGui->m_pActionWidget;
        const double dTopPx = pAction->barNumberBandPx(doc()), dBottomPx = pAction->getReducedHeight();
        ASSERT_GT(dTopPx, 0.0) << "the chorale shows its bar numbers";
        const std::vector<int>& v = doc().m_vSpTonePitch;
        const int nHigh = *std::max_element(v.begin(), v.end()), nLow = *std::min_element(v.begin(), v.end());
        EXPECT_GE(pAction->pitchToPixY(nHigh + 0.5), dTopPx) << "the highest tone " << nHigh;
        EXPECT_LE(pAction->pitchToPixY(nLow - 0.5), dBottomPx) << "the lowest tone " << nLow;
        int nPosLow = 0, nPosHigh = 0;
        ASSERT_TRUE(ActionWidget::notationPosRange(doc(), nPosLow, nPosHigh));
        EXPECT_GE(pAction->linePosToPixY(nPosHigh + 1), dTopPx) << "the highest note head";
        EXPECT_LE(pAction->linePosToPixY(nPosLow - 1), dBottomPx) << "the lowest note head";
    }
};

// The pitch axis's window: pitch at the top and at the bottom, and zoom.
struct CPitchWindow
{
    double x1, x2, zoom;
};

CPitchWindow pitchWindow(const ScrollZoomWidget* pY)
{
    return {pY->x1(), pY->x2(), pY->zoomF()};
}

} // namespace

TEST_P(ViewFollowsTest, TransposedTonesAreFramedAsTheImportFramesThem)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    showWindow(QSize(1060, 600));
    // The default window, and the window filling a laptop's 1366 x 768
    // screen below a panel and its title bar.
    for (const QSize size : {QSize(1060, 600), QSize(1366, 708)}) {
        w()->resize(size);
        settle();
        ASSERT_EQ(size, w()->size());
        for (int nVoice = 0; nVoice < 4; ++nVoice) {
            SCOPED_TRACE(::testing::Message() << "voice " << nVoice << ", " << size.width() << " x " << size.height());
            importVoice(nVoice);
            ASSERT_FALSE(HasFatalFailure());
            expectTonesWhole("imported");
            const ScrollZoomWidget* pY = m_pGui->yScrZ();
            const CPitchWindow imported = pitchWindow(pY);

            // Up a fifth: as the import frames the higher tones.
            transpose(7);
            ASSERT_FALSE(HasFatalFailure());
            expectTonesWhole("transposed by +7");
            if (nVoice <= 1) {
                const QString sSize = size.width() == 1060 ? QString() : QStringLiteral("_%1").arg(size.width());
                saveScreenshot(w()->grab().toImage(), QStringLiteral("mainwindow_transposed_%1%2_%3")
                                                          .arg(nVoice == 0 ? "soprano" : "alto", sSize, GetParam()));
            }

            // And back, by the opposite interval and by the reset: the pitch
            // axis shows what the import showed, to a fraction of a pixel.
            for (const bool bReset : {false, true}) {
                SCOPED_TRACE(bReset ? "back by the reset" : "back by -7");
                if (bReset) {
                    transpose(7);
                    ASSERT_FALSE(HasFatalFailure());
                    transposeReset();
                } else {
                    transpose(-7);
                }
                ASSERT_FALSE(HasFatalFailure());
                const CPitchWindow back = pitchWindow(pY);
                EXPECT_NEAR(imported.zoom, back.zoom, 0.002 * imported.zoom) << "zoomed";
                EXPECT_NEAR(imported.x1, back.x1, 0.5 / imported.zoom) << "shifted at the top";
                EXPECT_NEAR(imported.x2, back.x2, 0.5 / imported.zoom) << "shifted at the bottom";
            }
        }
    }
}

// A zoom the singer chose stays: the next fit starts from it.
TEST_P(ViewFollowsTest, TranspositionKeepsThePitchZoomTheSingerChose)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    showWindow(QSize(1060, 600));
    importVoice(1);
    ASSERT_FALSE(HasFatalFailure());
    const ScrollZoomWidget* pY = m_pGui->yScrZ();
    const double dImported = pY->zoomF();
    // Two notches out with the wheel over the staff head.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(m_pGui->m_pMainWidget->routeWheel(false, Qt::ControlModifier, -120));
    const double dChosen = pY->zoomF();
    ASSERT_LT(dChosen, 0.99 * dImported);
    transpose(7);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NEAR(dChosen, pY->zoomF(), 1e-9 * dChosen);
    expectTonesWhole("transposed by +7");
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewFollowsTest, ::testing::Values("de", "en"));
