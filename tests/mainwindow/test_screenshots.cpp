// Pictures of the whole window for the developer to look at, in German and
// English: the first start, a template, and a template with a sung take.
// Written with --screenshots into build/screenshots.

#include "GuiFixture.h"

#include "DialogAnswers.h"

#include "GuiTest.h"
#include "LanguageGuiTest.h"
#include "SongRecording.h"
#include "SongSample.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include <cmath>

namespace {

class ScreensTest : public MusicFontLanguageTest
{
protected:
    // A picture shows the bars at rest, so the same build draws the same
    // pictures.
    void settle()
    {
        ASSERT_TRUE(waitBarsAtRest());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void shoot(const char* szName)
    {
        settle();
        saveScreenshot(w()->grab().toImage(), QStringLiteral("mainwindow_%1_%2").arg(szName, GetParam()));
    }
};

} // namespace

TEST_P(ScreensTest, Window)
{
    build();
    w()->setWindowState(Qt::WindowNoState);
    w()->resize(1280, 800);
    w()->show();
    w()->initAfterShow();
    shoot("first");

    {
        CDialogAnswers answers({CDialogAnswers::ok(), CDialogAnswers::ok()}); // parameters, success hint
        w()->openExternFile({QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/music21-test18-lyrics-utf8.mid")});
    }
    ASSERT_EQ(1, doc().m_nPractMode);
    shoot("template");
    // At rest the pitch axis shows every target tone (it runs downwards).
    const ScrollZoomWidget* pY = m_pGui->yScrZ();
    for (int nPitch : doc().m_vSpTonePitch) {
        EXPECT_LT(nPitch, pY->x1());
        EXPECT_GT(nPitch, pY->x2());
    }

    // A take that follows the target tones with a little drift, missing a
    // few and singing two of them a semitone flat.
    CSongRecording* pRec = doc().getRec();
    ASSERT_TRUE(pRec);
    const size_t nTones = doc().m_vSpTonePitch.size();
    for (size_t t = 0; t < nTones; ++t) {
        if (t % 7 == 5)
            continue;
        const double dOff = (t % 9 == 3) ? -1.0 : 0.0;
        const int i0 = k().timeToSongSampleInd(doc().m_vSpToneStart[t]) + 3;
        const int i1 = k().timeToSongSampleInd(doc().m_vSpToneEnd[t]) - 2;
        for (int i = std::max(i0, 0); i < i1 && i < int(pRec->m_vSongSamples.size()); ++i) {
            CSongSample& s = pRec->m_vSongSamples[size_t(i)];
            s.m_fPitch = float(doc().m_vSpTonePitch[t] + dOff + 0.15 * std::sin(i * 0.3));
            s.m_fLevel = 0.3f;
            s.m_fStrength = 1.0f;
            s.m_bAboveThr = true;
        }
    }
    k().calcSongSampleAll(-1, -1);
    k().calcSpToneRating(-1);
    k().adaptDocRating();
    emit k().si_docSongSampleUpdate(0, int(pRec->m_vSongSamples.size()) - 1);
    emit k().si_spToneRatingUpdate(-1);
    w()->m_pActShowRatingBar->setChecked(true);
    k().setMouseCursor(doc().m_vSpToneStart[nTones / 3] + 0.2);
    shoot("take");

    w()->m_pActShowPitch->setChecked(true);
    w()->m_pActShowDisplay->setChecked(true);
    shoot("docks");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensTest, ::testing::Values("de", "en"));
