// The rest of the program's questions and error boxes, each opened through
// the window, dock, panel or dialog that shows it: the course dialog's user
// boxes, the course exercise's boxes, the panels' locks and schemes, the
// import, save and WAV-export failures, the recording tempo and transpose
// questions, sound that cannot start or load, and the help viewer that
// cannot start. In English LanguageGuiTest fails on any German the boxes
// showed (a catalogue's German source text, or German words in a text put
// together from parts) and on a lookup under a context that does not hold
// its text. test_language_boxes.cpp covers the save, video, open, import,
// clear, duration and transpose-voice boxes; the wizard's, the MIDI
// dialogs' and the video window's boxes are swept beside their own tests.
// With screenshots on, every box and dialog is written as a picture
// (box_NN_<lang>).

#include "MicFailsGuiTest.h"

#include "ConfigSound.h"
#include "CourseTestTools.h"
#include "DialogAnswers.h"
#include "DisplaySettManager.h"
#include "DisplayWidget.h"
#include "GlobalConst.h"
#include "ModalDriver.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "RecogSettManager.h"
#include "SilentSoundLayer.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SoundBar.h"
#include "StandInSound.h"
#include "TransposeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

namespace {

using H = CModalDriver::Handler;

// A silent sound layer that refuses to sound while told to, as a sound
// device that has gone does.
class CRefusingSoundLayer : public CSilentSoundLayer
{
public:
    bool setSoundState(CKernel::SoundState state, QString& sErr) override
    {
        if (m_bRefuse && state != CKernel::SOUND_OFF) {
            sErr = QStringLiteral("The test's sound device has gone.");
            return false;
        }
        return CSilentSoundLayer::setSoundState(state, sErr);
    }
    bool m_bRefuse = false;
};

class EnglishBoxesTest : public MusicFontLanguageTest
{
protected:
    void installSoundLayer() override
    {
        CKernel::setSoundLayerFactory([this]() { return m_pLayer = new CRefusingSoundLayer; });
    }
    CRefusingSoundLayer* m_pLayer = nullptr; // the kernel's
};

H ok()
{
    return CModalDriver::clickButton(QMessageBox::Ok);
}
// An error box (not a question or a notice): answered with OK.
H failure()
{
    return CDialogAnswers::then(
        [](QWidget* w) {
            auto* pBox = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(pBox);
            EXPECT_EQ(QMessageBox::Critical, pBox->icon()) << qPrintable(pBox->text());
        },
        ok());
}
H cancel()
{
    return CModalDriver::clickButton(QMessageBox::Cancel);
}

// A name dialog of the course: types the name and confirms it.
H courseName(const QString& sName)
{
    return CModalScript::typeName(sName);
}

// A dialog asking for a scheme's name: types it into the first line edit
// and confirms.
H schemeName(const QString& sName)
{
    return [sName](QWidget* w) {
        if (auto* p = w->findChild<QLineEdit*>())
            p->setText(sName);
        CDialogAnswers::ok()(w);
    };
}

// The note settings dialog: asks for a smallest rest (a note value, 1/n)
// on the quantisation page, then closes the dialog unchanged.
H noteSettingsRest(int nRest)
{
    return [nRest](QWidget* w) {
        auto* pRest = w->findChild<QComboBox*>("cbQuantRest0");
        ASSERT_TRUE(pRest);
        pRest->setCurrentIndex(pRest->findData(nRest));
        static_cast<QDialog*>(w)->reject();
    };
}

void openExercise(MainWindow* w, const QString& sEx)
{
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = QStringLiteral("Standard");
    info.m_sEx = sEx;
    ASSERT_TRUE(w->openCourseEx(&info));
}

} // namespace

