// "Fehler bei Sound": the boxes of a sound device that failed to start (at
// the program's start, when the sound had been set up before) and of a sound
// state that could not be entered, in German and English. The real sound
// manager runs on the sound tests' stand-in devices, with a microphone that
// cannot be opened.

#include "MicFailsGuiTest.h"

#include "AudioPlugin.h"
#include "ConfigSound.h"
#include "DialogAnswers.h"
#include "FluidSynthOut.h"
#include "GlobalConst.h"
#include "GuiTest.h"
#include "SoundBar.h"
#include "SoundWizardDlg.h"
#include "StandInSound.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The hint that every sound error ends with, as the box shows it.
QString setupHint()
{
    return QCoreApplication::translate("CGui",
                                       "\n\nWählen Sie <b>Extras -> Sound-Einrichtung</b>, um den Fehler zu beheben.")
        .replace("\n", "<br>");
}

QString soundErrorTitle()
{
    return QCoreApplication::translate("CGui", "Fehler bei Sound");
}

class SoundErrorTest : public MicFailsGuiTest
{
};

} // namespace

TEST_P(SoundErrorTest, RecordingWithoutAWorkingMicrophoneShowsTheSoundError)
{
    EXPECT_FALSE(m_bInitOk) << "the microphone did not start";
    build();
    SoundBar* pBar = w()->findChild<SoundBar*>();
    ASSERT_TRUE(pBar && pBar->m_pActRecord);
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    pBar->m_pActRecord->trigger();
    // The box waits for a click and leaves the keys where they were.
    drv.waitUntilDone();
    ASSERT_TRUE(drv.handled()) << "no box";
    EXPECT_FALSE(drv.failed());
    EXPECT_EQ(soundErrorTitle(), drv.windowTitle());
    const QString sCaptureError = QCoreApplication::translate(
        "CSoundManager", "Die Aufnahme kann nicht gestartet werden, weil das Sound-Eingabe-Gerät nicht "
                         "ordnungsgemäß funktioniert.");
    EXPECT_EQ(sCaptureError + setupHint(), drv.text()) << drv.text().toStdString();
    EXPECT_EQ(CKernel::SOUND_OFF, k().getSoundState());
}

// A soundfont that FluidSynth cannot read, as the synthesizer's thread tells
// it: the box says in the GUI language what failed and what to do, and
// FluidSynth's own words stand behind its details button.
TEST_P(SoundErrorTest, TheSynthesizersOwnWordsAreTheBoxsDetails)
{
    build();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sNoFont = dir.filePath("kein.sf2");
    {
        QFile f(sNoFont);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'x')) == 4096);
    }
    CFluidSynthOut synth(sNoFont);
    ASSERT_FALSE(synth.openOffline(22050, true));
    k().getConfigSound()->m_bConfigured = true;
    CModalDriver drv([](QWidget* pW) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pW)) {
            // Opened, as the user opens it, for the picture.
            for (QAbstractButton* p : pBox->buttons())
                if (pBox->buttonRole(p) == QMessageBox::ActionRole)
                    p->click();
            saveScreenshot(pBox, QStringLiteral("sound_error_details_%1").arg(QString(GetParam())));
        }
        CModalDriver::clickButton(QMessageBox::Ok)(pW);
    });
    m_pGui->on_midiSoundUpdate(false, synth.getLastError());
    drv.waitUntilDone();
    ASSERT_TRUE(drv.handled()) << "no box";
    EXPECT_EQ(soundErrorTitle(), drv.windowTitle());
    EXPECT_EQ(QCoreApplication::translate("CFluidSynthOut", "Kann Soundfont '%1' nicht laden.").arg(sNoFont) +
                  setupHint(),
              drv.text());
    EXPECT_FALSE(drv.text().contains("SoundFont")) << drv.text().toStdString();
    EXPECT_TRUE(drv.detailedText().contains("SoundFont")) << drv.detailedText().toStdString();
}

// The first start's set-up, finished, and then a microphone that does not
// start: the box that says so stays open, as long as the user reads it,
// past the set-up dialog's watch on the devices, whose engine is gone then.
TEST_P(SoundErrorTest, TheBoxAfterTheSetUpOutlastsTheWizardsWatch)
{
    build();
    int nWaitMs = 0;
    CDialogAnswers a({[&](QWidget* p) {
                          auto* pWizard = qobject_cast<SoundWizardDlg*>(p);
                          ASSERT_TRUE(pWizard) << qPrintable(p->metaObject()->className());
                          QTimer* pWatch = pWizard->findChild<QTimer*>(QStringLiteral("devTimer"));
                          ASSERT_TRUE(pWatch);
                          nWaitMs = pWatch->interval() + 1000;
                          pWizard->accept();
                      },
                      [&](QWidget* pBox) {
                          QTest::qWait(nWaitMs);
                          CModalDriver::clickButton(QMessageBox::Ok)(pBox);
                      }});
    EXPECT_TRUE(m_pGui->showSoundWizard(true));
    EXPECT_TRUE(a.allUsed());
    EXPECT_EQ(0, a.unexpected());
    ASSERT_EQ(2, a.titles().size());
    EXPECT_EQ(soundErrorTitle(), a.titles()[1]);
}

