// The GUI coordinator: its stored configuration, the rating colours, the
// catalogues, the current discrete pitch, rewind, the relay and the overview
// pictures.

#include "GuiFixture.h"

#include "DialogAnswers.h"

#include "Archive.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "GuiTest.h"
#include "ModalDriver.h"
#include "ScrollZoomWidget.h"

#include <QBuffer>
#include <QDataStream>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSettings>

namespace {

QByteArray configBlob(int nBlobVersion, int nMode)
{
    QByteArray ba;
    QBuffer buf(&ba);
    buf.open(QIODevice::WriteOnly);
    QDataStream str(&buf);
    CArchive ar(&str, true, true);
    int nRec = 1;
    serInt32(ar, nBlobVersion);
    serInt32(ar, nRec);
    serInt32(ar, nMode);
    return ba;
}

} // namespace

TEST_F(GuiTest, NewerConfigIsIgnoredAndVersionOneWrittenBack)
{
    QSettings().setValue(GLOB_SETT_KEY_GUI_CONFIG, configBlob(2, 1));
    build();
    EXPECT_EQ(0, m_pGui->getGuiConfigRating()->m_nRatingMode);
    m_pGui.reset();
    EXPECT_EQ(configBlob(1, 0), QSettings().value(GLOB_SETT_KEY_GUI_CONFIG).toByteArray());

    QSettings().setValue(GLOB_SETT_KEY_GUI_CONFIG, configBlob(1, 1));
    build();
    EXPECT_EQ(1, m_pGui->getGuiConfigRating()->m_nRatingMode);
    // A mode no display knows, from a damaged store, falls back to stars.
    m_pGui.reset();
    QSettings().setValue(GLOB_SETT_KEY_GUI_CONFIG, configBlob(1, 7));
    build();
    EXPECT_EQ(0, m_pGui->getGuiConfigRating()->m_nRatingMode);
}

TEST_F(GuiTest, RatingColourTable)
{
    build();
    const QColor ok = getMixRGBColor(0.7, COL_RATING_OK, Qt::white, 255);
    const QColor nok = getMixRGBColor(0.7, COL_RATING_NOK, Qt::white, 255);
    EXPECT_EQ(ok.rgb(), m_pGui->ratingColor(0));
    EXPECT_EQ(nok.rgb(), m_pGui->ratingColor(255));
    EXPECT_EQ(getMixRGBColor(128 / 255.0, ok, nok, 255).rgb(), m_pGui->ratingColor(128));
    EXPECT_EQ(QColor(179, 255, 179).rgb(), ok.rgb()); // 70 % towards white
}

TEST_F(GuiTest, CataloguesPerLanguage)
{
    EXPECT_EQ(QStringList({"qtbase_de", "qtscript_de", "qtquick1_de", "qtmultimedia_de", "qtxmlpatterns_de"}),
              CGui::catalogueNames("de"));
    EXPECT_EQ(QStringList({"sorvanta_en", "include_en"}), CGui::catalogueNames("en"));
}

// The window icon reads its pictures one size at a time, and still gives the
// desktop and every widget what the icon of all eight files gives.
TEST_F(GuiTest, WindowIconAsTheIconOfAllEightFiles)
{
    QIcon eager;
    for (int s : {16, 20, 24, 32, 48, 64, 128, 256})
        eager.addFile(QStringLiteral(":/gui/icons/main/sorvanta%1.png").arg(s), QSize(s, s));
    ASSERT_EQ(eager.availableSizes().size(), 8);
    const QIcon icon = CGui::windowIcon();
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", state " << state);
            EXPECT_EQ(icon.availableSizes(mode, state), eager.availableSizes(mode, state));
            for (int n : {16, 20, 22, 24, 32, 40, 48, 64, 100, 128, 256, 512}) {
                EXPECT_EQ(icon.actualSize(QSize(n, n), mode, state), eager.actualSize(QSize(n, n), mode, state)) << n;
                EXPECT_EQ(icon.pixmap(n, mode, state).toImage(), eager.pixmap(n, mode, state).toImage()) << n;
            }
        }
}

// The splash picture is the file's, opaque, as a plain pixmap of the file gives it.
TEST_F(GuiTest, SplashPictureAsThePixmapOfItsFile)
{
    const QPixmap plain(QStringLiteral(":/gui/images/splashScreen.png"));
    ASSERT_FALSE(plain.isNull());
    const QPixmap splash = CGui::splashPixmap();
    EXPECT_EQ(splash.size(), QSize(480, 270));
    EXPECT_EQ(splash.hasAlpha(), plain.hasAlpha());
    EXPECT_EQ(splash.toImage().format(), plain.toImage().format());
    EXPECT_EQ(splash.toImage(), plain.toImage());
}