TEST_P(EnglishBoxesTest, EveryOtherBoxSpeaksTheLanguage)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    build();
    QTemporaryDir dir;
    std::unique_ptr<CourseVarrelDlg> pCourseDlg(new CourseVarrelDlg(w()));
    CourseVarrelDlg& courseDlg = *pCourseDlg;
    CCourse* pCourse = k().getCourse(COURSE_VARREL);
    QString sErr;
    const QString sNoCourseFile = dir.filePath("notes.sorvtc");
    {
        QFile f(sNoCourseFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a progress file\n");
    }
    // An export whose header reads well and whose one file is cut short.
    const QString sCutExport = dir.filePath("cut.sorvtc");
    {
        CCraftedFile cut;
        cut.files = {{QStringLiteral("content.inf"), QByteArray(64, 'x')}};
        ASSERT_TRUE(cut.write(sCutExport));
        QFile f(sCutExport);
        ASSERT_TRUE(f.resize(f.size() - 16));
    }
    // The same, stored for a user whose name the course has already.
    const QString sCutStandard = dir.filePath("cut-standard.sorvtc");
    {
        CCraftedFile cut;
        cut.sUser = QStringLiteral("Standard");
        cut.files = {{QStringLiteral("content.inf"), QByteArray(64, 'x')}};
        ASSERT_TRUE(cut.write(sCutStandard));
        QFile f(sCutStandard);
        ASSERT_TRUE(f.resize(f.size() - 16));
    }
    // The practice tempo of the current mode, as the sound bar sets it.
    auto setTempo = [this](double dTempo) {
        CSoundSettings sett = doc().m_soundSett;
        sett.m_dTempo[doc().m_nPractMode] = dTempo;
        k().changeDocSoundSett(sett);
    };
    auto invoke = [](QObject* p, const char* sz) {
        return [p, sz] { ASSERT_TRUE(QMetaObject::invokeMethod(p, sz)) << sz; };
    };

    struct Case
    {
        const char* szName;
        std::deque<H> answers;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        // ---- The course dialog's users ----
        {"course user: invalid name", {courseName("a/b"), ok()}, invoke(&courseDlg, "_on_buUserAdd")},
        {"course user: name taken", {courseName("Standard"), ok()}, invoke(&courseDlg, "_on_buUserAdd")},
        {"course user: rename to a taken name",
         {courseName("Lena"), courseName("Standard"), ok()},
         [&] {
             QMetaObject::invokeMethod(&courseDlg, "_on_buUserAdd");
             QMetaObject::invokeMethod(&courseDlg, "_on_buUserRename");
         }},
        {"course user: remove question", {cancel()}, invoke(&courseDlg, "_on_buUserRemove")},
        {"course user: nothing to export", {ok()}, invoke(&courseDlg, "_on_buUserExport")},
        {"course user: export size question",
         {cancel()},
         [&] {
             CCourseExState s = startedState(0.4);
             pCourse->setExerciseState(courseDlg.getCurrUser(), "ex_01_01", s);
             QMetaObject::invokeMethod(&courseDlg, "_on_buUserExport");
         }},
        {"course user: import of a file that is none",
         {CModalDriver::chooseFile(sNoCourseFile), ok()},
         invoke(&courseDlg, "_on_buUserImport")},
        {"course user: export into a folder that is a file",
         {ok(), CModalDriver::chooseFile(sNoCourseFile + "/Lena.sorvtc"), failure()},
         invoke(&courseDlg, "_on_buUserExport")},
        {"course user: import of a file cut short",
         {CModalDriver::chooseFile(sCutExport), failure()},
         invoke(&courseDlg, "_on_buUserImport")},
        {"course user: import under a name that is taken, cut short",
         {CModalDriver::chooseFile(sCutStandard), courseName("Standard 2"), failure()},
         invoke(&courseDlg, "_on_buUserImport")},
        {"course user: remove a user whose folder went meanwhile",
         {ok(), failure()},
         [&] {
             CCourseExercise ex;
             ASSERT_TRUE(pCourse->getExercise("ex_01_01", ex));
             const QString sUser = courseDlg.getCurrUser();
             ASSERT_EQ("Lena", sUser);
             ASSERT_TRUE(QDir(QFileInfo(pCourse->getProjectFileName(sUser, ex)).path()).removeRecursively());
             QMetaObject::invokeMethod(&courseDlg, "_on_buUserRemove");
         }},
        // ---- A course exercise and the panels' locks ----
        {"course exercise: all tones right",
         {ok()},
         [&] {
             openExercise(w(), "ex_01_02");
             emit k().si_exPassed();
         }},
        {"course exercise: display switch locked",
         {ok()},
         [&] {
             k().getDoc()->m_bExPassed = false;
             m_pGui->m_pDisplayWidget->findChild<QCheckBox*>("chkDiscrPitch")->click();
         }},
        {"course exercise: real-time check locked",
         {ok()},
         [&] { m_pGui->m_pNoteWidget->getControl()->realtimeBox()->click(); }},
        {"course exercise: a damaged project",
         {ok()},
         [&] {
             w()->closeExercise();
             ASSERT_NO_FATAL_FAILURE(damageProject(pCourse, "ex_01_03", "damaged"));
             CCourseOpenExInfo info;
             info.m_sCourse = COURSE_VARREL;
             info.m_sUser = "Standard";
             info.m_sEx = "ex_01_03";
             EXPECT_FALSE(w()->openCourseEx(&info));
         }},
        // ---- Panels ----
        {"leaving the exercise", {}, [&] { w()->closeExercise(); }},
        {"display scheme: overwrite",
         {schemeName("Mine"), schemeName("Mine"), cancel()},
         [&] {
             QMetaObject::invokeMethod(m_pGui->m_pDisplayWidget, "_on_profileAdd");
             QMetaObject::invokeMethod(m_pGui->m_pDisplayWidget, "_on_profileAdd");
         }},
        {"display scheme: remove", {cancel()}, invoke(m_pGui->m_pDisplayWidget, "_on_profileRemove")},
        {"recognition scheme: remove",
         {schemeName("Mine"), cancel()},
         [&] {
             QMetaObject::invokeMethod(m_pGui->m_pSoundBar, "on_recogProfileAdd");
             QMetaObject::invokeMethod(m_pGui->m_pSoundBar, "on_recogProfileRemove");
         }},
        {"recognition scheme: made the default", {ok()}, invoke(m_pGui->m_pSoundBar, "on_recogProfileDef")},
        // ---- The window ----
        {"WAV export into a folder that is a file",
         {CModalDriver::chooseFile(sNoCourseFile + "/take.wav"), ok()},
         [&] { w()->m_pActExportWav->trigger(); }},
        {"importing over a template",
         {cancel()},
         [&] {
             importTemplate(k(), 1, 1, {0.0, 2.0});
             QMetaObject::invokeMethod(w(), "on_importSpec");
         }},
        {"recording tempo over a recording",
         {cancel()},
         [&] {
             k().getDoc()->getRec()->m_vSongSamples[0].m_bValid = true;
             m_pGui->on_recTempoRequest(0.5);
         }},
        {"saving into a folder that is gone",
         {ok()},
         [&] { EXPECT_FALSE(w()->saveFile(dir.filePath("gone/song.sorvt"))); }},
        {"sound that cannot start",
         {ok()},
         [&] {
             m_pLayer->m_bRefuse = true;
             m_pGui->on_soundStateRequest(CKernel::SOUND_PLAY);
             m_pLayer->m_bRefuse = false;
         }},
        {"sounds that cannot load",
         {ok()},
         [&] {
             k().getConfigSound()->m_bConfigured = true;
             m_pGui->on_midiSoundUpdate(false, QStringLiteral("The test's soundfont cannot be read."));
         }},
        {"note settings: smallest rest shorter than the raster",
         {noteSettingsRest(32), ok()},
         [&] { m_pGui->m_pNoteWidget->getControl()->moreButton()->click(); }},
        {"transposing back to the original pitch",
         {cancel()},
         [&] {
             CTransposeDlgConf conf;
             TransposeDlg dlg(w(), CMusicKey(), true, true, &conf);
             dlg.findChild<QPushButton*>("buReset")->click();
         }},
        {"recording at another tempo over a template's recording",
         {CModalDriver::dismiss()},
         [&] {
             importTemplate(k(), 1, 1, {0.0, 2.0});
             k().getDoc()->getRec()->m_vSongSamples[0].m_bValid = true;
             setTempo(0.8);
             m_pGui->on_soundStateRequest(CKernel::SOUND_RECORD);
             EXPECT_NE(CKernel::SOUND_RECORD, k().getSoundState());
         }},
        {"recording at another tempo in free practice",
         {CModalDriver::dismiss()},
         [&] {
             k().fileNew();
             setTempo(0.8);
             m_pGui->on_soundStateRequest(CKernel::SOUND_RECORD);
             EXPECT_NE(CKernel::SOUND_RECORD, k().getSoundState());
         }},
        {"help viewer that cannot start",
         {ok()},
         [&] {
             k().getHelp()->viewer()->setDir(dir.filePath("no-assistant"));
             w()->m_pActHelpContents->trigger();
         }},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Each box and dialog but the file dialogs is written as a picture
        // before it is answered; a case's second and later ones are box_NNb,
        // box_NNc, ...
        std::deque<H> answers;
        auto nBox = std::make_shared<int>(0);
        for (const H& h : c.answers)
            answers.push_back([h, nCase, nBox](QWidget* pW) {
                if (!qobject_cast<QFileDialog*>(pW)) {
                    const QString sLetter = *nBox ? QString(QChar('a' + *nBox)) : QString();
                    ++*nBox;
                    saveScreenshot(
                        pW->grab().toImage(),
                        QStringLiteral("box_%1%2_%3").arg(nCase, 2, 10, QChar('0')).arg(sLetter, GetParam()));
                }
                h(pW);
            });
        ++nCase;
        CDialogAnswers a(answers);
        c.open();
        (void)QTest::qWaitFor([&] { return a.allUsed(); }, 5000); // a box shown from the event loop
        EXPECT_TRUE(a.allUsed());
        EXPECT_EQ(0, a.unexpected());
        EXPECT_EQ(c.answers.empty(), a.titles().isEmpty());
    }
    pCourseDlg.reset();
}