// When the server goes, the output's and the input's losses come each with
// a line of the status bar, in either order: the line that tells what ended
// the playing stays to be read beside the later one; the same line twice is
// shown once, and once the line has gone, the next loss shows alone.
TEST_P(SoundErrorTest, ALossLineThatStillShowsStaysBesideTheNext)
{
    build();
    QStatusBar* pBar = w()->statusBar();
    const QString sOut = QStringLiteral("Die Sound-Ausgabe ist ausgefallen. Die Wiedergabe wurde beendet.");
    const QString sIn = QStringLiteral("Die Sound-Eingabe ist ausgefallen. Die nächste Aufnahme versucht sie wieder.");
    // The losses in the orders they come in: a server that goes while the
    // line of an earlier loss (an idle input's) still shows loses the
    // output and then the input once more.
    const std::vector<std::vector<QString>> orders = {{sOut, sIn},      {sIn, sOut},       {sOut, sIn, sIn},
                                                      {sIn, sOut, sIn}, {sOut, sIn, sOut}, {sIn, sIn}};
    for (const std::vector<QString>& order : orders) {
        pBar->clearMessage();
        QString sOrder;
        for (const QString& s : order) {
            emit k().si_soundLost(s);
            sOrder += (s == sOut ? QStringLiteral("output ") : QStringLiteral("input "));
        }
        for (const QString& s : {sOut, sIn})
            EXPECT_EQ(pBar->currentMessage().count(s), order.end() != std::find(order.begin(), order.end(), s) ? 1 : 0)
                << "lost: " << sOrder.toStdString() << "| the status line: " << pBar->currentMessage().toStdString();
    }

    // Another line in between (a hint of the window) ends the loss's line.
    pBar->showMessage(QStringLiteral("Ein Hinweis"), 1000);
    emit k().si_soundLost(sOut);
    EXPECT_EQ(pBar->currentMessage(), sOut);
    pBar->clearMessage();
    emit k().si_soundLost(sIn);
    EXPECT_EQ(pBar->currentMessage(), sIn);
}

namespace {

struct CStartRun
{
    int m_nExit = -1;
    QStringList m_lines; // what the child saw: "box\t..." and "wizard"
    QString m_sErr;
};

} // namespace

