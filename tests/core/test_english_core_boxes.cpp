// The video window's error box in the English program: a video that cannot
// be shown is told in English, with the player's reason.
#include "EnglishCatalogues.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "VideoDlg.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

TEST(EnglishCoreBoxes, VideoThatCannotBeShown)
{
    CTestSettings settings;
    CEnglishCatalogues english(QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
    ASSERT_TRUE(english.loaded());
    CModalDriver::takeSeenTexts();
    // The media player tells its error from its own threads once it tried
    // the file: on a busy machine that took more than 10 s, so the driver
    // waits as long as only a hang takes.
    const int HANG_MS = 120000;
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok), HANG_MS);
    QElapsedTimer t;
    t.start();
    VideoDlg dlg(nullptr, false, {"1/2: Practice with a template", "2/2: Free practice"},
                 {QStringLiteral("/nonexistent/clip.webm")}, 0, 0, QSize(960, 540), QStringLiteral("gui/videoVolume"),
                 false, QStringLiteral("https://example.org/videos"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drv.handled() || drv.failed(); }, HANG_MS + 5000));
    ASSERT_TRUE(drv.handled()) << "no error box within " << HANG_MS << " ms";
    std::printf("the error box came after %lld ms\n", t.elapsed());
    EXPECT_EQ("Video", drv.windowTitle().toStdString());
    EXPECT_EQ("The video cannot be shown.", drv.text().toStdString());
    EXPECT_FALSE(drv.detailedText().isEmpty()) << "the player's own words";
    const QStringList faults = english.faults(CModalDriver::takeSeenTexts());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
}