// Importing a template from the menu with its notices on: the hint before
// the file dialog, the voice choice and the success notice, each written as
// a picture (import_NN_<lang>).
TEST_P(EnglishBoxesTest, ImportNoticesAndVoiceChoice)
{
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList());
    build();
    std::deque<H> answers;
    const std::vector<H> steps = {
        CDialogAnswers::ok(),
        CModalDriver::chooseFile(QStringLiteral(SORVANTA_MODULE_DIR "/example/en/Ode to Joy.mirx")),
        CDialogAnswers::ok(), CDialogAnswers::ok()};
    int nStep = 0;
    for (const H& h : steps)
        answers.push_back([h, n = nStep++](QWidget* pW) {
            if (!qobject_cast<QFileDialog*>(pW))
                saveScreenshot(pW->grab().toImage(),
                               QStringLiteral("import_%1_%2").arg(n, 2, 10, QChar('0')).arg(GetParam()));
            h(pW);
        });
    CDialogAnswers a(answers);
    w()->m_pActImportSpec->trigger();
    EXPECT_TRUE(a.allUsed());
    EXPECT_EQ(0, a.unexpected());
    EXPECT_EQ((QStringList{"SpecImportInfoDlg", "QFileDialog", "SpecImportParamsDlg", "SpecImportSuccessDlg"}),
              a.names());
    EXPECT_TRUE(doc().m_bSpecLoaded);
}

