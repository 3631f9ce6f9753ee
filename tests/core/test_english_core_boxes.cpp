// The video window's error box in the English program: a video that cannot
// be shown is told in English, with the player's reason.
#include "EnglishCatalogues.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "VideoDlg.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(EnglishCoreBoxes, VideoThatCannotBeShown)
{
    CTestSettings settings;
    CEnglishCatalogues english(QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
    ASSERT_TRUE(english.loaded());
    CModalDriver::takeSeenTexts();
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok), 10000);
    VideoDlg dlg(nullptr, false, {"1/2: Practice with a template", "2/2: Free practice"},
                 {QStringLiteral("/nonexistent/clip.webm")}, 0, 0, QSize(960, 540), QStringLiteral("gui/videoVolume"),
                 false, QStringLiteral("https://example.org/videos"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drv.handled() || drv.failed(); }, 12000));
    ASSERT_TRUE(drv.handled());
    EXPECT_EQ("Video", drv.windowTitle().toStdString());
    EXPECT_TRUE(drv.text().startsWith("Error while showing the video: ")) << qPrintable(drv.text());
    const QStringList faults = english.faults(CModalDriver::takeSeenTexts());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
}
