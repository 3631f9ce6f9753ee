// PulseAudio's client library loaded at run time: the table resolves every
// function the synthesizer's stream calls to the very functions of the
// library this test links, and a missing library or function is an error
// that names it, also where the user sees it (the synthesizer's open).
#include "ErrDeath.h"
#include "ErrorDetail.h"
#include "MidiOut.h"
#include "PulseApi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(PulseApi, ResolvesEveryFunctionToTheLinkedLibrary)
{
    QString sErr;
    const CPulseApi* pApi = pulseApi(&sErr);
    ASSERT_NE(pApi, nullptr) << sErr.toStdString();
    EXPECT_TRUE(pulseLibraryFile().startsWith(QLatin1String("libpulse.so."))) << pulseLibraryFile().toStdString();
    // Taken directly, the address is the linked library's function: the table
    // loaded the same library, not another build of it.
#define SV_EXPECT_SAME(name) EXPECT_EQ(reinterpret_cast<void*>(pApi->name), reinterpret_cast<void*>(&::name)) << #name;
    SV_PULSE_FUNCTIONS(SV_EXPECT_SAME)
#undef SV_EXPECT_SAME
    EXPECT_EQ(&pulse(), pApi);
    EXPECT_STREQ(pApi->pa_strerror(PA_ERR_ACCESS), ::pa_strerror(PA_ERR_ACCESS));
}

TEST(PulseApi, AMissingLibraryOrFunctionIsNamed)
{
    struct Case
    {
        const char* szFile;
        const char* szNamed; // in the error text
    };
    const Case aCases[] = {
        {"libsorvanta-no-such-pulse.so.0", "libsorvanta-no-such-pulse.so.0"},
        // A library without the functions: the first one of the list is named.
        {"libz.so.1", "libz.so.1: pa_strerror"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szFile);
        CPulseApi api;
        QString sErr;
        EXPECT_FALSE(api.load(QString::fromLatin1(c.szFile), sErr));
        EXPECT_TRUE(sErr.contains(QLatin1String(c.szNamed))) << sErr.toStdString();
        EXPECT_EQ(api.pa_mainloop_new, nullptr); // nothing half-loaded
        EXPECT_EQ(api.pa_strerror, nullptr);
    }
}

// In a process of its own, whose table has not been loaded yet: the real
// synthesizer (FluidSynth loads) cannot open its stream and says why.
TEST(PulseApiDeathTest, WithoutTheLibraryTheSynthesizerDoesNotOpenAndSaysWhy)
{
    EXPECT_ERR_EXIT(
        {
            setPulseLibraryFileForTests(QStringLiteral("libsorvanta-no-such-pulse.so.0"));
            CMidiOut out;
            out.setDeviceName(MIDI_SOFT_SYNTH);
            const bool bOpen = out.open();
            const CErrorParts parts = splitErrorDetails(out.getLastError());
            std::fprintf(stderr, "%s\ndetails: %s\n", qPrintable(parts.sText), qPrintable(parts.sDetails));
            std::exit(!bOpen && !out.isOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "Fehler beim Öffnen von Midi-Ausgabegerät 'Software-Synthesizer': Kann Audio-Ausgabe nicht starten: Die "
        "Verbindung zum Sound-Server \\(PulseAudio\\) ist fehlgeschlagen.\ndetails: pulseaudio: cannot load the "
        "PulseAudio client library: .*libsorvanta-no-such-pulse.so.0");
}
