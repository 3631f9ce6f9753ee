// Errors that carry a library's own words (FluidSynth, PulseAudio, ALSA, the
// dynamic loader): the text the user reads is the program's, in the GUI
// language, and the library's words are only its details. One table, in
// German and English; the rows whose library loads once per process run in
// a process of their own.

#include "AudioPlugin.h"
#include "ErrDeath.h"
#include "ErrorDetail.h"
#include "FluidApi.h"
#include "FluidSynthOut.h"
#include "MidiOut.h"
#include "PluginLib.h"
#include "PulseApi.h"
#include "SoundCapture.h"
#include "SoundOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

const int RATE = 22050;

// Looks the text up at run time in the installed translators. Where none has it, Qt returns the
// source text itself, so the German run needs no catalogue.
QString trIn(const char* szContext, const char* szSource)
{
    return QCoreApplication::translate(szContext, szSource);
}

// The program's text that a row expects, in the GUI language and in the
// German of the sources.
struct CExpected
{
    // The two are equal in the German run. In the English run equality means that the lookup fell
    // back to the source.
    QString sText, sGerman;
};

// Empty when the error's text is the expected one, the library's words are
// among its details and none of them in its text; else what differs.
std::string checkError(const QString& sError, const CExpected& expected, const QStringList& libraryWords, bool bEnglish)
{
    // Differences are collected rather than returned at the first one, so a failing row shows
    // everything that is wrong with it at once.
    const CErrorParts parts = splitErrorDetails(sError);
    QString s;
    if (parts.sText != expected.sText)
        s += QStringLiteral("the text is\n  \"%1\"\ninstead of\n  \"%2\"\n").arg(parts.sText, expected.sText);
    // Without this check a missing translation would pass unnoticed: the error and the expectation
    // would both fall back to the same German text.
    if (bEnglish && expected.sText == expected.sGerman)
        s += QStringLiteral("the text has no English translation\n");
    // Each entry is tested on its own, as a substring, so a row can list fragments and leave out
    // wording that varies around them.
    for (const QString& sWords : libraryWords) {
        if (parts.sText.contains(sWords))
            s += QStringLiteral("the library's words \"%1\" are in the text\n").arg(sWords);
        if (!parts.sDetails.contains(sWords))
            s += QStringLiteral("the library's words \"%1\" are not in the details \"%2\"\n")
                     .arg(sWords, parts.sDetails);
    }
    return s.toStdString();
}

// The error of the software synthesizer's live open.
QString synthOpenError()
{
    CMidiOut out;
    out.setDeviceName(MIDI_SOFT_SYNTH);
    EXPECT_FALSE(out.open());
    return out.getLastError();
}

// The device name is translated separately and then put in for %1, both in the context CMidiOut.
// The reason that follows the prefix comes from CFluidSynthOut, so the rows look it up in that
// context.
QString synthPrefix()
{
    return trIn("CMidiOut", "Fehler beim Öffnen von Midi-Ausgabegerät '%1': ")
        .arg(trIn("CMidiOut", "Software-Synthesizer"));
}

// Stays German whatever translators are installed, as the counterpart that checkError compares the
// translated text with.
QString germanSynthPrefix()
{
    return QStringLiteral("Fehler beim Öffnen von Midi-Ausgabegerät 'Software-Synthesizer': ");
}

// The rows hold functions, not finished values, so building the table runs no failing path: a
// row's error arises only in the process that checks it. The three are called as arguments of one
// call, whose order of evaluation C++ leaves open, so the text and the words must not depend on
// the error having been produced first.
struct CRow
{
    const char* szName;
    bool bOwnProcess;                     // the library loads once per process
    std::function<QString()> fnError;     // runs the failing path
    std::function<CExpected()> fnText;    // the program's text
    std::function<QStringList()> fnWords; // the library's words
};

class LibraryTextTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        if (QString(GetParam()) == QLatin1String("en")) {
            for (const char* sz : {"sorvanta_en", "include_en"}) {
                // The vector keeps ownership, since installTranslator does not take it. The
                // translators must live as long as the test looks texts up.
                m_translators.emplace_back(new QTranslator);
                ASSERT_TRUE(m_translators.back()->load(QString::fromLatin1(sz),
                                                       QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
                QCoreApplication::installTranslator(m_translators.back().get());
            }
        }
    }
    // Destroying a QTranslator also removes it from the application, so the English texts do not
    // leak into a later test.
    void TearDown() override { m_translators.clear(); }
    bool english() const { return QString(GetParam()) == QLatin1String("en"); }

    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace

TEST_P(LibraryTextTest, TheTextIsTheProgramsAndTheLibrarysWordsAreDetails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sNoFont = dir.filePath("kein.sf2");
    {
        // The inner scope closes the file, and so flushes it, before a synthesizer reads it. It
        // exists and has content but no soundfont header, so the failure is one of loading and not
        // of a file not found.
        QFile f(sNoFont);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'x')) == 4096);
    }
    // The directory exists but stays empty, so the plugin's full path below names a file that is
    // not there. That path is what the details must contain.
    const QString sNoPlugins = dir.filePath("ohne");
    ASSERT_TRUE(QDir().mkpath(sNoPlugins));
    const QString sPlugin = sNoPlugins + "/" SV_AUDIO_PLUGIN_FILE;
    // Kept because the plugin rows change the directory for the whole process and must put it
    // back.
    const QString sRealPlugins = getPluginDirPath();

    const CRow rows[] = {
        {"FluidSynth missing", true,
         [] {
             // Has to come before the first use of the library in this process, as the library is
             // loaded only once.
             setFluidLibraryFileForTests(QStringLiteral("libsorvanta-no-such-synth.so.3"));
             return synthOpenError();
         },
         [] {
             return CExpected{synthPrefix() + trIn("CFluidSynthOut", "Kann FluidSynth nicht laden."),
                              germanSynthPrefix() + "Kann FluidSynth nicht laden."};
         },
         [] { return QStringList{"libsorvanta-no-such-synth.so.3"}; }},
        {"PulseAudio's client library missing", true,
         [] {
             // FluidSynth itself is left alone here, so the open gets as far as starting the audio
             // output and fails there.
             setPulseLibraryFileForTests(QStringLiteral("libsorvanta-no-such-pulse.so.0"));
             return synthOpenError();
         },
         [] {
             const char* sz = "Kann Audio-Ausgabe nicht starten: Die Verbindung zum Sound-Server (PulseAudio) ist "
                              "fehlgeschlagen.";
             return CExpected{synthPrefix() + trIn("CFluidSynthOut", sz), germanSynthPrefix() + sz};
         },
         [] {
             return QStringList{"pulseaudio: ", "libsorvanta-no-such-pulse.so.0"};
         }},
        {"no sound server and no ALSA device", true,
         [] {
             // A server address where none listens, and an ALSA without devices.
             qputenv("PULSE_SERVER", "unix:/nonexistent/sorvanta-no-server");
             // An empty configuration defines no ALSA devices. Both variables are set in the row's
             // own process and end with it, so the rows after it keep their environment.
             qputenv("ALSA_CONFIG_PATH", "/dev/null");
             return synthOpenError();
         },
         [] {
             const char* sz = "Kann Audio-Ausgabe nicht starten: Es läuft kein Sound-Server (PulseAudio), und das "
                              "Audio-Gerät (ALSA) lässt sich nicht öffnen.";
             return CExpected{synthPrefix() + trIn("CFluidSynthOut", sz), germanSynthPrefix() + sz};
         },
         [] {
             // Both attempts must leave their trace in the details, each under its own prefix,
             // although the text sums them up in one sentence.
             return QStringList{"pulseaudio: no connection to the sound server", "alsa: "};
         }},
        {"a soundfont that is none", false,
         [&] {
             CFluidSynthOut synth(sNoFont);
             // With true the open waits for the font and so reports its failure. With false it
             // could succeed while the font is still loading.
             EXPECT_FALSE(synth.openOffline(RATE, true));
             return synth.getLastError();
         },
         [&] {
             return CExpected{trIn("CFluidSynthOut", "Kann Soundfont '%1' nicht laden.").arg(sNoFont),
                              QStringLiteral("Kann Soundfont '%1' nicht laden.").arg(sNoFont)};
         },
         [] { return QStringList{"Failed to load SoundFont"}; }},
        {"the audio plugin missing: the microphone", false,
         [&] {
             setPluginDirPath(sNoPlugins);
             CSoundCapture capture;
             EXPECT_FALSE(capture.startCapture("", false, RATE, 0.02, false, 0.05));
             // Reached even if the capture starts unexpectedly, because EXPECT_FALSE does not
             // leave the function.
             setPluginDirPath(sRealPlugins);
             return capture.getLastError();
         },
         [] {
             const char* sz = "Fehler beim Öffnen von Sound-Eingabe: Die Audio-Geräte können nicht geladen werden. "
                              "Die Installation des Programms ist unvollständig.";
             return CExpected{trIn("CSoundCapture", sz), sz};
         },
         [&] { return QStringList{sPlugin}; }},
        {"the audio plugin missing: the wave output", false,
         [&] {
             setPluginDirPath(sNoPlugins);
             CSoundOutput out;
             out.init(QString(), true, RATE, 10.0, 0.2);
             EXPECT_FALSE(out.openAndStart());
             setPluginDirPath(sRealPlugins);
             return out.getLastError();
         },
         [] {
             const char* sz = "Fehler beim Öffnen von Sound-Ausgabe: Die Audio-Geräte können nicht geladen werden. "
                              "Die Installation des Programms ist unvollständig.";
             // The context is QThread, not the name of the class. A lookup under a context the
             // catalogue lacks would return the German, which the English run reports as a missing
             // translation.
             return CExpected{trIn("QThread", sz), sz};
         },
         [&] { return QStringList{sPlugin}; }},
    };
    const bool bEnglish = english();
    for (const CRow& r : rows) {
        SCOPED_TRACE(r.szName);
        if (!r.bOwnProcess) {
            // Runs in the test's own process, so whatever such a row changes must be undone by the
            // row itself.
            const std::string sFail = checkError(r.fnError(), r.fnText(), r.fnWords(), bEnglish);
            EXPECT_TRUE(sFail.empty()) << sFail;
            continue;
        }
        // The child says what differs; the parent shows it.
        EXPECT_ERR_EXIT(
            {
                const std::string sFail = checkError(r.fnError(), r.fnText(), r.fnWords(), bEnglish);
                std::fprintf(stderr, "%s", sFail.empty() ? "row passed\n" : sFail.c_str());
                std::exit(sFail.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "row passed");
    }
}

// The names carry the index: /0 is the German run, /1 the English one.
INSTANTIATE_TEST_SUITE_P(Languages, LibraryTextTest, ::testing::Values("de", "en"));
