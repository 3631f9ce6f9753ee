// The coordinator's tutorial videos: the files below the language folder,
// the one kept modeless dialog that is raised, not restarted, and comes back
// where it was closed; the modal dialog of the first start; and the strip
// for videos in another language than the program's.

#include "GuiFixture.h"
#include "GuiTest.h"
#include "ModalDriver.h"
#include "PluginLib.h"
#include "VideoDlg.h"

#include "GlobalConst.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// Receives what the dialog hands to the desktop.
class CUrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl& url) { m_urls << url; }

public:
    QList<QUrl> m_urls;
};

// A module folder that shares the build's, with the test clips as German
// videos only; with bEnglish the distribution file makes the program English.
class VideoGuiTest : public GuiTest, public ::testing::WithParamInterface<bool>
{
protected:
    QString moduleDir() override
    {
        const QDir src(QStringLiteral(SORVANTA_MODULE_DIR));
        const QString sDir = m_module.path();
        for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (s != QLatin1String("language"))
                QFile::link(src.filePath(s), sDir + "/" + s);
        QDir(sDir).mkpath("language/de/video");
        for (int i = 0; i < 2; ++i)
            QFile::link(QStringLiteral(SORVANTA_SOURCE_DIR "/tests/core/fixtures/video/clip%1.webm").arg(i + 1),
                        sDir + "/language/de/" + VIDEO_FILE[i].arg("de"));
        if (GetParam()) {
            QFile f(sDir + "/language/distrib.ini");
            f.open(QIODevice::WriteOnly);
            f.write("language=gb\n");
        }
        return sDir;
    }
    void SetUp() override
    {
        GuiTest::SetUp();
        const QString sLang = GetParam() ? "en" : "de";
        ASSERT_EQ(k().getGuiLanguage(), sLang);
        for (const QString& s : CGui::catalogueNames(sLang)) {
            m_translators.emplace_back(new QTranslator);
            m_translators.back()->load(s, QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
            QCoreApplication::installTranslator(m_translators.back().get());
        }
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        m_translators.clear();
    }
    QString videoFile(int i) const { return m_module.path() + "/language/de/" + VIDEO_FILE[i].arg("de"); }

    QTemporaryDir m_module;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace

TEST_P(VideoGuiTest, MenuKeepsOneDialogThatComesBackWhereItWasClosed)
{
    build();
    EXPECT_FALSE(m_pGui->showVideoDlg(false, 0, 1));
    VideoDlg* pDlg = m_pGui->videoDlg();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_EQ(pDlg->parentWidget(), nullptr); // a window of its own
    EXPECT_EQ(pDlg->player()->media().request().url(), QUrl::fromLocalFile(videoFile(0)));
    EXPECT_EQ(pDlg->findChild<QComboBox*>("cbVideo")->itemText(0),
              GetParam() ? "1/2: Practice with a template" : "1/2: Üben mit Vorlage");
    saveScreenshot(pDlg, QStringLiteral("video_dialog_menu_%1").arg(GetParam() ? "en" : "de"));
    // Videos only in German: the strip offers help to the English program.
    EXPECT_EQ(pDlg->findChild<QWidget*>("wiProblems")->isVisibleTo(pDlg), GetParam());

    // Pausing at a position and calling again: the same dialog, not reloaded.
    // A position to keep where the video plays here; the same dialog is kept either way.
    (void)QTest::qWaitFor([&] { return pDlg->player()->position() > 200; }, 5000);
    pDlg->player()->pause();
    const qint64 nPos = pDlg->player()->position();
    EXPECT_FALSE(m_pGui->showVideoDlg(false, 0, 1));
    EXPECT_EQ(m_pGui->videoDlg(), pDlg);
    EXPECT_EQ(pDlg->player()->position(), nPos);

    // Closed, moved elsewhere meanwhile, shown again: where it was closed.
    const QRect rcClosed = pDlg->geometry().translated(37, 21);
    pDlg->setGeometry(rcClosed);
    pDlg->reject();
    EXPECT_FALSE(pDlg->isVisible());
    pDlg->setGeometry(rcClosed.translated(100, 100));
    m_pGui->showVideoDlg(false, 0, 1);
    EXPECT_EQ(m_pGui->videoDlg(), pDlg);
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_EQ(pDlg->geometry(), rcClosed);

    // The main window's close deletes it.
    QPointer<VideoDlg> pGuard(pDlg);
    m_pGui->closeVideoDlg();
    EXPECT_TRUE(pGuard.isNull());
    EXPECT_EQ(m_pGui->videoDlg(), nullptr);
}

TEST_P(VideoGuiTest, FirstStartRunsTheModalDialogOverTheWindow)
{
    build();
    QString sClose;
    QWidget* pParent = nullptr;
    CModalDriver drv([&](QWidget* pW) {
        auto* pDlg = qobject_cast<VideoDlg*>(pW);
        if (pDlg) {
            sClose = pDlg->findChild<QPushButton*>("buClose")->text();
            pParent = pDlg->parentWidget();
            pDlg->findChild<QPushButton*>("buClose")->click();
        }
    });
    EXPECT_FALSE(m_pGui->showVideoDlg(true, 0, 1));
    EXPECT_TRUE(drv.handled());
    EXPECT_FALSE(drv.failed());
    EXPECT_EQ(sClose, GetParam() ? "Continue" : "Weiter");
    EXPECT_EQ(pParent, w());
    EXPECT_EQ(m_pGui->videoDlg(), nullptr); // the modal one is not kept
}

INSTANTIATE_TEST_SUITE_P(Languages, VideoGuiTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "German"; });

// The first start offers the videos once: Yes runs both modally over the
// window, and whatever the answer the offer is not made again.
TEST_P(VideoGuiTest, FirstStartOffersTheVideosOnce)
{
    build();
    for (bool bYes : {true, false}) {
        QSettings().remove(GLOB_SETT_KEY_ASK_VIDEO);
        bool bVideoShown = false;
        int nFirst = -1;
        std::unique_ptr<CModalDriver> pInner;
        CModalDriver drv([&](QWidget* pW) {
            auto* pBox = qobject_cast<QMessageBox*>(pW);
            if (!pBox)
                return;
            if (bYes) {
                pInner = std::make_unique<CModalDriver>([&](QWidget* pV) {
                    if (auto* pDlg = qobject_cast<VideoDlg*>(pV)) {
                        bVideoShown = pDlg->parentWidget() == w() && pDlg->isModal();
                        nFirst = pDlg->currentIndex();
                        pDlg->findChild<QPushButton*>("buClose")->click();
                    }
                });
            }
            pBox->button(bYes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        QMetaObject::invokeMethod(m_pGui.get(), "runAfterStart");
        EXPECT_TRUE(drv.handled()) << bYes;
        EXPECT_TRUE(drv.text().contains("<b>Video</b>") || drv.text().contains("<b>video</b>"))
            << qPrintable(drv.text());
        EXPECT_EQ(bVideoShown, bYes);
        if (bYes) {
            EXPECT_EQ(nFirst, 0);
            EXPECT_TRUE(pInner && pInner->handled());
        }
        EXPECT_FALSE(QSettings().value(GLOB_SETT_KEY_ASK_VIDEO, true).toBool());
    }
    // Not again.
    // The question is asked inside the call, as above.
    CModalDriver drv(CModalDriver::dismiss());
    QMetaObject::invokeMethod(m_pGui.get(), "runAfterStart");
    QCoreApplication::processEvents();
    EXPECT_FALSE(drv.handled());
}

// Without the video plugin the help menu's video still opens the dialog,
// and the box of a player's error names the library that is missing.
TEST_P(VideoGuiTest, MissingVideoPluginIsNamedInTheVideoBox)
{
    build();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sReal = getPluginDirPath();
    setPluginDirPath(dir.path());
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    w()->m_pActHelpVideo->trigger();
    const bool bHandled = drv.waitUntilDone();
    setPluginDirPath(sReal);
    ASSERT_TRUE(bHandled);
    VideoDlg* pDlg = m_pGui->videoDlg();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_EQ(drv.windowTitle(), "Video");
    EXPECT_EQ(drv.text(), QCoreApplication::translate("VideoDlg", "Das Video kann nicht gezeigt werden."));
    EXPECT_TRUE(drv.detailedText().startsWith(dir.path() + "/libsorvanta-video.so")) << qPrintable(drv.detailedText());
    m_pGui->closeVideoDlg();
}

// "Direkt starten" pauses and hands the video file to the desktop.
TEST_P(VideoGuiTest, StartDirectHandsTheFileToTheDesktop)
{
    build();
    CUrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    m_pGui->showVideoDlg(false, 0, 1);
    VideoDlg* pDlg = m_pGui->videoDlg();
    QMetaObject::invokeMethod(pDlg->findChild<QLabel*>("lbStartDirect"), "linkActivated", Q_ARG(QString, "_LINK_"));
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(catcher.m_urls, QList<QUrl>{QUrl::fromLocalFile(videoFile(0))});
    EXPECT_NE(pDlg->player()->state(), QMediaPlayer::PlayingState);
}

#include "test_guivideo.moc"
