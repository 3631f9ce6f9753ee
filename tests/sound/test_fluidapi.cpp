// FluidSynth loaded at run time: the table resolves every function the
// program calls to the very functions of the library this test links, and a
// missing library or function is an error that names it, also where the user
// sees it (the synthesizer's open).
#include "ErrDeath.h"
#include "ErrorDetail.h"
#include "FluidApi.h"
#include "MidiOut.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(FluidApi, ResolvesEveryFunctionToTheLinkedLibrary)
{
    QString sErr;
    const CFluidApi* pApi = fluidApi(&sErr);
    ASSERT_NE(pApi, nullptr) << sErr.toStdString();
    EXPECT_TRUE(fluidLibraryFile().startsWith(QLatin1String("libfluidsynth.so."))) << fluidLibraryFile().toStdString();
    // Taken directly, the address is the linked library's function: the table
    // loaded the same library, not another build of it.
#define SV_EXPECT_SAME(name) EXPECT_EQ(reinterpret_cast<void*>(pApi->name), reinterpret_cast<void*>(&::name)) << #name;
    SV_FLUID_FUNCTIONS(SV_EXPECT_SAME)
#undef SV_EXPECT_SAME
    EXPECT_EQ(&fluid(), pApi);
    EXPECT_STREQ(pApi->fluid_version_str(), FLUIDSYNTH_VERSION); // the headers we build with
}

TEST(FluidApi, AMissingLibraryOrFunctionIsNamed)
{
    struct Case
    {
        const char* szFile;
        const char* szNamed; // in the error text
    };
    const Case aCases[] = {
        {"libsorvanta-no-such-synth.so.3", "libsorvanta-no-such-synth.so.3"},
        // A library without the functions: the first one of the list is named.
        {"libz.so.1", "libz.so.1: fluid_version_str"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szFile);
        CFluidApi api;
        QString sErr;
        EXPECT_FALSE(api.load(QString::fromLatin1(c.szFile), sErr));
        EXPECT_TRUE(sErr.contains(QLatin1String(c.szNamed))) << sErr.toStdString();
        EXPECT_EQ(api.new_fluid_synth, nullptr); // nothing half-loaded
        EXPECT_EQ(api.fluid_version_str, nullptr);
    }
}

// In a process of its own, whose table has not been loaded yet.
TEST(FluidApiDeathTest, WithoutTheLibraryTheSynthesizerDoesNotOpenAndSaysWhy)
{
    EXPECT_ERR_EXIT(
        {
            setFluidLibraryFileForTests(QStringLiteral("libsorvanta-no-such-synth.so.3"));
            CMidiOut out;
            out.setDeviceName(MIDI_SOFT_SYNTH);
            const bool bOpen = out.open();
            const CErrorParts parts = splitErrorDetails(out.getLastError());
            std::fprintf(stderr, "%s\ndetails: %s\n", qPrintable(parts.sText), qPrintable(parts.sDetails));
            std::exit(!bOpen && !out.isOpen() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "Fehler beim Öffnen von Midi-Ausgabegerät 'Software-Synthesizer': Kann FluidSynth nicht laden.\n"
        "details: .*libsorvanta-no-such-synth.so.3");
}
