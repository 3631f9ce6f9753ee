// A reopened project: the status bar describes the place the singer left,
// where the play cursor stands, not the start of the template.

#include "GuiFixture.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// The start of bar nBar of the document's template, in seconds (4/4, no
// count-in: the first bar is bar 1).
double barStart(const CSongDoc& doc, int nBar)
{
    return doc.m_tempoMap.rhythmT2Time((nBar - doc.getFirstBarNr()) * doc.m_noteSett.m_time.getRhythmDur().getD());
}

} // namespace

TEST_F(GuiTest, ReopenedProjectShowsThePlayCursorInTheStatusBar)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0, 6.0, 8.0, 10.0, 12.0, 14.0});
    ASSERT_EQ(1, doc().m_nPractMode);
    ASSERT_EQ(1, doc().getFirstBarNr());
    const double t = barStart(doc(), 5) + 0.01; // just after the bar line of bar 5
    ASSERT_LT(t, doc().m_dDocDur[1]);
    k().setPlayCursor(t);
    k().setMouseCursor(0.5); // the mouse last crossed the view somewhere else
    const QTemporaryDir dir;
    const QString sPath = dir.filePath("bar5.sorvt");
    ASSERT_TRUE(k().fileSave(sPath)) << qPrintable(k().getLastError());

    // Reopened after another document, and reopened over itself.
    for (const bool bFromNew : {true, false}) {
        SCOPED_TRACE(bFromNew ? "after a new project" : "over itself");
        if (bFromNew)
            k().fileNew();
        ASSERT_TRUE(k().fileOpen(sPath, nullptr)) << qPrintable(k().getLastError());
        ASSERT_EQ(CKernel::SOUND_OFF, k().getSoundState());
        ASSERT_DOUBLE_EQ(t, k().getPlayCursor());
        EXPECT_EQ(MainWindow::formatTime(doc().getSpecTempo(1) * t).toStdString(),
                  w()->m_pLbTime->text().toStdString());
        EXPECT_EQ("5, 1", w()->m_pLbBarBeat->text().toStdString());
    }
}