// Saving into a folder that is gone: the box gives the system's reason in
// the program's language.
TEST_P(EnglishBoxesTest, SaveFailureGivesTheReasonInTheProgramsLanguage)
{
    build();
    QTemporaryDir dir;
    CDialogAnswers a({failure()});
    EXPECT_FALSE(w()->saveFile(dir.filePath("gone/song.sorvt")));
    EXPECT_TRUE(a.allUsed());
    ASSERT_EQ(1, a.texts().size());
    const QString sReason =
        isEnglish() ? "The folder or the file does not exist." : "Der Ordner oder die Datei existiert nicht.";
    EXPECT_TRUE(a.texts()[0].endsWith("\n" + sReason)) << qPrintable(a.texts()[0]);
}

// A module folder without the score library, as a damaged installation
// has: a course exercise that was never started cannot import its template,
// and says so.
class EnglishBoxesNoScoreLibraryTest : public EnglishBoxesTest
{
protected:
    EnglishBoxesNoScoreLibraryTest() { m_leftOut << QStringLiteral("libtonaris.so"); }
};

TEST_P(EnglishBoxesNoScoreLibraryTest, ExerciseImportFailure)
{
    build();
    CDialogAnswers a({[](QWidget* pW) {
        saveScreenshot(pW->grab().toImage(), QStringLiteral("box_exercise_import_%1").arg(GetParam()));
        failure()(pW);
    }});
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = QStringLiteral("Standard");
    info.m_sEx = QStringLiteral("ex_01_02");
    EXPECT_FALSE(w()->openCourseEx(&info));
    EXPECT_TRUE(a.allUsed());
    EXPECT_EQ(0, a.unexpected());
    ASSERT_EQ(1, a.texts().size());
    EXPECT_EQ(isEnglish() ? "Error Importing the Exercise" : "Fehler beim Übungsimport", a.titles()[0].toStdString());
    // The path named is the one tried, in the module folder.
    EXPECT_TRUE(a.texts()[0].contains(QDir(m_module.path()).filePath("libtonaris.so"))) << qPrintable(a.texts()[0]);
    EXPECT_FALSE(a.texts()[0].contains("Frameworks")) << qPrintable(a.texts()[0]);
}