TEST_F(GuiTest, CommandLineWithEmptyEntryOpensNothing)
{
    build();
    const int nTones = int(doc().m_vSpTonePitch.size());
    w()->openExternFile({QStringLiteral("/usr/bin/sorvanta"), QString()});
    EXPECT_EQ(0, doc().m_nPractMode);
    EXPECT_EQ(nTones, int(doc().m_vSpTonePitch.size()));
    EXPECT_EQ(QStringLiteral("Unbenannt[*] - Sorvanta 1"), w()->windowTitle());

    // A MIDI file on the command line becomes a new template project (Ok
    // in the parameter dialog and the success hint).
    CDialogAnswers answers({CDialogAnswers::ok(), CDialogAnswers::ok()});
    w()->openExternFile({QStringLiteral("/usr/bin/sorvanta"),
                         QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-c-major-scale.mid"), QString()});
    EXPECT_EQ(0, answers.unexpected());
    EXPECT_EQ(1, doc().m_nPractMode);
    EXPECT_FALSE(doc().m_vSpTonePitch.empty());
    EXPECT_EQ(QStringLiteral("test-c-major-scale[*] - Sorvanta 1"), w()->windowTitle());
}

// Whether the window refreshed its status fields is seen in the fields
// themselves: the time field is given a text no refresh writes, and a
// refresh puts the time back.
const QString STATUS_MARK = QStringLiteral("--:--");

TEST_F(GuiTest, CurrentDiscretePitchIsNotifiedOnlyOnChange)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0});
    ASSERT_EQ(2u, doc().m_vSpToneStart.size());
    QLabel* pTime = w()->m_pLbTime;
    const double t0 = doc().m_vSpToneStart[0], t1 = doc().m_vSpToneStart[1];
    k().setMouseCursor(t0 + 0.1); // into the first tone
    int nPitch, nRating;
    CMusicNote note;
    m_pGui->getCurrDiscretePitch(nPitch, nRating, note);
    EXPECT_EQ(60, nPitch);
    EXPECT_EQ(-1, nRating);
    k().setMouseCursor(t1 + 0.1); // next tone
    m_pGui->getCurrDiscretePitch(nPitch, nRating, note);
    EXPECT_EQ(62, nPitch);

    // A held key forces the pitch: the window hears of the change, and of
    // the same pitch again not at all.
    pTime->setText(STATUS_MARK);
    m_pGui->overwriteCurrDiscretePitch(108);
    m_pGui->getCurrDiscretePitch(nPitch, nRating, note);
    EXPECT_EQ(108, nPitch);
    EXPECT_NE(STATUS_MARK, pTime->text()) << "the change was not told";
    pTime->setText(STATUS_MARK);
    m_pGui->overwriteCurrDiscretePitch(108);
    EXPECT_EQ(STATUS_MARK, pTime->text()) << "told again without a change";
    for (int nEnd : {20, 109}) {
        m_pGui->overwriteCurrDiscretePitch(108);
        pTime->setText(STATUS_MARK);
        m_pGui->overwriteCurrDiscretePitch(nEnd);
        m_pGui->getCurrDiscretePitch(nPitch, nRating, note);
        EXPECT_EQ(62, nPitch) << nEnd;
        EXPECT_NE(STATUS_MARK, pTime->text()) << nEnd;
    }
}

TEST_F(GuiTest, RelayRefreshesTheWindowsStatusFields)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0});
    QLabel* pTime = w()->m_pLbTime;
    struct CCase
    {
        const char* szWhat;
        std::function<void()> fn;
        bool bRefresh;
    };
    const CCase cases[] = {
        {"playCursor", [this] { emit k().si_playCursorUpdate(1.0); }, true},
        {"mouseCursor", [this] { emit k().si_mouseCursorUpdate(1.0); }, true},
        {"songSamples", [this] { emit k().si_docSongSampleUpdate(0, 10); }, true},
        {"soundSett", [this] { emit k().si_docSoundSettUpdate(); }, true},
        {"noteSett", [this] { emit k().si_docNoteSettUpdate(); }, true},
        {"soundState", [this] { emit k().si_soundStateUpdate(CKernel::SOUND_OFF); }, true},
        {"docUpdate", [this] { emit k().si_docUpdate(); }, true},
        // No status field shows these, nor the current pitch they leave.
        {"playStart", [this] { emit k().si_playStartUpdate(1.0); }, false},
        {"area", [this] { emit k().si_areaUpdate(0, 1); }, false},
    };
    for (const CCase& c : cases) {
        pTime->setText(STATUS_MARK);
        c.fn();
        EXPECT_EQ(c.bRefresh, pTime->text() != STATUS_MARK) << c.szWhat;
    }
    // The time field shows the cursor's time once refreshed.
    k().setMouseCursor(1.5);
    EXPECT_EQ(MainWindow::formatTime(doc().getSpecTempo(doc().m_nPractMode) * 1.5), pTime->text());
}