class StartErrorTest : public ::testing::TestWithParam<const char*>
{
protected:
    // Runs the program's start once, with the sound configured or not; with
    // bNoAudioPlugin on the real microphone, from a module folder without
    // the audio plugin.
    CStartRun start(bool bConfigured, bool bNoAudioPlugin = false)
    {
        QTemporaryDir settings, home, module;
        const QString sModule = moduleFolder(module, bNoAudioPlugin);
        {
            // The settings store as an earlier start left it, with the sound
            // configured or not and the video offered already.
            CTestSettings store;
            {
                CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
            }
            QSettings s;
            CConfigSound config;
            config.m_bConfigured = bConfigured;
            s.setValue(QStringLiteral("kernel/config"), config.toSettingsValue());
            s.setValue(GLOB_SETT_KEY_ASK_VIDEO, false);
            s.sync();
            const QString sTo = settings.path() + s.fileName().mid(store.folder().size());
            QDir().mkpath(QFileInfo(sTo).path());
            EXPECT_TRUE(QFile::copy(s.fileName(), sTo)) << sTo.toStdString();
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("SORVANTA_TEST_SETTINGS", settings.path());
        if (bNoAudioPlugin)
            env.insert("SORVANTA_START_REAL_MIC", "1");
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(SORVANTA_START_CHILD), {"-moduleDir=" + sModule, "-noSplashWait"});
        CStartRun run;
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            run.m_sErr = "the start did not end";
        }
        run.m_nExit = child.exitCode();
        for (const QString& s : QString::fromUtf8(child.readAllStandardOutput()).split('\n'))
            if (s.startsWith("box\t") || s == "wizard")
                run.m_lines << s;
        run.m_sErr += QString::fromUtf8(child.readAllStandardError()).right(2000);
        return run;
    }
    // The build's module folder, or for English or without the audio plugin
    // one of links to it (that names English as the distribution's language).
    QString moduleFolder(QTemporaryDir& dir, bool bNoAudioPlugin)
    {
        const QDir src(QStringLiteral(SORVANTA_MODULE_DIR));
        if (QString(GetParam()) == "de" && !bNoAudioPlugin)
            return src.path();
        for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (s != QLatin1String("language") && !(bNoAudioPlugin && s == QLatin1String(SV_AUDIO_PLUGIN_FILE)))
                QFile::link(src.filePath(s), dir.path() + "/" + s);
        QDir(dir.path()).mkpath("language");
        for (const char* sz : {"de", "en"})
            QFile::link(src.filePath(QStringLiteral("language/") + sz), dir.path() + "/language/" + sz);
        QFile f(dir.path() + "/language/distrib.ini");
        f.open(QIODevice::WriteOnly);
        f.write(QString(GetParam()) == "de" ? "language=de\n" : "language=gb\n");
        return dir.path();
    }
    void SetUp() override
    {
        for (const QString& s : CGui::catalogueNames(GetParam())) {
            m_translators.emplace_back(new QTranslator);
            m_translators.back()->load(s, QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
            QCoreApplication::installTranslator(m_translators.back().get());
        }
    }
    void TearDown() override { m_translators.clear(); }

    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

TEST_P(StartErrorTest, DeviceFailureIsShownOverTheWindowWhenTheSoundWasSetUp)
{
    const CStartRun run = start(true);
    ASSERT_EQ(0, run.m_nExit) << run.m_sErr.toStdString();
    ASSERT_EQ(1, run.m_lines.size()) << run.m_lines.join('\n').toStdString() << run.m_sErr.toStdString();
    const QStringList box = run.m_lines[0].split('\t');
    ASSERT_EQ(5, box.size());
    EXPECT_EQ("box", box[0]);
    EXPECT_EQ("1", box[1]) << "the main window shows before the box";
    EXPECT_EQ(soundErrorTitle(), box[2]);
    const QString sText = box[3];
    EXPECT_TRUE(sText.endsWith(setupHint())) << sText.toStdString();
    EXPECT_GT(sText.size(), setupHint().size()) << "the device's own error comes first";
    EXPECT_FALSE(sText.contains('\n')) << sText.toStdString();
    if (QString(GetParam()) != "de") {
        EXPECT_FALSE(sText.contains("Sound-Einrichtung")) << sText.toStdString();
    }
}

// A module folder without the audio plugin: the real microphone cannot be
// had, and the box says so in the program's words, with the loader's own
// naming the plugin among the details. The program itself goes on.
TEST_P(StartErrorTest, MissingAudioPluginIsTheMicrophonesErrorOverTheWindow)
{
    const CStartRun run = start(true, true);
    ASSERT_EQ(0, run.m_nExit) << run.m_sErr.toStdString();
    ASSERT_EQ(1, run.m_lines.size()) << run.m_lines.join('\n').toStdString() << run.m_sErr.toStdString();
    const QStringList box = run.m_lines[0].split('\t');
    ASSERT_EQ(5, box.size());
    EXPECT_EQ("1", box[1]) << "the main window shows before the box";
    EXPECT_EQ(soundErrorTitle(), box[2]);
    const QString sText = box[3];
    const QString sLoadError = QCoreApplication::translate(
        "CSoundCapture", "Fehler beim Öffnen von Sound-Eingabe: Die Audio-Geräte können nicht geladen werden. Die "
                         "Installation des Programms ist unvollständig.");
    EXPECT_TRUE(sText.startsWith(sLoadError)) << sText.toStdString();
    EXPECT_TRUE(sText.endsWith(setupHint())) << sText.toStdString();
    EXPECT_FALSE(sText.contains("libsorvanta-audio.so")) << sText.toStdString();
    EXPECT_TRUE(box[4].contains("/libsorvanta-audio.so")) << box[4].toStdString();
}

TEST_P(StartErrorTest, DeviceFailureAtTheFirstStartGoesStraightToTheSetUp)
{
    const CStartRun run = start(false);
    ASSERT_EQ(0, run.m_nExit) << run.m_sErr.toStdString();
    // No box: the first start's set-up comes instead (cancelled here, which
    // ends the program without a word).
    EXPECT_EQ(QStringList{"wizard"}, run.m_lines) << run.m_sErr.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SoundErrorTest, ::testing::Values("de", "en"));
INSTANTIATE_TEST_SUITE_P(Languages, StartErrorTest, ::testing::Values("de", "en"));