INSTANTIATE_TEST_SUITE_P(Languages, EnglishBoxesNoScoreLibraryTest, ::testing::Values("de", "en"));

// The sound set-up from the Extras menu, finished, on a microphone that
// cannot be opened: the devices do not start again after it, and the box
// says so and sends the user back to the set-up.
class EnglishSetUpBoxesTest : public MicFailsGuiTest
{
};

TEST_P(EnglishSetUpBoxesTest, DevicesThatDoNotStartAfterTheSetUp)
{
    build();
    CDialogAnswers a({CModalDriver::accept(), [](QWidget* pW) {
                          saveScreenshot(pW->grab().toImage(), QStringLiteral("box_after_setup_%1").arg(GetParam()));
                          failure()(pW);
                      }});
    w()->m_pActSoundWizard->trigger();
    EXPECT_TRUE(a.allUsed());
    EXPECT_EQ(0, a.unexpected());
    ASSERT_EQ(2, a.names().size());
    EXPECT_EQ("QMessageBox", a.names()[1].toStdString());
    EXPECT_EQ(isEnglish() ? "Sound error" : "Fehler bei Sound", a.titles()[1].toStdString());
    const QString sHint = QCoreApplication::translate(
                              "CGui", "\n\nRufen Sie die Sound-Einrichtung unter <b>Extras -> Sound-Einrichtung</b> "
                                      "erneut auf, um den Fehler zu beheben.")
                              .replace("\n", "<br>");
    EXPECT_TRUE(a.texts()[1].endsWith(sHint)) << qPrintable(a.texts()[1]);
    EXPECT_GT(a.texts()[1].size(), sHint.size()); // the devices' reason comes first
}

INSTANTIATE_TEST_SUITE_P(Languages, EnglishSetUpBoxesTest, ::testing::Values("de", "en"));

// The sound bar while the synthesizer's sounds load after the start: its
// notice in the language, written as a picture.
TEST_P(EnglishBoxesTest, SoundsLoadingNotice)
{
    build();
    w()->resize(1060, 600);
    w()->show();
    m_pGui->on_midiSoundUpdate(true, QString());
    QCoreApplication::processEvents();
    QLabel* pNotice = nullptr;
    for (QLabel* p : m_pGui->m_pSoundBar->findChildren<QLabel*>())
        if (p->text().endsWith(QChar(0x2026)))
            pNotice = p;
    ASSERT_TRUE(pNotice);
    // Shown in the bar itself, not folded away into its overflow menu.
    EXPECT_TRUE(pNotice->isVisible());
    EXPECT_TRUE(m_pGui->m_pSoundBar->rect().contains(pNotice->geometry()))
        << pNotice->geometry().x() << "+" << pNotice->width() << " in " << m_pGui->m_pSoundBar->width();
    EXPECT_EQ(isEnglish() ? "Loading sounds \u2026" : "Klänge werden geladen \u2026", pNotice->text().toStdString());
    // Whole: the label is as wide as its text wants.
    EXPECT_GE(pNotice->width(), pNotice->sizeHint().width());
    saveScreenshot(m_pGui->m_pSoundBar->grab().toImage(), QStringLiteral("sound_bar_loading_%1").arg(GetParam()));
    m_pGui->on_midiSoundUpdate(false, QString());
    QCoreApplication::processEvents();
    EXPECT_FALSE(pNotice->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Languages, EnglishBoxesTest, ::testing::Values("de", "en"));