TEST_F(GuiTest, DoubleRewindWithinHalfASecondGoesToTheStart)
{
    CFakeClock clock(100.0);
    build();
    showWidget(w(), QSize(1200, 800)); // the time bar's window is real
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0});
    // Playing last started at 2 s (an import starts at 0, where both kinds
    // of rewind would land alike).
    doc().m_dPlayStart[doc().m_nPractMode] = 2.0;
    const double dStart = k().getPlayStart();
    ASSERT_NE(k().limitPlayCursor(dStart), k().limitPlayCursor(0.0));
    k().setPlayCursor(dStart + 3.0);
    m_pGui->on_soundRewind();
    EXPECT_DOUBLE_EQ(k().limitPlayCursor(dStart), k().getPlayCursor());
    k().setPlayCursor(dStart + 3.0);
    clock.advance(0.3);
    m_pGui->on_soundRewind(); // within 0.5 s: to the beginning
    EXPECT_DOUBLE_EQ(k().limitPlayCursor(0.0), k().getPlayCursor());
}

TEST_F(GuiTest, RewindGoesToThePlayStartOrToTheBeginning)
{
    CFakeClock clock(100.0);
    build();
    showWidget(w(), QSize(1200, 800));
    std::vector<double> starts;
    for (int i = 0; i < 30; ++i)
        starts.push_back(2.0 * i);
    importTemplate(k(), 1, 1, starts);
    ScrollZoomWidget* pBar = m_pGui->xScrZ();
    ASSERT_TRUE(pBar);
    const double x2 = pBar->x2();
    ASSERT_LT(x2 + 1.0, k().limitPlayCursor(1e9)) << "the view shows less than the template";
    struct CCase
    {
        const char* szWhat;
        double dStart, dCursor, dSincePrevious, dExpected;
    };
    const CCase cases[] = {
        {"behind the play start", 2.0, 5.0, 10.0, 2.0},
        {"again within half a second", 2.0, 5.0, 0.3, 0.0},
        {"again after half a second", 2.0, 5.0, 0.5, 2.0},
        {"at the play start", 2.0, 2.0, 10.0, 0.0},
        {"before the play start", 2.0, 1.0, 10.0, 0.0},
        {"play start right of the view", x2 + 0.5, x2 + 1.0, 10.0, 0.0},
    };
    for (const CCase& c : cases) {
        doc().m_dPlayStart[doc().m_nPractMode] = c.dStart;
        k().setPlayCursor(c.dCursor);
        clock.advance(c.dSincePrevious);
        m_pGui->on_soundRewind();
        EXPECT_DOUBLE_EQ(k().limitPlayCursor(c.dExpected), k().getPlayCursor()) << c.szWhat;
    }
}

TEST_F(GuiTest, PitchBarWidth)
{
    EXPECT_EQ(15, CGui::pitchBarWidth(200, 88));
    EXPECT_EQ(30, CGui::pitchBarWidth(200, 12));
    build();
    QPixmap* pm = nullptr;
    m_pGui->on_getYScrZBackgrPixmap(200, pm);
    ASSERT_TRUE(pm);
    EXPECT_EQ(QSize(15, 200), pm->size());
    delete pm;
}

TEST(GuiOverview, NarrowRatedTonesGetBands)
{
    // A wrong tone 3 pixels wide: a band from 2 before to 2 after it.
    std::vector<int> v = CGui::narrowToneBands(20, {5}, {8}, {1});
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ((x >= 3 && x <= 10) ? 1 : -1, v[size_t(x)]) << x;
    // 4 pixels wide, or unrated: none.
    v = CGui::narrowToneBands(20, {5}, {9}, {1});
    EXPECT_EQ(std::vector<int>(20, -1), v);
    v = CGui::narrowToneBands(20, {5}, {6}, {-1});
    EXPECT_EQ(std::vector<int>(20, -1), v);
    // Overlapping bands: wrong wins; bands stop at the edges.
    v = CGui::narrowToneBands(10, {0, 3}, {2, 4}, {1, 0});
    EXPECT_EQ(std::vector<int>({1, 1, 1, 1, 1, 0, 0, -1, -1, -1}), v);
}

TEST_F(GuiTest, OverviewOfATemplateWithoutRatings)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 20.0});
    QPixmap* pm = nullptr;
    m_pGui->on_getXScrZBackgrPixmap(200, pm);
    ASSERT_TRUE(pm);
    EXPECT_EQ(QSize(200, 30), pm->size());
    const QImage img = pm->toImage();
    EXPECT_EQ(QColor(210, 210, 210).rgb(), img.pixel(100, 29)); // no band
    delete pm;
    m_pGui->setXScrZShowState(CGui::XSCRZ_TIME);
    m_pGui->on_getXScrZBackgrPixmap(200, pm);
    ASSERT_TRUE(pm);
    EXPECT_EQ(QSize(200, 20), pm->size());
    delete pm;
}
